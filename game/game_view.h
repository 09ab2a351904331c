// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

namespace game {

enum class Button { Level1, Level2, Level3, Level4, Level5, Play };

// The labels whose text the game writes.
enum class Label { StatusLine, Prompt, ClockMinutes, ClockSeconds };

// The stake before a win, the prize after it.
enum class Picture { Chips, Banknotes };

// Everything the game may do to the window, and nothing more. Each call takes
// effect before it returns. Texts are UTF-8.
class GameView {
 public:
  virtual ~GameView() = default;

  virtual void SetEnabled(Button button, bool enabled) = 0;

  // The returned text stays valid until the next call on the view.
  virtual std::u16string_view EntryText() = 0;
  virtual void SetEntryText(std::string_view text) = 0;
  virtual void FocusEntry() = 0;

  // Adding a row never sorts and never scrolls the history.
  virtual void ClearHistory() = 0;
  virtual void AddHistoryRow(std::string_view row) = 0;

  virtual void SetCaption(Label label, std::string_view caption) = 0;

  virtual bool ClockColonShown() = 0;
  virtual void ShowClockColon(bool shown) = 0;

  virtual void ShowPicture(Picture picture, bool shown) = 0;

  // Once running, the first tick comes a full second later.
  virtual void SetClockRunning(bool running) = 0;
};

}  // namespace game
