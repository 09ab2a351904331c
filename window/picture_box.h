// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFrame>
#include <QImage>

// A sunken box that shows its bitmap at natural size from the top-left corner
// of its inside, cut off at the border. On a screen that scales, it draws the
// bitmap made at twice the size, so the picture stays as sharp as the text.
// A screen reader sees it as a graphic named by its subject. With the focus it
// shows a focus mark inside its border.
class PictureBox : public QFrame {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent);
  void SetPicture(const QImage& picture, const QImage& doubleSize);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QImage doubleSize_;
};
