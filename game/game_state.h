// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace game {

// The values the game keeps between events; one per window.
struct GameState {
  double secretNumber = 0;  // a whole number, 1 to the level's bound; drawn at level start
  double guessValue = 0;    // the last guess as read from the entry
  float moveCount = 0;      // guesses in the current game
  std::int16_t clockSeconds = 0;
  std::uint8_t clockMinutes = 0;
  std::string promptText;
  std::string verdictText;
};

}  // namespace game
