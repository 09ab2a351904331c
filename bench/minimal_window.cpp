// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick for start-up: a bare Qt Widgets window of the game's size and
// background, placed where the game's window goes.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(593, 460);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(128, 255, 128));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  window.move(QGuiApplication::primaryScreen()->availableGeometry().center() - window.rect().center());
  window.show();
  return app.exec();
}
