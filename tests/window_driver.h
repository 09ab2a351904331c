// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Drives a real game window the way a player does, for the widget tests.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "fake_view.h"
#include "window/game_window.h"
#include "window/history_list.h"
#include "window/qt_texts.h"

// The level buttons, levels 1 to 5.
inline const char* const kLevelButtons[] = {"level1Button", "level2Button", "level3Button", "level4Button", "level5Button"};

// How many pixels of `rect` in `image` are exactly `colour`.
inline int RealCount(const QImage& image, const QRect& rect, QRgb colour) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) count += image.pixel(x, y) == (colour | 0xFF000000u);
  }
  return count;
}

// The smallest rectangle holding every pixel in which two images of one size differ.
inline QRect Changed(const QImage& a, const QImage& b) {
  QRect changed;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    }
  }
  return changed;
}

class WindowDriver {
 public:
  // A new window whose level 1 secret is 42.
  void OpenWindow() { form = std::make_unique<GameWindow>(std::make_unique<FixedRandom>(DrawFor(42, 100))); }

  template <class Control = QWidget>
  Control* Find(const char* name) {
    auto* control = form->findChild<Control*>(QLatin1StringView(name));
    if (!control) qFatal("no control %s", name);
    return control;
  }
  template <class Control = QWidget>
  Control* Find(const QString& name) {
    return Find<Control>(name.toLatin1().constData());
  }
  QString Text(const char* label) { return Find<QLabel>(label)->text(); }
  QStringList Rows() {
    QStringList rows;
    auto* list = Find<HistoryList>("history");
    for (qsizetype i = 0; i < list->RowCount(); ++i) rows << list->RowText(i);
    return rows;
  }
  void Click(const char* button) { QTest::mouseClick(Find(button), Qt::LeftButton); }
  void Guess(const QString& text) {
    QTest::keyClicks(Find("entry"), text);
    Click("playButton");
  }
  // One timer event per second of play, without waiting for them.
  bool Tick(int times) {
    for (int i = 0; i < times; ++i) {
      if (!QMetaObject::invokeMethod(Find<QObject>("clockTimer"), "timeout")) return false;
    }
    return true;
  }
  bool Shown(const char* name) { return !Find(name)->isHidden(); }
  bool ShowActive() {
    form->show();
    return QTest::qWaitForWindowActive(form.get());
  }
  // Starts level 1 by a click; a test that needs a game to play says at once when none started.
  [[nodiscard]] bool StartLevel1() {
    Click("level1Button");
    return Find("playButton")->isEnabled();
  }
  // Presses Tab until `name` has the focus, as a player would.
  bool TabTo(const char* name) {
    for (int i = 0; i < 12 && QApplication::focusWidget() && QApplication::focusWidget() != Find(name); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == Find(name);
  }
  // The name of the control with the focus, or "nothing".
  static QString Focused() {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QStringLiteral("nothing");
  }
  // What the window last painted of `widget`, after the pending repaints: unlike
  // grab(), which draws afresh, it shows a change that forgot to ask for one.
  QImage Painted(QWidget* widget) {
    QCoreApplication::processEvents();
    const QRect where(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
    return QGuiApplication::primaryScreen()->grabWindow(form->winId()).toImage().copy(where);
  }

  std::unique_ptr<GameWindow> form;
};

// The window tests' main: the Fusion style, which the checks on what is drawn
// assume, and Qt's own texts in Ukrainian, as the program has them.
#define TARVINA_WINDOW_TEST_MAIN(TestClass)          \
  int main(int argc, char* argv[]) {                 \
    QApplication::setStyle(QStringLiteral("Fusion")); \
    QApplication app(argc, argv);                    \
    UseUkrainianQtTexts();                           \
    TestClass test;                                  \
    return QTest::qExec(&test, argc, argv);          \
  }
