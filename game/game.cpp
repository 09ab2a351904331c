// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/game.h"

#include <cmath>

#include "game/levels.h"
#include "runtime/convert.h"

namespace game {
namespace {

void SetLevelButtonsEnabled(GameView& view, bool enabled) {
  for (const Level& level : kLevels) view.SetEnabled(level.button, enabled);
}

}  // namespace

// Levels count from 1, and `at` rejects a number outside the table before the state or the window
// has changed.
void StartLevel(GameState& state, GameView& view, runtime::RandomSource& random, int level) {
  const Level& row = kLevels.at(static_cast<std::size_t>(level - 1));
  random.Seed();
  state.promptText = row.prompt;
  // A draw from 0 up to but not including 1 gives a whole number from 1 to the bound: with a bound
  // of 100, 0 gives 1, 0.5 gives 51 and 0.999 gives 100.
  state.secretNumber = std::floor(random.Draw() * row.bound) + 1;
  view.SetEnabled(Button::Play, true);
  view.SetCaption(Label::Prompt, state.promptText);
  view.ClearHistory();
  state.moveCount = 0;
  state.clockSeconds = 0;
  state.clockMinutes = 0;
  // The level buttons stay off until JudgeGuess sees the winning guess, so a click on them cannot
  // restart a game under way.
  SetLevelButtonsEnabled(view, false);
  view.ShowPicture(Picture::Banknotes, false);
  view.ShowPicture(Picture::Chips, true);
  view.SetClockRunning(true);
}

// Each call counts as a move, whatever the entry holds, and the winning guess also gets its
// history row and status line.
void JudgeGuess(GameState& state, GameView& view) {
  state.moveCount += 1.0f;
  state.guessValue = runtime::TextToNumber(view.EntryText());
  if (state.guessValue > state.secretNumber) state.verdictText = " Багато";
  if (state.guessValue < state.secretNumber) state.verdictText = " Мало";
  if (state.guessValue == state.secretNumber) {
    state.verdictText = " Отримай виграш";
    view.SetEnabled(Button::Play, false);
    SetLevelButtonsEnabled(view, true);
    // Stopping the clock leaves its minutes and seconds in the state, so the status line below
    // still reports the time of the win.
    view.SetClockRunning(false);
    view.ShowPicture(Picture::Chips, false);
    view.ShowPicture(Picture::Banknotes, true);
    view.SetCaption(Label::Prompt, "Отримай виграш");
  }
  view.AddHistoryRow(runtime::SignedNumberText(state.guessValue) + state.verdictText);
  view.SetCaption(Label::StatusLine, "Кількість ходів -" + runtime::PlainNumberText(state.moveCount) +
                                     ". Час виконання: -" + runtime::PlainNumberText(state.clockMinutes) +
                                     "- хвилин, " + runtime::PlainNumberText(state.clockSeconds) + "- секунд");
  view.SetEntryText("");
  view.FocusEntry();
}

void TickClock(GameState& state, GameView& view) {
  state.clockSeconds += 1;
  if (state.clockSeconds == 60) {
    state.clockMinutes += 1;
    state.clockSeconds = 0;
  }
  // Hours are not kept: 59 minutes 59 seconds is followed by 0 and 0.
  if (state.clockMinutes == 60) state.clockMinutes = 0;
  view.SetCaption(Label::ClockSeconds, runtime::TwoDigitText(state.clockSeconds));
  view.SetCaption(Label::ClockMinutes, runtime::TwoDigitText(state.clockMinutes));
  view.ShowClockColon(!view.ClockColonShown());
}

}  // namespace game
