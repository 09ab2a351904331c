// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

namespace game {

enum class Button {
  Command1,  // level 1
  Command3,  // level 2
  Command5,  // level 3
  Command6,  // level 4
  Command7,  // level 5
  Command2,  // Play
};

// The labels whose caption the game writes.
enum class Label {
  Label1,  // status line
  Label2,  // prompt and win message
  Label3,  // clock minutes
  Label5,  // clock seconds
};

enum class Picture {
  Picture3,  // stake: casino chips
  Picture1,  // prize: banknotes
};

// Everything the game may do to the window, and nothing more. Each call takes
// effect before it returns. Texts are UTF-8.
class GameView {
 public:
  virtual ~GameView() = default;

  virtual void SetEnabled(Button button, bool enabled) = 0;

  // The entry Text1. The returned text stays valid until the next call on the view.
  virtual std::u16string_view Text1Text() = 0;
  virtual void SetText1Text(std::string_view text) = 0;
  virtual void Text1SetFocus() = 0;

  // The history List1. Adding a row never sorts and never scrolls the list.
  virtual void List1Clear() = 0;
  virtual void List1AddItem(std::string_view row) = 0;

  virtual void SetCaption(Label label, std::string_view caption) = 0;

  // The clock colon Label4.
  virtual bool Label4Visible() = 0;
  virtual void SetLabel4Visible(bool visible) = 0;

  virtual void SetVisible(Picture picture, bool visible) = 0;

  // Timer1: once enabled, the first tick comes a full second later.
  virtual void SetTimer1Enabled(bool enabled) = 0;
};

}  // namespace game
