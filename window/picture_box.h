#pragma once

#include <QFrame>
#include <QImage>

// A sunken box that shows its bitmap at natural size from the top-left corner
// of its inside, cut off at the border.
class PictureBox : public QFrame {
 public:
  explicit PictureBox(QWidget* parent);
  void SetPicture(const QImage& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};
