// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Drives a real game window the way a player does, for the widget tests.
#include <QLabel>
#include <QtTest>
#include <memory>

#include "fake_view.h"
#include "window/form1.h"
#include "window/history_list.h"

class WindowDriver {
 public:
  // A new window whose level 1 secret is 42.
  void OpenWindow() { form = std::make_unique<Form1>(std::make_unique<FixedRandom>(DrawFor(42, 100))); }

  template <class Control = QWidget>
  Control* Find(const char* name) {
    auto* control = form->findChild<Control*>(QLatin1StringView(name));
    if (!control) qFatal("no control %s", name);
    return control;
  }
  QString Text(const char* label) { return Find<QLabel>(label)->text(); }
  QStringList Rows() {
    QStringList rows;
    auto* list = Find<HistoryList>("List1");
    for (qsizetype i = 0; i < list->RowCount(); ++i) rows << list->RowText(i);
    return rows;
  }
  void Click(const char* button) { QTest::mouseClick(Find(button), Qt::LeftButton); }
  void Guess(const QString& text) {
    QTest::keyClicks(Find("Text1"), text);
    Click("Command2");
  }
  // One timer event per second of play, without waiting for them.
  bool Tick(int times) {
    for (int i = 0; i < times; ++i) {
      if (!QMetaObject::invokeMethod(Find<QObject>("Timer1"), "timeout")) return false;
    }
    return true;
  }
  bool Shown(const char* name) { return !Find(name)->isHidden(); }
  bool ShowActive() {
    form->show();
    return QTest::qWaitForWindowActive(form.get());
  }

  std::unique_ptr<Form1> form;
};
