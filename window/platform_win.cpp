// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows: Qt does the rest. A tool window (Qt::Tool) is already left out of the
// taskbar, and the fonts need no set-up of their own.

#include <windows.h>

#include <QWidget>

#include "window/platform.h"

void StartPlatformSetUp() {}
void FinishPlatformSetUp() {}
void SkipTaskbar(QWidget*) {}

// The frame Windows gave the window when Qt created it, still hidden: the
// window's outer rectangle around its inside, in the screen's pixels.
QMargins FrameExtents(QWidget* window) {
  const auto handle = reinterpret_cast<HWND>(window->winId());
  RECT outer;
  RECT inside;
  POINT origin{0, 0};
  if (!GetWindowRect(handle, &outer) || !GetClientRect(handle, &inside) || !ClientToScreen(handle, &origin)) return {};
  const int left = int(origin.x - outer.left);
  const int top = int(origin.y - outer.top);
  return {left, top, int(outer.right - outer.left - inside.right) - left,
          int(outer.bottom - outer.top - inside.bottom) - top};
}
