// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/guess_entry.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStyleOptionFrame>

GuessEntry::GuessEntry(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this] { TakeUpFont(); });
}

bool GuessEntry::event(QEvent* event) {
  if (!fontTakenUp_) {
    // A new font would be laid out at once; it is held back until needed.
    if (event->type() == QEvent::FontChange) return true;
    // Before the entry handles the focus, which starts its cursor.
    if (event->type() == QEvent::FocusIn) TakeUpFont();
  }
  return QLineEdit::event(event);
}

void GuessEntry::TakeUpFont() {
  if (fontTakenUp_) return;
  fontTakenUp_ = true;
  QEvent change(QEvent::FontChange);
  QCoreApplication::sendEvent(this, &change);
}

void GuessEntry::paintEvent(QPaintEvent* event) {
  if (fontTakenUp_) {
    QLineEdit::paintEvent(event);
    return;
  }
  // What the line edit draws when it holds no text and no cursor.
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
}
