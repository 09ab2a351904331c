// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser: no system fonts, no window manager, no taskbar, a page that
// outlives the program, and the page's own parts for touch screens and screen
// readers (page.h).

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <string>
// Private Qt, for the one call that needs it (below).
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "window/wasm/page.h"
#include "window/platform.h"

namespace {

// In a browser the program cannot close its page: when it ends, its window goes
// away and the page is told, so that it can say the game is over.
class EndWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == qApp && event->type() == QEvent::Quit) {
      for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
      TellPage(kEndedEvent);
    }
    return false;
  }
};

// Qt 6.4 takes a new pixel ratio (the page zoomed, a phone turned) without
// telling the widgets, and what it had drawn at the old ratio shows garbled
// until each widget is drawn again. So each is: an update of the window alone
// left the history and the pictures garbled.
void DrawAgain(emscripten::val) {
  for (QWidget* widget : QApplication::allWidgets()) widget->update();
}

// Qt 6.4's clipboard, made with the application, asks the browser about the
// clipboard's permissions by names that WebKit refuses, and leaves the
// refusals unhandled: two errors in the console on every load. It never reads
// the answers, so while it is made the page shows it no permissions to ask
// about: the navigator's own property hides the one it inherits, until removed.
void HidePermissions() {
  emscripten::val descriptor = emscripten::val::object();
  descriptor.set("value", emscripten::val::undefined());
  descriptor.set("configurable", true);
  emscripten::val::global("Object").call<void>("defineProperty", emscripten::val::global("navigator"),
                                               std::string("permissions"), descriptor);
}

void ShowPermissions() { emscripten::val::global("navigator").delete_(std::string("permissions")); }

}  // namespace

EMSCRIPTEN_BINDINGS(tarvina_platform) { emscripten::function("tarvinaDrawAgain", &DrawAgain); }

void TellPage(const char* kind, const char* detail) {
  emscripten::val init = emscripten::val::object();
  if (detail) init.set("detail", std::string(detail));
  emscripten::val::global("window").call<void>("dispatchEvent",
                                               emscripten::val::global("CustomEvent").new_(std::string(kind), init));
}

void StartPlatformSetUp() {
  StartTyping();
  HidePermissions();
}

void FinishPlatformSetUp() {
  ShowPermissions();
  // The layout's serif, embedded (a browser lends a page none of its fonts),
  // under a family of our own (cmake/web.cmake), which the layout's family
  // stands for. So does the family Qt draws its own texts in, the caption and
  // the context menus, whose fonts are left out of the program.
  for (const char* face : {":/fonts/TarvinaSerif-Bold.ttf", ":/fonts/TarvinaSerif-Italic.ttf"}) {
    QFontDatabase::addApplicationFont(QString::fromLatin1(face));
  }
  const QString serif = QStringLiteral("Tarvina Serif");
  for (const QString& family : {QStringLiteral("Times New Roman"), QGuiApplication::font().family()}) {
    QFont::insertSubstitution(family, serif);
  }
  qApp->installEventFilter(new EndWatcher(qApp));
  // After Qt's own listeners, which take the new ratio first.
  const emscripten::val drawAgain = emscripten::val::module_property("tarvinaDrawAgain");
  emscripten::val::global("window").call<void>("addEventListener", std::string("resize"), drawAgain);
  if (const emscripten::val viewport = emscripten::val::global("visualViewport"); !viewport.isUndefined()) {
    viewport.call<void>("addEventListener", std::string("resize"), drawAgain);
  }
  // A page cannot tell whether a screen reader listens, so the controls' events
  // flow always, to the page (speech.cpp, tree.cpp). Qt 6.4 for the browser has no
  // accessibility of its own, and QAccessible::isActive() asks the platform's,
  // which QAccessible::setActive() does not reach: only the private call on the
  // platform integration's accessibility makes it true.
  QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
  // One handler for the page's tree and its live regions, which Qt allows one of.
  StartTree();
  QAccessible::installUpdateHandler([](QAccessibleEvent* event) { Speak(event, NoteInTree(event)); });
}

// The embedded faces are drawn as Qt's FreeType engine draws them, with no
// desktop settings to follow.
void FixTextRendering(QFont&) {}

void SkipTaskbar(QWidget*) {}

// The title bar and border Qt draws around the window on the page, so that the
// whole frame is centred; in device pixels, as from a window manager.
QMargins FrameExtents(QWidget* window) {
  window->winId();
  const QWindow* handle = window->windowHandle();
  if (!handle) return {};
  return handle->frameMargins() * window->devicePixelRatioF();
}

// The page's live regions hear the news's show event itself (speech.cpp).
void TellNewsShown(QAccessibleInterface*) {}
void DescribeTwice(QWidget*) {}
