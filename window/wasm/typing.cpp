// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Typing on a touch screen. Qt 6.4 for the browser opens a screen's keyboard
// only where the browser names Android, iOS, macOS or Windows, and of text that
// arrives as one input event of several characters it passes on the last one.
// So the page has an input of its own, which it focuses when a tap leaves the
// game's focus in the entry, and it hands the text arriving there to the
// functions below, which give it to the entry whole.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <emscripten/bind.h>
#include <string>

#include "window/wasm/page.h"

namespace {

// The control with the focus, when it takes typed text.
QObject* TextTaker() {
  QObject* focus = QGuiApplication::focusObject();
  if (!focus) return nullptr;
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QCoreApplication::sendEvent(focus, &query);
  return query.value(Qt::ImEnabled).toBool() ? focus : nullptr;
}

bool TakesText() { return TextTaker() != nullptr; }

// Text typed whole (`done`), or still being composed: shown in the entry, and
// replaced by what comes next.
void Type(const std::string& text, bool done) {
  QObject* taker = TextTaker();
  if (!taker) return;
  const QString utf16 = QString::fromStdString(text);
  QInputMethodEvent event(done ? QString() : utf16, {});
  if (done) event.setCommitString(utf16);
  QCoreApplication::sendEvent(taker, &event);
}

}  // namespace

EMSCRIPTEN_BINDINGS(tarvina_typing) {
  emscripten::function("tarvinaTakesText", &TakesText);
  emscripten::function("tarvinaType", &Type);
}

void StartTyping() {
  // Qt's own input context would take a touch screen's typing first where it
  // is made, into an input of its own; an input module that does not exist
  // keeps it from being made.
  qputenv("QT_IM_MODULE", "page");
}
