// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor the game is measured against: the least a Qt Widgets program that
// shows text does, a window of the game's size with one label in the game's
// serif face, on the game's green, with the game's kind of window (a tool
// window with a close box only), centred on the screen. It ends when its window
// is closed.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QScreen>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("Тарвіна"));
  label.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  label.setWindowTitle(QStringLiteral("Тарвіна"));
  label.setFixedSize(593, 460);
  label.setAlignment(Qt::AlignCenter);
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(18);
  font.setBold(true);
  label.setFont(font);
  QPalette palette = label.palette();
  palette.setColor(QPalette::Window, QColor(128, 255, 128));
  palette.setColor(QPalette::WindowText, Qt::black);
  label.setPalette(palette);
  label.setAutoFillBackground(true);
  label.move(QGuiApplication::primaryScreen()->availableGeometry().center() - label.rect().center());
  label.show();
  return app.exec();
}
