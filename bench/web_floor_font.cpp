// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor in the browser brings its serif face along, as the game does (a
// page lends a program none of its fonts), and the name it asks for stands for
// that face, as fontconfig makes it stand on the desktop.
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>

namespace {

void AddSerif() {
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSerif-Bold.ttf"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(AddSerif)
