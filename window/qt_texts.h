// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Puts Qt's own texts (the entry's context menu, the scroll bar's) into
// Ukrainian, whatever the desktop's language, from the translation the system's
// Qt ships. Where that is not installed they stay in English.
void UseUkrainianQtTexts();
