#include "window/picture_box.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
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
}
