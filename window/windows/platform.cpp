// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows: Qt does most of it. A tool window (Qt::Tool) is already left out of
// the taskbar, and the fonts need no set-up of their own.

#include <windows.h>

#include <QAccessible>
#include <QWidget>
#include <QWindow>

#include "window/platform.h"

void StartPlatformSetUp() {}
void FinishPlatformSetUp() {}
// Windows draws the text with its own settings, as for every program.
void FixTextRendering(QFont&) {}
// The tool window is out of the taskbar already; an owner, hidden and never
// shown, keeps it out too, and makes wine show it to an X11 window manager as a
// dialog that skips the taskbar rather than as a plain window that does, which
// openbox, for one, never gives the focus by itself.
void SkipTaskbar(QWidget* window) {
  // Kept to the end: a window goes when its owner does.
  static QWindow* const owner = [] {
    auto* hidden = new QWindow;
    // A tool window, as the game's: for a plain one Qt asks Direct3D which
    // graphics card drives the screen, which under wine starts a whole renderer.
    hidden->setFlags(Qt::Tool);
    hidden->create();
    return hidden;
  }();
  window->winId();
  window->windowHandle()->setTransientParent(owner);
}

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

// Qt's UI Automation bridge drops a show event. A value change with a text it
// raises as a UI Automation notification (Windows 10 1709 and later), which a
// reader speaks without the focus moving: the news's own text, once.
void TellNewsShown(QAccessibleInterface* news) {
  QAccessibleValueChangeEvent told(news, news->text(QAccessible::Name));
  QAccessible::updateAccessibility(&told);
}

// UI Automation has a full description, which Qt fills from the accessible
// description, and a help text, which some readers read alone and Qt fills from
// What's This. (Shift+F1 on a control then shows its description, as What's
// This does in Windows' own programs.)
void DescribeTwice(QWidget* window) {
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (!control->accessibleDescription().isEmpty()) control->setWhatsThis(control->accessibleDescription());
  }
}
