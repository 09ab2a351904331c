// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history list in a game, offscreen: whole rows, a view that never scrolls
// by itself, browsing by keys, clicks and the wheel, the current row and the
// focus mark as painted, and a new game's empty history.
#include <QApplication>
#include <QScrollBar>
#include <QtTest>

#include "window_driver.h"

class HistoryTest : public QObject, private WindowDriver {
  Q_OBJECT

  HistoryList* list = nullptr;

  // A turn of the mouse wheel over the rows, one notch down or up.
  void Wheel(bool down = true) {
    const QPoint at = list->viewport()->rect().center();
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, {0, down ? -120 : 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
  }
  // A click on the row shown in `slot` of the view, counted from the top.
  void ClickSlot(int slot, Qt::MouseButton button = Qt::LeftButton) {
    const int height = list->RowHeight();
    QTest::mouseClick(list->viewport(), button, {}, QPoint(20, slot * height + height / 2));
  }

 private slots:
  // Each test plays level 1 in a window on screen.
  void init() {
    OpenWindow();
    list = Find<HistoryList>("history");
    QVERIFY(ShowActive());
    QVERIFY2(StartLevel1(), "Play is not enabled after a level start");
  }
  void cleanup() { form.reset(); }

  void historyShowsWholeRowsAndNeverScrollsByItself() {
    const int frame = 2 * list->frameWidth();
    for (int i = 0; i < 40; ++i) Guess(QStringLiteral("1"));
    const int rowHeight = list->RowHeight();
    QCOMPARE((list->height() - frame) % rowHeight, 0);
    QVERIFY(list->height() <= 312 && list->height() > 312 - rowHeight);
    QCoreApplication::processEvents();
    QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(list->verticalScrollBar()->isVisible());
    QVERIFY(list->verticalScrollBar()->maximum() > 0);
    QCOMPARE(list->verticalScrollBar()->value(), 0);
  }

  // Keys, clicks and the wheel on a history of 50 rows, 14 of them in view, with
  // no current row and the view at the top to begin with.
  void historyIsBrowsedByKeysClicksAndTheWheel_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("first");  // the first row in view
    const auto row = [](const char* steps, int current, int first) {
      QTest::newRow(steps) << QString::fromLatin1(steps).split(' ') << current << first;
    };
    row("Down", 0, 0);
    row("Up", 0, 0);
    row("Down Down Down Up", 1, 0);
    row("Home", 0, 0);
    row("End", 49, 36);
    row("End Up", 48, 36);
    row("End Down", 49, 36);
    row("End Home", 0, 0);
    row("PageDown", 13, 0);
    row("PageDown PageDown", 27, 14);
    row("End PageUp", 35, 35);
    row("End PageUp PageUp", 21, 21);
    row("Down Down Down Down Down Down Down Down Down Down Down Down Down Down", 13, 0);
    row("Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down", 14, 1);
    row("Click3", 3, 0);
    row("Click13", 13, 0);
    row("Wheel", -1, 3);
    row("Wheel Click3", 6, 3);
    row("Wheel Wheel Click0 Up", 5, 5);
    row("End WheelUp", 49, 33);
    row("Wheel Wheel Wheel Wheel Wheel Wheel Wheel Wheel Wheel Wheel Wheel Wheel Wheel", -1, 36);
    row("Trough", -1, 14);  // a click on the scroll bar below its handle pages down
    row("Trough Trough Trough", -1, 36);
  }
  void historyIsBrowsedByKeysClicksAndTheWheel() {
    QFETCH(QStringList, steps);
    QFETCH(int, current);
    QFETCH(int, first);
    for (int i = 0; i < 50; ++i) Guess(QString::number(100 + i));
    QCOMPARE(list->RowCount(), 50);
    QCOMPARE(list->VisibleRows(), 14);  // 294 pixels inside the frame, rows of 21
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    const int height = list->RowHeight();
    const QMap<QString, Qt::Key> keys{{"Up", Qt::Key_Up},         {"Down", Qt::Key_Down}, {"PageUp", Qt::Key_PageUp},
                                     {"PageDown", Qt::Key_PageDown}, {"Home", Qt::Key_Home}, {"End", Qt::Key_End}};
    for (const QString& step : steps) {
      if (keys.contains(step)) {
        QTest::keyClick(list, keys[step]);
      } else if (step == "Trough") {
        QScrollBar* bar = list->verticalScrollBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
      } else if (step.startsWith("Click")) {
        ClickSlot(step.mid(5).toInt());
      } else {
        Wheel(step != "WheelUp");
      }
    }
    QCOMPARE(list->CurrentRow(), current);
    QCOMPARE(list->FirstVisibleRow(), first);
    QCOMPARE(list->VisibleRows(), 14);

    // What is on screen agrees: the current row is highlighted where it stands in the view.
    const QImage shown = Painted(list->viewport());
    const QColor highlight = list->palette().color(QPalette::Highlight);
    for (int slot = 0; slot < 14; ++slot) {
      const bool lit = shown.pixelColor(shown.width() - 3, slot * height + height / 2) == highlight;
      QVERIFY2(lit == (first + slot == current), qPrintable(QStringLiteral("row %1 in view").arg(slot)));
      // Its text is in the highlighted text's colour, the others' in the history's blue.
      const QRect text(0, slot * height, shown.width(), height);
      const QRgb ink = (first + slot == current ? list->palette().color(QPalette::HighlightedText) : QColor(Qt::blue)).rgb();
      QVERIFY2(RealCount(shown, text, ink) > 0, qPrintable(QStringLiteral("row %1 in view").arg(slot)));
    }
    QCOMPARE(list->RowText(first), QStringLiteral(" %1 Багато").arg(100 + first));
  }

