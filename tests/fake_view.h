// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "game/game_view.h"
#include "runtime/random.h"

// What a real window would show, kept as plain values: it opens as the window
// does, idle, with the focus on the first level button.
class FakeView final : public game::GameView {
 public:
  // By game::Button: the five level buttons, then Play.
  bool enabled[6] = {true, true, true, true, true, false};
  std::u16string text1;
  std::string focus = "Command1";  // the control with the keyboard focus
  std::vector<std::string> rows;
  std::string label1, label2, label3 = "00", label5 = "00";
  bool label4Visible = true;
  bool picture3Visible = true, picture1Visible = false;
  bool timerEnabled = false;

  bool Enabled(game::Button button) const { return enabled[static_cast<int>(button)]; }

  void SetEnabled(game::Button button, bool on) override { enabled[static_cast<int>(button)] = on; }
  std::u16string_view Text1Text() override { return text1; }
  void SetText1Text(std::string_view text) override {
    text1 = std::u16string(text.begin(), text.end());  // the game only ever empties it
  }
  void Text1SetFocus() override { focus = "Text1"; }
  void List1Clear() override { rows.clear(); }
  void List1AddItem(std::string_view row) override { rows.emplace_back(row); }
  void SetCaption(game::Label label, std::string_view caption) override {
    std::string* const targets[] = {&label1, &label2, &label3, &label5};
    *targets[static_cast<int>(label)] = caption;
  }
  bool Label4Visible() override { return label4Visible; }
  void SetLabel4Visible(bool visible) override { label4Visible = visible; }
  void SetVisible(game::Picture picture, bool visible) override {
    (picture == game::Picture::Picture3 ? picture3Visible : picture1Visible) = visible;
  }
  void SetTimer1Enabled(bool on) override { timerEnabled = on; }
};

// Always draws the same r, and notes each call, "Seed" or "Draw", in order.
class FixedRandom final : public runtime::RandomSource {
 public:
  explicit FixedRandom(double r) : r(r) {}
  void Seed() override { calls.push_back("Seed"); }
  double Draw() override {
    calls.push_back("Draw");
    return r;
  }
  double r;
  std::vector<std::string> calls;
};

// The r that makes the secret `secret` out of `bound`.
inline double DrawFor(double secret, double bound) { return (secret - 0.5) / bound; }
