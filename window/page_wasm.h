// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The parts of the browser's platform that work with the page (web/index.html),
// started by platform_wasm.cpp.

// Typing on a touch screen through the page's own input (typing_wasm.cpp); before
// the application is made, since it keeps Qt's own input handling away.
void StartTyping();

// What a screen reader is told, written into the page's live regions
// (speech_wasm.cpp); once the application exists.
void StartSpeech();
