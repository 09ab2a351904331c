// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

#include "game/game_view.h"

namespace game {

struct Level {
  Button button;
  const char* caption;  // the button's text
  double bound;         // the secret is 1 to bound
  const char* prompt;
};

// Levels 1 to 5. The captions' spacing is uneven, and shown so.
inline constexpr std::array<Level, 5> kLevels{{
    {Button::Level1, "Рівень1 Від 1 до 100", 100, "Введи число від 1 до 100"},
    {Button::Level2, "Рівень 2 Від 1  до 1000", 1000, "Введи число від 1 до 1000"},
    {Button::Level3, "Рівень 3 Від 1 до 10000", 10000, "Введи число від 1 до 10000"},
    {Button::Level4, "Рівень 4 Від 1 до 100000", 100000, "Введи число від 1 до 100000"},
    {Button::Level5, "Рівень 5 Від 1 до 1000000", 1000000, "Введи число від 1 до 1000000"},
}};

}  // namespace game
