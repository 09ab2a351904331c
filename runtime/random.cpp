// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/random.h"

#include <chrono>

namespace runtime {

void ClockRandom::Seed() {
  // Nanoseconds, so two level starts within one second still differ.
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
  const auto ticks = static_cast<std::uint64_t>(now.count());
  std::seed_seq sequence{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
  engine_.seed(sequence);
}

double ClockRandom::Draw() {
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace runtime
