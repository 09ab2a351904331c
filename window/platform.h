// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>

class QAccessibleInterface;
class QFont;
class QWidget;

// What the program asks of the desktop it runs on beyond what Qt asks for it.
// Each platform Qt draws on has its own folder, which CMake picks: xcb/ (X11),
// windows/, wasm/ (the browser), and generic/ for any other, where all of
// these do nothing.

// Begins what the platform needs before the window is made (its fonts, above
// all), side by side with the connection to the display; FinishPlatformSetUp,
// once the application exists, completes it.
void StartPlatformSetUp();
void FinishPlatformSetUp();

// Sets the layout's text the same whatever the desktop's own font settings
// are, as the layout was drawn for it.
void FixTextRendering(QFont& font);

// Asks the desktop to leave the window out of its taskbar and pager. Qt marks a
// tool window as a utility window, which most taskbars skip, but says nothing
// to those that list every window. On Windows the way it is done also makes
// wine's window managers give the window the focus (windows/platform.cpp).
void SkipTaskbar(QWidget* window);

// The frame the window manager will put around the window, asked for before the
// window is mapped; none when no window manager runs or it cannot tell in advance.
QMargins FrameExtents(QWidget* window);

// Tells a screen reader once more that the window's news (news.h) has just
// been shown, in the way the platform's accessibility bridge passes on, where
// it drops the news's own show event; elsewhere nothing.
void TellNewsShown(QAccessibleInterface* news);

// Hands a screen reader each control's description a second way too, where the
// platform has two and some readers read only the other; elsewhere nothing.
void DescribeTwice(QWidget* window);
