// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser: no system fonts, no window manager, no taskbar, and a page that
// outlives the program.

#include "window/web.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QWidget>
#include <QWindow>
#include <emscripten.h>

#include "window/platform.h"

void StartFontSetUp() {}

// The layout's serif, embedded: a browser lends a page none of its fonts.
void FinishFontSetUp() {
  for (const char* face : {":/fonts/LiberationSerif-Bold.ttf", ":/fonts/LiberationSerif-Italic.ttf"}) {
    QFontDatabase::addApplicationFont(QString::fromLatin1(face));
  }
}

void SkipTaskbar(QWidget*) {}

// The title bar and border Qt draws around the window on the page, so that the
// whole frame is centred; in device pixels, as from a window manager.
QMargins FrameExtents(QWidget* window) {
  window->winId();
  const QWindow* handle = window->windowHandle();
  if (!handle) return {};
  return handle->frameMargins() * window->devicePixelRatioF();
}

namespace {

class EndWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == qApp && event->type() == QEvent::Quit) {
      for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
      EM_ASM(globalThis.dispatchEvent(new Event('tarvina-ended')););
    }
    return false;
  }
};

}  // namespace

void TellThePageWhenTheProgramEnds() { qApp->installEventFilter(new EndWatcher(qApp)); }
