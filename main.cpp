// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <thread>

#include "window/form1.h"
#include "window/qt_texts.h"

int main(int argc, char* argv[]) {
  // Reading the system's font configuration takes longer than connecting to the
  // display, and the two do not depend on each other: do them side by side. The
  // window's first text would wait for it anyway.
  std::thread fontConfiguration([] { FcInit(); });
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral(TARVINA_ID));
  UseUkrainianQtTexts();
  fontConfiguration.join();

  Form1 form;
  form.show();
  return app.exec();
}
