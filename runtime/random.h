// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <random>

namespace runtime {

// Where the game's secrets come from. Tests put a fixed source in its place.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Starts a fresh sequence from the clock.
  virtual void Seed() = 0;
  // A number r with 0 <= r < 1, every double of the form k / 2^53 equally likely.
  virtual double Draw() = 0;
};

class ClockRandom final : public RandomSource {
 public:
  void Seed() override;
  double Draw() override;

  // For tests that need a repeatable stream.
  void SeedWith(std::uint64_t seed) { engine_.seed(seed); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace runtime
