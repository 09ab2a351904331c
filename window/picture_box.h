#pragma once

#include <QFrame>
#include <QImage>

// A sunken box that shows its bitmap at natural size from the top-left corner
// of its inside, cut off at the border. On a screen that scales, it draws the
// bitmap made at twice the size, so the picture stays as sharp as the text.
class PictureBox : public QFrame {
 public:
  explicit PictureBox(QWidget* parent);
  void SetPicture(const QImage& picture, const QImage& doubleSize);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QImage doubleSize_;
};