  // The focus mark stays on the current row when the wheel scrolls it out of
  // view: no other row in view takes it.
  void historyFocusMarkStaysWithTheCurrentRow() {
    for (int i = 0; i < 50; ++i) Guess(QStringLiteral("1"));
    QVERIFY(TabTo("history"));
    QTest::keyClick(list, Qt::Key_Home);
    Wheel();
    QCOMPARE(list->CurrentRow(), 0);
    QVERIFY(list->FirstVisibleRow() > 0);
    const QImage focused = Painted(list->viewport());
    QTest::keyClick(list, Qt::Key_Tab);
    QVERIFY(!list->hasFocus());
    QCOMPARE(Painted(list->viewport()), focused);
  }

  // A click selects only the row under it, and only with the left button.
  void historyClicksOffTheRowsSelectNothing_data() {
    QTest::addColumn<int>("slot");  // the row of the view clicked, 3 rows shown
    QTest::addColumn<int>("button");
    QTest::newRow("left, below the rows") << 3 << int(Qt::LeftButton);
    QTest::newRow("left, far below the rows") << 10 << int(Qt::LeftButton);
    QTest::newRow("right, on a row") << 1 << int(Qt::RightButton);
  }
  void historyClicksOffTheRowsSelectNothing() {
    QFETCH(int, slot);
    QFETCH(int, button);
    for (int i = 0; i < 3; ++i) Guess(QStringLiteral("1"));
    ClickSlot(slot, Qt::MouseButton(button));
    QCOMPARE(list->CurrentRow(), -1);
  }

  // A new game starts with an empty history on screen: no row left over, none
  // current, no scroll bar, and the new game's rows shown as they come,
  // unselected. Read off what the window last painted, not off a fresh
  // rendering. With fewer rows than a page no scroll bar goes away to repaint
  // the list by the way.
  void aNewGameEmptiesTheHistoryOnScreen_data() {
    QTest::addColumn<int>("guesses");  // before the winning one
    QTest::newRow("more rows than a page") << 40;
    QTest::newRow("fewer rows than a page") << 2;
  }
  void aNewGameEmptiesTheHistoryOnScreen() {
    QFETCH(int, guesses);
    for (int i = 0; i < guesses; ++i) Guess(QStringLiteral("1"));
    QCOMPARE(list->RowCount(), guesses);
    const bool paged = guesses > list->VisibleRows();
    const int clicked = std::min(5, guesses - 1);
    ClickSlot(clicked);
    QCOMPARE(list->CurrentRow(), clicked);
    if (paged) QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    Guess(QStringLiteral("42"));
    const auto painted = [&](QRgb colour) {
      const QImage shown = Painted(list->viewport());
      return RealCount(shown, shown.rect(), colour);
    };
    QVERIFY(painted(qRgb(0, 0, 255)) > 0);  // the old game's rows, before the new game
    Click("level1Button");
    QCOMPARE(painted(qRgb(0, 0, 255)), 0);  // no row's text
    QCOMPARE(list->CurrentRow(), -1);
    QCOMPARE(list->verticalScrollBar()->maximum(), 0);
    QTRY_VERIFY(!list->verticalScrollBar()->isVisible());
    QCOMPARE(list->FirstVisibleRow(), 0);

    // Each new row shows as it comes, the first one too.
    for (int i = 0; i < 6; ++i) {
      Guess(QStringLiteral("1"));
      const QImage shown = Painted(list->viewport());
      const QRect row(0, i * list->RowHeight(), shown.width(), list->RowHeight());
      QVERIFY2(RealCount(shown, row, qRgb(0, 0, 255)) > 0, qPrintable(QStringLiteral("row %1 is not shown").arg(i)));
    }
    QCOMPARE(list->CurrentRow(), -1);
    QCOMPARE(painted(list->palette().color(QPalette::Highlight).rgb()), 0);
  }

  // With the focus and no current row, the first row in view carries the focus
  // mark, and nothing else changes; it does not become current.
  void historyShowsWhereTheFocusIs_data() {
    QTest::addColumn<int>("guesses");
    QTest::newRow("empty") << 0;
    QTest::newRow("with rows") << 3;
  }
  void historyShowsWhereTheFocusIs() {
    QFETCH(int, guesses);
    for (int i = 0; i < guesses; ++i) Guess(QStringLiteral("1"));
    QVERIFY(TabTo("history"));  // by keyboard, which is when the style shows the focus
    const QImage focused = Painted(list->viewport());
    QCOMPARE(list->CurrentRow(), -1);
    QTest::keyClick(list, Qt::Key_Tab);
    QVERIFY(!list->hasFocus());
    const QImage unfocused = Painted(list->viewport());

    const QRect changed = Changed(focused, unfocused);
    QVERIFY2(!changed.isEmpty(), "the focus is not shown");
    const QRect firstRow(QPoint(0, 0), QSize(focused.width(), list->RowHeight()) * focused.devicePixelRatio());
    QVERIFY2(firstRow.contains(changed), qPrintable(QStringLiteral("the focus mark spans %1,%2 %3×%4")
                                                        .arg(changed.x()).arg(changed.y())
                                                        .arg(changed.width()).arg(changed.height())));
    QVERIFY(changed.width() > focused.width() / 2);
  }
};

TARVINA_WINDOW_TEST_MAIN(HistoryTest)
#include "tst_history.moc"
