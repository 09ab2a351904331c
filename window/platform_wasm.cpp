// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser: no system fonts, no window manager, no taskbar, and a page that
// outlives the program.

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QWidget>
#include <QWindow>
#include <emscripten.h>

#include "window/platform.h"

namespace {

// In a browser the program cannot close its page: when it ends, its window goes
// away and the page is told (an event "tarvina-ended" on the page's window), so
// that it can say the game is over.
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

void StartPlatformSetUp() {}

void FinishPlatformSetUp() {
  // The layout's serif, embedded: a browser lends a page none of its fonts.
  for (const char* face : {":/fonts/LiberationSerif-Bold.ttf", ":/fonts/LiberationSerif-Italic.ttf"}) {
    QFontDatabase::addApplicationFont(QString::fromLatin1(face));
  }
  qApp->installEventFilter(new EndWatcher(qApp));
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

