// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include "window/form1.h"
#include "window/platform.h"
#include "window/qt_texts.h"
#if defined(__EMSCRIPTEN__)
#include "window/web.h"
#endif

int main(int argc, char* argv[]) {
  StartFontSetUp();
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral(TARVINA_ID));
  UseUkrainianQtTexts();
  FinishFontSetUp();
#if defined(__EMSCRIPTEN__)
  TellThePageWhenTheProgramEnds();
#endif

  Form1 form;
  form.show();
  return app.exec();
}
