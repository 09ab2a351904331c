// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor in the browser brings its serif face along, as the game does (a
// page lends a program none of its fonts), before its window asks for it.
#include <QCoreApplication>
#include <QFontDatabase>

namespace {

void AddSerif() { QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSerif-Bold.ttf")); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(AddSerif)
