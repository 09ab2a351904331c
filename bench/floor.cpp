// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor the game's start-up is measured against: the least a Qt Widgets
// program that shows text does, a window of the game's size and kind with one
// label in the game's serif face, on the game's green. It ends when its window
// is closed. The benchmarks build it for each platform from this one file, with
// the Qt and the flags the game is built with there.
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>

namespace {

// A tool window, as the game's is: Qt on Windows asks Direct3D which graphics
// card drives the screen before it places a plain window, which under wine
// starts OpenGL and costs more than the rest of start-up. Closing a tool
// window does not end the program by itself, so it ends it, as the game does.
class ToolWindowLabel final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    QCoreApplication::quit();
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  ToolWindowLabel label(QStringLiteral("Тарвіна"), nullptr, Qt::Tool);
  label.setWindowTitle(QStringLiteral("Тарвіна"));
  label.setFixedSize(593, 460);
  label.setAlignment(Qt::AlignCenter);
  // The face asked for as the game asks for it: "Times New Roman" where it is
  // installed, its metric twin by name where it is not, which spares the font
  // matcher a search for a stand-in.
  const QString times = QStringLiteral("Times New Roman");
  QFont font(QFontDatabase::families().contains(times) ? times : QStringLiteral("Liberation Serif"));
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(18);
  font.setBold(true);
  label.setFont(font);
  QPalette palette = label.palette();
  palette.setColor(QPalette::Window, QColor(128, 255, 128));
  palette.setColor(QPalette::WindowText, Qt::black);
  label.setPalette(palette);
  label.setAutoFillBackground(true);
  label.show();
  return app.exec();
}
