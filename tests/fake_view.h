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
  std::u16string entry;
  std::string focus = "level1Button";  // the control with the keyboard focus
  std::vector<std::string> history;
  std::string statusLine, prompt, clockMinutes = "00", clockSeconds = "00";
  bool clockColonShown = true;
  bool chipsShown = true, banknotesShown = false;
  bool clockRunning = false;

  bool Enabled(game::Button button) const { return enabled[static_cast<int>(button)]; }

  void SetEnabled(game::Button button, bool on) override { enabled[static_cast<int>(button)] = on; }
  std::u16string_view EntryText() override { return entry; }
  void SetEntryText(std::string_view text) override {
    entry = std::u16string(text.begin(), text.end());  // the game only ever empties it
  }
  void FocusEntry() override { focus = "entry"; }
  void ClearHistory() override { history.clear(); }
  void AddHistoryRow(std::string_view row) override { history.emplace_back(row); }
  void SetCaption(game::Label label, std::string_view caption) override {
    std::string* const targets[] = {&statusLine, &prompt, &clockMinutes, &clockSeconds};
    *targets[static_cast<int>(label)] = caption;
  }
  bool ClockColonShown() override { return clockColonShown; }
  void ShowClockColon(bool shown) override { clockColonShown = shown; }
  void ShowPicture(game::Picture picture, bool shown) override {
    (picture == game::Picture::Chips ? chipsShown : banknotesShown) = shown;
  }
  void SetClockRunning(bool running) override { clockRunning = running; }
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
