// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

// Colours are kept as the layout has always stored them: 0x00BBGGRR.
QColor StoredColor(quint32 bgr);
