// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/picture_box.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

QAccessibleInterface* PictureBoxFactory(const QString&, QObject* object) {
  if (auto* box = qobject_cast<PictureBox*>(object)) return new QAccessibleWidget(box, QAccessible::Graphic);
  return nullptr;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
  static const bool accessible = (QAccessible::installFactory(PictureBoxFactory), true);
  (void)accessible;
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
}

void PictureBox::SetPicture(const QImage& picture, const QImage& doubleSize) {
  picture_ = picture;
  doubleSize_ = doubleSize;
  update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setClipRect(contentsRect());
  if (devicePixelRatioF() > 1 && !doubleSize_.isNull()) {
    // Marked here rather than when set: marking copies the pixels, which a
    // screen that does not scale never needs.
    if (doubleSize_.devicePixelRatio() != 2) doubleSize_.setDevicePixelRatio(2);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);  // scales of 1.5 draw it down
    painter.drawImage(contentsRect().topLeft(), doubleSize_);
  } else {
    painter.drawImage(contentsRect().topLeft(), picture_);
  }
  // It is a stop of the tab order, so it shows the focus as the buttons do.
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = contentsRect().adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}
