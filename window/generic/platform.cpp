// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Platforms where Qt does all the window asks of the desktop.

#include "window/platform.h"

void StartPlatformSetUp() {}
void FinishPlatformSetUp() {}
void FixTextRendering(QFont&) {}
void SkipTaskbar(QWidget*) {}
QMargins FrameExtents(QWidget*) { return {}; }
void TellNewsShown(QAccessibleInterface*) {}
void DescribeTwice(QWidget*) {}
