// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/game_state.h"
#include "game/game_view.h"
#include "runtime/random.h"

namespace game {

// A level button was clicked; `level` is 1 to 5.
void StartLevel(GameState& state, GameView& view, runtime::RandomSource& random, int level);

// Play was clicked.
void JudgeGuess(GameState& state, GameView& view);

// A second of play has passed.
void TickClock(GameState& state, GameView& view);

}  // namespace game
