// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>

class QWidget;

// What the window asks of an X11 desktop that Qt does not ask for it. Outside
// X11 these do nothing.

// Asks the desktop to leave the window out of its taskbar and pager. Qt marks a
// tool window as a utility window, which most taskbars skip, but says nothing
// to those that list every window.
void SkipTaskbar(QWidget* window);

// The frame the window manager will put around the window, asked for before the
// window is mapped; none when no window manager runs or it cannot tell in advance.
QMargins FrameExtents(QWidget* window);
