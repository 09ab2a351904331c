// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include "window/game_window.h"
#include "window/platform.h"
#include "window/qt_texts.h"

// Brackets the QApplication's construction with two platform set-up steps, then shows the window
// and runs the event loop.
int main(int argc, char* argv[]) {
  StartPlatformSetUp();
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral(TARVINA_ID));
  UseUkrainianQtTexts();
  FinishPlatformSetUp();

  // Declared after `app`, so it is destroyed first, while the application still exists.
  GameWindow form;
  form.show();
  return app.exec();
}
