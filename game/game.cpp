// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/game.h"

#include <cmath>

#include "game/levels.h"
#include "runtime/convert.h"

namespace game {
namespace {

// StartLevel turns the buttons off for the length of a game, and JudgeGuess turns them on again
// only at a win.
void SetLevelButtonsEnabled(GameView& view, bool enabled) {
  for (const Level& level : kLevels) view.SetEnabled(level.button, enabled);
}

}  // namespace

// Levels count from 1 and the table from 0; at() throws for a level outside the table, before the
// state or the window has changed.
void StartLevel(GameState& state, GameView& view, runtime::RandomSource& random, int level) {
  const Level& row = kLevels.at(static_cast<std::size_t>(level - 1));
  random.Seed();
  state.promptText = row.prompt;
  // A draw from 0 up to, but not including, 1 gives a whole number from 1 to the bound: with a
  // bound of 100, 0.5 gives 51 and 0.999 gives 100.
  state.secretNumber = std::floor(random.Draw() * row.bound) + 1;
  view.SetEnabled(Button::Command2, true);
  view.SetCaption(Label::Label2, state.promptText);
  view.List1Clear();
  state.moveCount = 0;
  state.clockSeconds = 0;
  state.clockMinutes = 0;
  SetLevelButtonsEnabled(view, false);
  view.SetVisible(Picture::Picture1, false);
  view.SetVisible(Picture::Picture3, true);
  view.SetTimer1Enabled(true);
}

void JudgeGuess(GameState& state, GameView& view) {
  // Counted before the entry is read, so a guess costs a move whatever the entry holds.
  state.moveCount += 1.0f;
  state.guessValue = runtime::TextToNumber(view.Text1Text());
  if (state.guessValue > state.secretNumber) state.verdictText = " Багато";
  if (state.guessValue < state.secretNumber) state.verdictText = " Мало";
  if (state.guessValue == state.secretNumber) {
    state.verdictText = " Отримай виграш";
    view.SetEnabled(Button::Command2, false);
    SetLevelButtonsEnabled(view, true);
    // Stopping the timer holds the clock at the winning time, which the caption below then
    // reports.
    view.SetTimer1Enabled(false);
    view.SetVisible(Picture::Picture3, false);
    view.SetVisible(Picture::Picture1, true);
    view.SetCaption(Label::Label2, "Отримай виграш");
  }
  view.List1AddItem(runtime::SignedNumberText(state.guessValue) + state.verdictText);
  view.SetCaption(Label::Label1, "Кількість ходів -" + runtime::PlainNumberText(state.moveCount) +
                                     ". Час виконання: -" + runtime::PlainNumberText(state.clockMinutes) +
                                     "- хвилин, " + runtime::PlainNumberText(state.clockSeconds) + "- секунд");
  view.SetText1Text("");
  view.Text1SetFocus();
}

void TickClock(GameState& state, GameView& view) {
  state.clockSeconds += 1;
  // Carried before the captions are set, so 60 is never shown: 59 seconds go to 00 and the next
  // minute.
  if (state.clockSeconds == 60) {
    state.clockMinutes += 1;
    state.clockSeconds = 0;
  }
  // Hours are not kept: a game of 65 minutes reads as 5, in JudgeGuess's caption too.
  if (state.clockMinutes == 60) state.clockMinutes = 0;
  view.SetCaption(Label::Label5, runtime::TwoDigitText(state.clockSeconds));
  view.SetCaption(Label::Label3, runtime::TwoDigitText(state.clockMinutes));
  view.SetLabel4Visible(!view.Label4Visible());
}

}  // namespace game
