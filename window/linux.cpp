// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fontconfig/fontconfig.h>

#include <thread>

#include "window/platform.h"

namespace {
std::thread fontConfiguration;
}  // namespace

// Reading the system's font configuration takes longer than connecting to the
// display, and the two do not depend on each other. The window's first text
// would wait for it anyway.
void StartPlatformSetUp() { fontConfiguration = std::thread([] { FcInit(); }); }

void FinishPlatformSetUp() {
  if (fontConfiguration.joinable()) fontConfiguration.join();
}
