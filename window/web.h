// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// In a browser the program cannot close its page: when it ends, its window goes
// away and the page is told (an event "tarvina-ended" on the page's window), so
// that it can say the game is over.
void TellThePageWhenTheProgramEnds();
