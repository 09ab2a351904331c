// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the program and its page (web/index.html, web/page.js) say to each
// other, and nothing more; page.js keeps to these names.
//
// Events the program dispatches on the page's window:
//   tarvina-ended   the program has ended; the page says so and offers a new start
//   tarvina-focus   `detail`: the control the focus reached, as a reader says it
//   tarvina-news    `detail`: the news of the last move
// Functions the program puts on its module, which the page calls:
//   tarvinaTakesText()        whether the control with the focus takes typed text
//   tarvinaType(text, done)   text typed on the page's own input: `done`, typed
//                             whole; else still being composed, shown until replaced
//   tarvinaDrawAgain()        the page's zoom or the screen's pixel ratio changed

inline constexpr char kEndedEvent[] = "tarvina-ended";
inline constexpr char kFocusEvent[] = "tarvina-focus";
inline constexpr char kNewsEvent[] = "tarvina-news";

// The parts of the browser's platform that work with the page, started by platform.cpp.

// Typing on a touch screen through the page's own input (typing.cpp); before
// the application is made, since it keeps Qt's own input handling away.
void StartTyping();

// What a screen reader is told, written into the page's live regions
// (speech.cpp); once the application exists.
void StartSpeech();

// An event named `kind` on the page's window, with `detail` when given.
void TellPage(const char* kind, const char* detail = nullptr);
