// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void UseUkrainianQtTexts() {
  static QTranslator translation;
  // A build for a platform without a system copy carries its own.
  if (translation.isEmpty() &&
      (translation.load(QStringLiteral("qtbase_uk"), QStringLiteral(":/translations")) ||
       translation.load(QStringLiteral("qtbase_uk"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))) {
    QCoreApplication::installTranslator(&translation);
  }
}
