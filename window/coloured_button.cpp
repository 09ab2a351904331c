// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/coloured_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <qdrawutil.h>

// Paints the button by hand in layers, each over the last: the face with its edge, the caption,
// then the focus mark if the button has the focus.
ColouredButton::ColouredButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void ColouredButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QBrush face = option.palette.brush(QPalette::Button);
  // Without the brush only the edge would be drawn, the inside left unfilled.
  qDrawWinButton(&painter, rect(), option.palette, isDown(), &face);

  QStyleOptionButton label = option;
  label.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  painter.drawControl(QStyle::CE_PushButtonLabel, label);

  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Set after initFrom(), which puts the whole widget's rectangle here; a 185 × 41 button gets a
    // 177 × 33 mark.
    focus.rect = rect().adjusted(4, 4, -4, -4);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}
