// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResource>
#include <QScrollBar>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>
#include <qtestaccessible.h>

#include "game/levels.h"
#include "window/history_list.h"
#include "window/netpbm_image.h"
#include "window/picture_box.h"
#include "window/qt_texts.h"
#include "window/stored_color.h"
#include "printing.h"
#include "window_driver.h"

namespace {

const char* const kLevelButtons[] = {"Command1", "Command3", "Command5", "Command6", "Command7"};

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// How many pixels of `rect` in `image` are exactly `colour`.
int RealCount(const QImage& image, const QRect& rect, QRgb colour) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) count += image.pixel(x, y) == (colour | 0xFF000000u);
  }
  return count;
}

// QTestAccessibility keeps copies of the events it caught and forgets them
// without freeing them.
void ClearAccessibilityEvents() {
  qDeleteAll(QTestAccessibility::events());
  QTestAccessibility::clearEvents();
}

bool HasCyrillic(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

}  // namespace

class WindowTest : public QObject, private WindowDriver {
  Q_OBJECT

  QFont desktopFont;

 private slots:
  void initTestCase() { desktopFont = QApplication::font(); }
  void init() { OpenWindow(); }
  void cleanup() { form.reset(); }

 private:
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
  // Starts level 1 by a click; a test that needs a game to play says at once when none started.
  [[nodiscard]] bool StartLevel1() {
    Click("Command1");
    return Find("Command2")->isEnabled();
  }
  // What the window last painted of `widget`, after the pending repaints: unlike
  // grab(), which draws afresh, it shows a change that forgot to ask for one.
  QImage Painted(QWidget* widget) {
    QCoreApplication::processEvents();
    const QRect where(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
    return QGuiApplication::primaryScreen()->grabWindow(form->winId()).toImage().copy(where);
  }

 private slots:
  void storedColoursAreBlueGreenRed_data() {
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("window green") << 0x0080FF80u << QColor(128, 255, 128);
    QTest::newRow("light yellow") << 0x0080FFFFu << QColor(255, 255, 128);
    QTest::newRow("blue") << 0x00FF0000u << QColor(0, 0, 255);
    QTest::newRow("red") << 0x000000FFu << QColor(255, 0, 0);
    QTest::newRow("dark red") << 0x000000C0u << QColor(192, 0, 0);
  }
  void storedColoursAreBlueGreenRed() {
    QFETCH(quint32, stored);
    QFETCH(QColor, colour);
    QCOMPARE(StoredColor(stored), colour);
  }

  void controlsStandWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<qreal>("points");  // 0: no text of its own
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    const auto row = [](const char* name, QRect rect, qreal points, bool bold, bool italic = false) {
      QTest::newRow(name) << name << rect << points << bold << italic;
    };
    row("Picture3", QRect(416, 104, 161, 121), 0, false);
    row("Picture1", QRect(416, 104, 161, 121), 0, false);
    row("Command7", QRect(16, 328, 185, 41), 12, true);
    row("Command6", QRect(16, 272, 185, 41), 12, true);
    row("Command5", QRect(16, 216, 185, 41), 12, true);
    row("List1", QRect(216, 56, 185, 296), 14.25, true);  // cut to whole rows from 312 px
    row("cmdend", QRect(416, 328, 161, 41), 20.25, true);
    row("Command3", QRect(16, 160, 185, 41), 12, true);
    row("Command2", QRect(416, 232, 161, 89), 15.75, true);
    row("Text1", QRect(416, 56, 161, 41), 18, true);
    row("Command1", QRect(16, 104, 185, 41), 12, true);
    row("Label6", QRect(16, 408, 569, 49), 15.75, false, true);
    row("Label1", QRect(24, 376, 553, 41), 15.75, true);
    row("Label5", QRect(112, 16, 81, 73), 48, true);
    row("Label4", QRect(88, 16, 25, 73), 48, true);
    row("Label3", QRect(24, 16, 65, 73), 48, true);
    row("Label2", QRect(240, 16, 313, 33), 15.75, true);
  }
  void controlsStandWhereTheLayoutPutsThem() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QWidget* control = Find(name.toLatin1().constData());
    QCOMPARE(control->geometry(), rect);
    if (points > 0) {
      QCOMPARE(Exactly{control->font().pointSizeF()}, Exactly{points});
      QCOMPARE(control->font().bold(), bold);
      QCOMPARE(control->font().italic(), italic);
      const QString family = QFontInfo(control->font()).family();
      QVERIFY2(family == "Times New Roman" || family == "Liberation Serif", qPrintable(family));
    }
  }

  void windowIsAFixedToolWindow() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Гра \"Тарвіна\""));
    QCOMPARE(form->size(), QSize(593, 460));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(form->palette().color(QPalette::Window), QColor(128, 255, 128));
    QVERIFY(!form->windowIcon().isNull());
    QCOMPARE(QApplication::font(), desktopFont);  // menus keep the desktop's font
    QCOMPARE(form->windowIcon().availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
  }

  void windowOpensIdle() {
    QVERIFY(!Find("Command2")->isEnabled());
    for (const char* name : kLevelButtons) QVERIFY2(Find(name)->isEnabled(), name);
    QVERIFY(!Find<QTimer>("Timer1")->isActive());
    QCOMPARE(Find<QTimer>("Timer1")->interval(), 1000);
    QVERIFY(Shown("Picture3"));
    QVERIFY(!Shown("Picture1"));
    QVERIFY(Rows().isEmpty());
    QCOMPARE(Find<QLineEdit>("Text1")->text(), QString());
    QCOMPARE(Text("Label1"), QString());
    QCOMPARE(Text("Label2"), QString());
    QCOMPARE(Text("Label3"), QStringLiteral("00"));
    QCOMPARE(Text("Label4"), QStringLiteral(":"));
    QCOMPARE(Text("Label5"), QStringLiteral("00"));
    QVERIFY(!Text("Label6").isEmpty());
    QCOMPARE(Find<QPushButton>("Command3")->text(), QStringLiteral("Рівень 2 Від 1  до 1000"));
    QCOMPARE(Find<QPushButton>("cmdend")->text(), QStringLiteral("Здаюсь"));
    QCOMPARE(Find<QPushButton>("Command2")->text(), QStringLiteral("Грати"));
  }

  void historyShowsWholeRowsAndNeverScrollsByItself() {
    auto* list = Find<HistoryList>("List1");
    const int frame = 2 * list->frameWidth();
    QVERIFY(ShowActive());
    QVERIFY2(StartLevel1(), "Play is not enabled after a level start");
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
    QVERIFY(ShowActive());
    QVERIFY2(StartLevel1(), "Play is not enabled after a level start");
    for (int i = 0; i < 50; ++i) Guess(QString::number(100 + i));
    auto* list = Find<HistoryList>("List1");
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
        const int slot = step.mid(5).toInt();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, slot * height + height / 2));
      } else {
        const QPoint at = list->viewport()->rect().center();
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, {0, step == "WheelUp" ? 120 : -120},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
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
    QVERIFY(ShowActive());
    Click("Command1");
    for (int i = 0; i < 50; ++i) Guess(QStringLiteral("1"));
    auto* list = Find<HistoryList>("List1");
    QVERIFY(TabTo("List1"));
    QTest::keyClick(list, Qt::Key_Home);
    const QPoint at = list->viewport()->rect().center();
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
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
    QVERIFY(ShowActive());
    Click("Command1");
    for (int i = 0; i < 3; ++i) Guess(QStringLiteral("1"));
    auto* list = Find<HistoryList>("List1");
    const int height = list->RowHeight();
    QTest::mouseClick(list->viewport(), Qt::MouseButton(button), {}, QPoint(20, slot * height + height / 2));
    QCOMPARE(list->CurrentRow(), -1);
  }

  // A new game starts with an empty history on screen: no row left over, none
  // current, no scroll bar, and the new game's rows unselected. Read off what
  // the window last painted, not off a fresh rendering. With fewer rows than a
  // page no scroll bar goes away to repaint the list by the way.
  void aNewGameEmptiesTheHistoryOnScreen_data() {
    QTest::addColumn<int>("guesses");  // before the winning one
    QTest::newRow("more rows than a page") << 40;
    QTest::newRow("fewer rows than a page") << 2;
  }
  void aNewGameEmptiesTheHistoryOnScreen() {
    QFETCH(int, guesses);
    QVERIFY(ShowActive());
    QVERIFY2(StartLevel1(), "Play is not enabled after a level start");
    for (int i = 0; i < guesses; ++i) Guess(QStringLiteral("1"));
    auto* list = Find<HistoryList>("List1");
    QCOMPARE(list->RowCount(), guesses);
    const bool paged = guesses > list->VisibleRows();
    const int height = list->RowHeight();
    const int clicked = std::min(5, guesses - 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, clicked * height + height / 2));
    QCOMPARE(list->CurrentRow(), clicked);
    if (paged) QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    Guess(QStringLiteral("42"));
    const auto painted = [&](QRgb colour) {
      const QImage shown = Painted(list->viewport());
      return RealCount(shown, shown.rect(), colour);
    };
    QVERIFY(painted(qRgb(0, 0, 255)) > 0);  // the old game's rows, before the new game
    Click("Command1");
    QCOMPARE(painted(qRgb(0, 0, 255)), 0);  // no row's text
    QCOMPARE(list->CurrentRow(), -1);
    QCOMPARE(list->verticalScrollBar()->maximum(), 0);
    QTRY_VERIFY(!list->verticalScrollBar()->isVisible());
    QCOMPARE(list->FirstVisibleRow(), 0);

    for (int i = 0; i < 6; ++i) Guess(QStringLiteral("1"));
    QCOMPARE(list->CurrentRow(), -1);
    QVERIFY(painted(qRgb(0, 0, 255)) > 0);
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
    QVERIFY(ShowActive());
    Click("Command1");
    for (int i = 0; i < guesses; ++i) Guess(QStringLiteral("1"));
    auto* list = Find<HistoryList>("List1");
    QVERIFY(TabTo("List1"));  // by keyboard, which is when the style shows the focus
    const QImage focused = Painted(list->viewport());
    QCOMPARE(list->CurrentRow(), -1);
    QTest::keyClick(list, Qt::Key_Tab);
    QVERIFY(!list->hasFocus());
    const QImage unfocused = Painted(list->viewport());

    QRect changed;
    for (int y = 0; y < focused.height(); ++y) {
      for (int x = 0; x < focused.width(); ++x) {
        if (focused.pixel(x, y) != unfocused.pixel(x, y)) changed |= QRect(x, y, 1, 1);
      }
    }
    QVERIFY2(!changed.isEmpty(), "the focus is not shown");
    const QRect firstRow(QPoint(0, 0), QSize(focused.width(), list->RowHeight()) * focused.devicePixelRatio());
    QVERIFY2(firstRow.contains(changed), qPrintable(QStringLiteral("the focus mark spans %1,%2 %3×%4")
                                                        .arg(changed.x()).arg(changed.y())
                                                        .arg(changed.width()).arg(changed.height())));
    QVERIFY(changed.width() > focused.width() / 2);
  }

  // Qt's own menus: the entry's context menu and the history scroll bar's.
  void qtsOwnMenusAreUkrainian_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("entry") << "Text1";
    QTest::newRow("history scroll bar") << "List1";
  }
  void qtsOwnMenusAreUkrainian() {
    QFETCH(QString, control);
    QVERIFY(ShowActive());
    QVERIFY2(StartLevel1(), "Play is not enabled after a level start");
    for (int i = 0; i < 40; ++i) Guess(QStringLiteral("1"));
    QCOMPARE(Find<HistoryList>("List1")->RowCount(), 40);
    QWidget* target = Find(control.toLatin1().constData());
    if (auto* list = qobject_cast<HistoryList*>(target)) target = list->verticalScrollBar();
    QTRY_VERIFY(target->isVisible());

    QStringList items;
    // The scroll bar's menu runs its own event loop, so it is read from inside it.
    QTimer::singleShot(0, this, [&items] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) items << action->text().section('\t', 0, 0).remove('&');
      }
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->rect().center(), target->mapToGlobal(target->rect().center()));
    QApplication::sendEvent(target, &event);
    QTRY_VERIFY(!items.isEmpty());
    for (const QString& item : items) {
      QVERIFY2(HasCyrillic(item), qPrintable(item));
      QVERIFY2(std::none_of(item.begin(), item.end(), [](QChar c) { return c.script() == QChar::Script_Latin; }),
               qPrintable(item));
    }
  }

  void eachLevelButtonStartsItsLevel_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("1") << "Command1" << "Введи число від 1 до 100";
    QTest::newRow("2") << "Command3" << "Введи число від 1 до 1000";
    QTest::newRow("3") << "Command5" << "Введи число від 1 до 10000";
    QTest::newRow("4") << "Command6" << "Введи число від 1 до 100000";
    QTest::newRow("5") << "Command7" << "Введи число від 1 до 1000000";
  }
  void eachLevelButtonStartsItsLevel() {
    QFETCH(QString, button);
    QFETCH(QString, prompt);
    Click(button.toLatin1().constData());
    QCOMPARE(Text("Label2"), prompt);
    QVERIFY(Find("Command2")->isEnabled());
    for (const char* name : kLevelButtons) QVERIFY2(!Find(name)->isEnabled(), name);
    QVERIFY(Find<QTimer>("Timer1")->isActive());
    QVERIFY(Shown("Picture3"));
    QVERIFY(!Shown("Picture1"));
  }

  void aWholeGameWithTheMouse() {
    QVERIFY(ShowActive());
    Click("Command1");
    Guess(QStringLiteral("50"));
    Guess(QStringLiteral("10"));
    QVERIFY(Tick(17));
    QCOMPARE(Text("Label3"), QStringLiteral("00"));
    QCOMPARE(Text("Label5"), QStringLiteral("17"));
    QVERIFY(Find("Label4")->isHidden());
    Guess(QStringLiteral("42"));

    QCOMPARE(Rows(), (QStringList{" 50 Багато", " 10 Мало", " 42 Отримай виграш"}));
    QCOMPARE(Text("Label1"), QStringLiteral("Кількість ходів -3. Час виконання: -0- хвилин, 17- секунд"));
    QCOMPARE(Text("Label2"), QStringLiteral("Отримай виграш"));
    QVERIFY(!Find("Command2")->isEnabled());
    for (const char* name : kLevelButtons) QVERIFY2(Find(name)->isEnabled(), name);
    QVERIFY(!Find<QTimer>("Timer1")->isActive());
    QVERIFY(!Shown("Picture3"));
    QVERIFY(Shown("Picture1"));
    QCOMPARE(Find<QLineEdit>("Text1")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), Find("Text1"));

    // Play stays locked after a win, until a level is started.
    Guess(QStringLiteral("42"));
    QCOMPARE(Rows().size(), 3);
  }

  // Every level, from the idle window and after a win, started by Space or by a
  // click: the focus is then in the entry, and the game is won from the keyboard
  // alone by halving the range each move. Nothing but the player's own Tab
  // presses ever moves the focus anywhere else.
  void everyLevelIsWonFromTheKeyboard_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("afterAWin");
    QTest::addColumn<bool>("bySpace");
    for (int level = 1; level <= 5; ++level) {
      for (const bool afterAWin : {false, true}) {
        for (const bool bySpace : {true, false}) {
          QTest::addRow("level %d, %s, %s", level, afterAWin ? "after a win" : "idle", bySpace ? "Space" : "click")
              << level << afterAWin << bySpace;
        }
      }
    }
  }
  void everyLevelIsWonFromTheKeyboard() {
    QFETCH(int, level);
    QFETCH(bool, afterAWin);
    QFETCH(bool, bySpace);
    QVERIFY(ShowActive());
    if (afterAWin) {
      QVERIFY2(StartLevel1(), "Play is not enabled after a level start");
      Guess(QStringLiteral("42"));
      QCOMPARE(Rows(), QStringList{" 42 Отримай виграш"});
    }
    const char* button = kLevelButtons[level - 1];
    if (bySpace) QVERIFY(TabTo(button));

    QStringList focused;  // every control that takes the focus from here on
    // Recorded only while this row runs, however it ends.
    const QObject recording;
    connect(qApp, &QApplication::focusChanged, &recording, [&focused](QWidget*, QWidget* now) {
      if (now) focused << now->objectName();
    });
    if (bySpace) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    } else {
      Click(button);
    }
    QVERIFY(Rows().isEmpty());
    QCOMPARE(Focused(), QStringLiteral("Text1"));
    QVERIFY2(Find("Command2")->isEnabled(), "Play is not enabled after a level start");

    const int bound = int(game::kLevels[level - 1].bound);
    int low = 1, high = bound, moves = 0;
    while (Find("Command2")->isEnabled() && moves < 25) {
      QCOMPARE(Focused(), QStringLiteral("Text1"));
      QTest::keyClicks(QApplication::focusWidget(), QString::number((low + high) / 2));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(Focused(), QStringLiteral("Command2"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      ++moves;
      const QString row = Rows().last();
      if (row.endsWith(QStringLiteral(" Багато"))) high = (low + high) / 2 - 1;
      if (row.endsWith(QStringLiteral(" Мало"))) low = (low + high) / 2 + 1;
    }
    QVERIFY2(Rows().last().endsWith(QStringLiteral(" Отримай виграш")), qPrintable(Rows().join(", ")));
    QCOMPARE(Rows().size(), moves);
    QCOMPARE(Focused(), QStringLiteral("Text1"));
    QVERIFY2(!focused.contains(QStringLiteral("cmdend")), qPrintable(focused.join(", ")));
    QVERIFY2(std::all_of(focused.begin(), focused.end(),
                         [&](const QString& name) { return name == "Text1" || name == "Command2" || name == button; }),
             qPrintable(focused.join(", ")));
  }

  void disabledPlayDoesNothing() {
    Click("Command2");
    QVERIFY(Rows().isEmpty());
    QCOMPARE(Text("Label1"), QString());
  }

  void enterInTheEntryDoesNotPlay() {
    QVERIFY(ShowActive());
    Click("Command1");
    QTest::keyClicks(Find("Text1"), QStringLiteral("42"));
    QTest::keyClick(Find("Text1"), Qt::Key_Return);
    QTest::keyClick(Find("Text1"), Qt::Key_Enter);
    QVERIFY(Rows().isEmpty());
    QCOMPARE(Find<QLineEdit>("Text1")->text(), QStringLiteral("42"));
  }

  void typingBeforeAGameChangesNothingElse() {
    QTest::keyClicks(Find("Text1"), QStringLiteral("123"));
    QCOMPARE(Find<QLineEdit>("Text1")->text(), QStringLiteral("123"));
    QVERIFY(Rows().isEmpty());
    QVERIFY(!Find("Command2")->isEnabled());
  }

  void tabOrderSkipsDisabledAndHiddenControls_data() {
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("idle") << false
                          << QStringList{"Command1", "Text1",    "Command3", "cmdend",   "List1", "Command5",
                                         "Command6", "Command7", "Picture3", "Command1"};
    QTest::newRow("playing") << true << QStringList{"Text1", "Command2", "cmdend", "List1", "Picture3", "Text1"};
  }
  void tabOrderSkipsDisabledAndHiddenControls() {
    QFETCH(bool, playing);
    QFETCH(QStringList, order);
    QVERIFY(ShowActive());
    if (playing) Click("Command1");
    Find(order.first().toLatin1().constData())->setFocus();
    QStringList visited{Focused()};
    for (qsizetype i = 1; i < order.size() && QApplication::focusWidget(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << Focused();
    }
    QCOMPARE(visited, order);
  }

  // Run at every scale the window is checked at (1, and through CTest 1.25, 1.5,
  // 1.75 and 2). Each box shows the top-left of its bitmap, cut off at its
  // inside: at scale 1 the small bitmap pixel for pixel, at every larger scale
  // the double-size one, pixel for pixel at 2 and drawn down smoothly below it.
  // The bitmap leaves the two-pixel sunken border as a bare box draws it.
  void picturesShowTheirBitmapFromTheTopLeft_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("bitmap");
    QTest::addColumn<QSize>("size");
    QTest::newRow("chips") << "Picture3" << "chips" << QSize(170, 139);
    QTest::newRow("banknotes") << "Picture1" << "banknotes" << QSize(180, 136);
  }
  void picturesShowTheirBitmapFromTheTopLeft() {
    QFETCH(QString, box);
    QFETCH(QString, bitmap);
    QFETCH(QSize, size);
    QVERIFY(ShowActive());
    auto* picture = Find<PictureBox>(box.toLatin1().constData());
    QCOMPARE(picture->contentsRect(), QRect(2, 2, 157, 117));
    QCOMPARE(NetpbmImage(":/assets/" + bitmap + ".ppm").size(), size);

    const qreal scale = form->devicePixelRatioF();
    const bool large = scale > 1;
    QImage drawn = NetpbmImage(":/assets/" + bitmap + (large ? "@2x.ppm" : ".ppm"));
    QCOMPARE(drawn.size(), size * (large ? 2 : 1));
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), (QSizeF(161, 121) * scale).toSize());
    const QRectF exact(QPointF(2, 2) * scale, QSizeF(157, 117) * scale);
    const QRect inside(QPoint(qCeil(exact.left()), qCeil(exact.top())),
                       QPoint(qFloor(exact.right()) - 1, qFloor(exact.bottom()) - 1));

    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    expected.setDevicePixelRatio(scale);
    {
      QPainter painter(&expected);
      painter.setClipRect(QRect(2, 2, 157, 117));
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      drawn.setDevicePixelRatio(large ? 2 : 1);
      painter.drawImage(QPoint(2, 2), drawn);
    }
    if (scale == 1 || scale == 2) {  // there the bitmap's own pixels, untouched
      QCOMPARE(expected.copy(inside), drawn.copy(QRect(QPoint(0, 0), inside.size())).convertToFormat(QImage::Format_RGB32));
    }
    QCOMPARE(shown.copy(inside), expected.copy(inside));

    PictureBox bare(nullptr);
    bare.setPalette(picture->palette());
    bare.resize(picture->size());
    const QImage frame = bare.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(frame.pixel(0, 0) != frame.pixel(inside.center()));  // there is a border to keep
    // Where the scale is a fraction, the screen pixels the inside only partly
    // covers are shared by the picture and the border's inner line.
    const QRect touched(QPoint(qFloor(exact.left()), qFloor(exact.top())),
                        QPoint(qCeil(exact.right()) - 1, qCeil(exact.bottom()) - 1));
    int changed = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) changed += !touched.contains(x, y) && shown.pixel(x, y) != frame.pixel(x, y);
    }
    QCOMPARE(changed, 0);
  }

  // Every stop of the tab order shows where the focus is, on what is drawn: Tab
  // to it, and it looks different from when Tab takes the focus on; the mark
  // spans the control (the history's, its first row, is checked on its own).
  void everyFocusStopShowsTheFocus_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("game");  // "idle", "playing" or "won"
    QTest::addColumn<bool>("byKey");    // false: focused by a click, before any key
    QTest::addColumn<bool>("inside");   // the mark lies inside the control's border, clear of it
    for (const char* name : {"Command1", "Text1", "Command3", "cmdend", "Command5", "Command6", "Command7", "Picture3"}) {
      QTest::addRow("%s, idle", name) << name << "idle" << true << (QByteArray(name) != "Text1");
    }
    QTest::newRow("Command2, playing") << "Command2" << "playing" << true << true;
    QTest::newRow("Picture1, won") << "Picture1" << "won" << true << true;
    QTest::newRow("Picture3 clicked") << "Picture3" << "idle" << false << true;
  }
  void everyFocusStopShowsTheFocus() {
    QFETCH(QString, control);
    QFETCH(QString, game);
    QFETCH(bool, byKey);
    QFETCH(bool, inside);
    QVERIFY(ShowActive());
    if (game != "idle") Click("Command1");
    if (game == "won") Guess(QStringLiteral("42"));
    QWidget* widget = Find(control.toLatin1().constData());
    const QImage before = Painted(widget);
    if (byKey) {
      // Reached by Tab, which is when the style shows the focus: round the order if it is there already.
      if (widget->hasFocus()) QTest::keyClick(widget, Qt::Key_Tab);
      QVERIFY(TabTo(control.toLatin1().constData()));
    } else {
      QTest::mouseClick(widget, Qt::LeftButton);
      QVERIFY(widget->hasFocus());
    }
    const QImage focused = Painted(widget);
    if (byKey) {
      QTest::keyClick(widget, Qt::Key_Tab);
      QVERIFY(!widget->hasFocus());
    }
    const QImage unfocused = byKey ? Painted(widget) : before;
    QRect changed;
    for (int y = 0; y < focused.height(); ++y) {
      for (int x = 0; x < focused.width(); ++x) {
        if (focused.pixel(x, y) != unfocused.pixel(x, y)) changed |= QRect(x, y, 1, 1);
      }
    }
    const QString where = QStringLiteral("the focus mark spans %1,%2 %3×%4 of %5×%6")
                              .arg(changed.x()).arg(changed.y()).arg(changed.width()).arg(changed.height())
                              .arg(focused.width()).arg(focused.height());
    if (!byKey) {
      // As with the buttons, a click shows no mark until the keyboard is used.
      QVERIFY2(changed.isEmpty(), qPrintable(where));
      return;
    }
    QVERIFY2(changed.width() > focused.width() / 2 && changed.height() > focused.height() / 2, qPrintable(where));
    if (inside) QVERIFY2(focused.rect().adjusted(3, 3, -3, -3).contains(changed), qPrintable(where));
  }

  // Run at every scale too. Each framed control, as the window paints it, has its frame
  // whole on all four sides: its outermost line of screen pixels is frame, not
  // the control's fill, and none of the window's green shows anywhere inside it.
  void framesAreWholeAtEveryScale_data() {
    QTest::addColumn<QString>("control");
    for (const char* name : {"List1", "Text1", "Picture3", "Command1", "Command3", "Command5", "Command6", "Command7",
                             "Command2", "cmdend"}) {
      QTest::newRow(name) << name;
    }
  }
  void framesAreWholeAtEveryScale() {
    QFETCH(QString, control);
    QVERIFY(ShowActive());
    QWidget* widget = Find(control.toLatin1().constData());
    widget->setEnabled(true);  // Play too, so that every face is the yellow
    Find("Label2")->setFocus();  // no focus mark anywhere
    const QImage shown = form->grab().toImage();
    const qreal scale = form->devicePixelRatioF();
    QCOMPARE(shown.size(), form->size() * scale);
    const QRectF exact(QRectF(widget->geometry()).topLeft() * scale, QRectF(widget->geometry()).size() * scale);
    // The screen pixels the control covers whole.
    const QRect covered(QPoint(qCeil(exact.left()), qCeil(exact.top())),
                        QPoint(qFloor(exact.right()) - 1, qFloor(exact.bottom()) - 1));
    const QRgb green = qRgb(128, 255, 128);
    const QRgb fill = qobject_cast<PictureBox*>(widget) ? widget->palette().color(QPalette::Window).rgb() : qRgb(255, 255, 128);
    // The entry's frame has rounded corners, outside which the green shows.
    const int corner = qCeil(2 * scale);
    int greenInside = RealCount(shown, covered, green);
    for (const QPoint& at : {covered.topLeft(), covered.topRight() - QPoint(corner - 1, 0),
                             covered.bottomLeft() - QPoint(0, corner - 1), covered.bottomRight() - QPoint(corner - 1, corner - 1)}) {
      greenInside -= RealCount(shown, QRect(at, QSize(corner, corner)), green);
    }
    QCOMPARE(greenInside, 0);
    const QList<QPair<const char*, QRect>> sides{
        {"top", QRect(covered.topLeft(), QSize(covered.width(), 1))},
        {"bottom", QRect(covered.bottomLeft(), QSize(covered.width(), 1))},
        {"left", QRect(covered.topLeft(), QSize(1, covered.height()))},
        {"right", QRect(covered.topRight(), QSize(1, covered.height()))}};
    for (const auto& [side, line] : sides) {
      const int plain = RealCount(shown, line, fill);
      QVERIFY2(plain * 10 < line.width() * line.height(),
               qPrintable(QStringLiteral("%1 of %2 pixels of the %3 side are fill").arg(plain).arg(line.width() * line.height()).arg(side)));
    }
  }

  // Where each text stands inside its control, as drawn: centred or at the left
  // edge. The minutes' "00" fills its label, so it cannot show its alignment.
  void textsStandAsAligned_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("centred");
    QTest::newRow("entry") << "Text1" << true;
    QTest::newRow("clock colon") << "Label4" << true;
    QTest::newRow("clock seconds") << "Label5" << true;
    QTest::newRow("prompt") << "Label2" << true;
    QTest::newRow("status line") << "Label1" << false;
    QTest::newRow("credits") << "Label6" << false;
  }
  void textsStandAsAligned() {
    QFETCH(QString, control);
    QFETCH(bool, centred);
    QVERIFY(ShowActive());
    Click("Command1");
    Guess(QStringLiteral("7"));
    QTest::keyClicks(Find("Text1"), QStringLiteral("7"));
    Find("Command2")->setFocus();  // no text cursor in the entry

    QWidget* widget = Find(control.toLatin1().constData());
    const QImage shown = widget->grab().toImage();
    // Labels show the window's green around their text; the entry its yellow, inside its frame.
    const auto* entry = qobject_cast<QLineEdit*>(widget);
    const QRect area = entry ? widget->rect().adjusted(3, 3, -3, -3) : widget->rect();
    const QRgb blank = entry ? qRgb(255, 255, 128) : qRgb(128, 255, 128);
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (shown.pixel(x, y) != blank) ink |= QRect(x, y, 1, 1);
      }
    }
    QVERIFY2(!ink.isEmpty(), "no text is drawn");
    const int left = ink.left() - area.left(), right = area.right() - ink.right();
    const QString where = QStringLiteral("%1 px free on the left, %2 px on the right").arg(left).arg(right);
    if (centred) {
      QVERIFY2(qAbs(left - right) <= 2, qPrintable(where));
    } else {
      QVERIFY2(left <= 3 && right > left + 6, qPrintable(where));
    }
  }

  // Four-channel pixels are read a 32-bit word at a time, so they must lie on word
  // boundaries; elsewhere only x86 forgives it.
  void embeddedIconsAreReadFromAlignedMemory_data() {
    QTest::addColumn<QString>("resource");
    QTest::newRow("icon") << ":/assets/cup.pam";
    QTest::newRow("double-size icon") << ":/assets/cup@2x.pam";
  }
  void embeddedIconsAreReadFromAlignedMemory() {
    QFETCH(QString, resource);
    const QImage icon = NetpbmImage(resource);
    QCOMPARE(icon.format(), QImage::Format_RGBA8888);
    QCOMPARE(reinterpret_cast<quintptr>(icon.constBits()) % alignof(quint32), quintptr{0});
    QCOMPARE(icon.bytesPerLine() % 4, 0);
  }

  // Three-channel pictures are shown from the program's own bytes, wherever they lie, never from a copy.
  void embeddedPicturesAreReadInPlace_data() {
    QTest::addColumn<QString>("resource");
    for (const char* name : {"chips.ppm", "chips@2x.ppm", "banknotes.ppm", "banknotes@2x.ppm"}) {
      QTest::newRow(name) << QStringLiteral(":/assets/") + QLatin1StringView(name);
    }
  }
  void embeddedPicturesAreReadInPlace() {
    QFETCH(QString, resource);
    const QResource file(resource);
    const QImage picture = NetpbmImage(resource);
    QVERIFY(!picture.isNull());
    const auto* bits = reinterpret_cast<const char*>(picture.constBits());
    QVERIFY2(bits >= reinterpret_cast<const char*>(file.data()) &&
                 bits < reinterpret_cast<const char*>(file.data()) + file.size(),
             "the picture was copied");
  }

  // Only the program's own images are read, but a broken one must give a null
  // image, never a read past its bytes.
  void netpbmBytesAreReadOrRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("first");
    const QByteArray rgb = QByteArray("\x10\x20\x30").repeated(4);
    const QByteArray rgba("\x10\x20\x30\x80", 4);
    const QByteArray p7 = "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    const QSize refused(0, 0);  // a null image's
    QTest::newRow("P6") << "P6\n2 2\n255\n" + rgb << QSize(2, 2) << QColor(0x10, 0x20, 0x30);
    QTest::newRow("P6, tabs and CRs") << "P6\r\n2\t2  255\n" + rgb << QSize(2, 2) << QColor(0x10, 0x20, 0x30);
    QTest::newRow("P7") << p7 + rgba << QSize(1, 1) << QColor(0x10, 0x20, 0x30, 0x80);
    QTest::newRow("nothing") << QByteArray() << refused << QColor();
    QTest::newRow("P5") << "P5\n2 2\n255\n" + rgb << refused << QColor();
    QTest::newRow("P6 header cut short") << QByteArray("P6\n2 2") << refused << QColor();
    QTest::newRow("P6 header cut short after a blank") << QByteArray("P6\n2 2\n") << refused << QColor();
    QTest::newRow("P6 header and no blank after it") << QByteArray("P6\n2 2\n255") << refused << QColor();
    QTest::newRow("P6 16-bit") << "P6\n2 2\n65535\n" + rgb + rgb << refused << QColor();
    QTest::newRow("P6 a byte short") << "P6\n2 2\n255\n" + rgb.chopped(1) << refused << QColor();
    QTest::newRow("P6 no width") << "P6\n0 2\n255\n" + rgb << refused << QColor();
    QTest::newRow("P6 negative height") << "P6\n2 -2\n255\n" + rgb << refused << QColor();
    QTest::newRow("P6 width past an int") << "P6\n4294967298 2\n255\n" + rgb << refused << QColor();
    QTest::newRow("P6 sizes whose bytes overflow") << "P6\n2147483647 2147483647\n255\n" + rgb << refused << QColor();
    QTest::newRow("P7 without ENDHDR") << p7.chopped(7) + rgba << refused << QColor();
    QTest::newRow("P7 three channels") << QByteArray(p7).replace("DEPTH 4", "DEPTH 3") + rgba << refused << QColor();
    QTest::newRow("P7 16-bit") << QByteArray(p7).replace("MAXVAL 255", "MAXVAL 65535") + rgba + rgba << refused
                               << QColor();
    QTest::newRow("P7 whose pixels spell ENDHDR") << QByteArray(p7).replace("HEIGHT 1", "HEIGHT 2") + "\nENDHDR\n"
                                                  << QSize(1, 2) << QColor(10, 69, 78, 68);
  }
  void netpbmBytesAreReadOrRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QColor, first);
    // In a heap block of exactly their length, so that AddressSanitizer sees a read past it.
    const auto block = std::make_unique_for_overwrite<char[]>(std::size_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), block.get());
    const QImage image = NetpbmImageFromBytes(QByteArrayView(block.get(), bytes.size()));
    QCOMPARE(image.size(), size);
    if (!image.isNull()) QCOMPARE(image.pixelColor(0, 0), first);
  }

  // Every control's role, name and description, word for word. None of the
  // descriptions has a colon, dash or quote: a reader would say the marks.
  void screenReadersHearWhatIsShown_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    const auto row = [](const char* control, QAccessible::Role role, const char* name, const char* description) {
      QTest::newRow(control) << control << int(role) << QString::fromUtf8(name) << QString::fromUtf8(description);
    };
    row("Command1", QAccessible::Button, "Рівень1 Від 1 до 100", "Почати гру з числом від 1 до 100");
    row("Command3", QAccessible::Button, "Рівень 2 Від 1  до 1000", "Почати гру з числом від 1 до 1000");
    row("Command5", QAccessible::Button, "Рівень 3 Від 1 до 10000", "Почати гру з числом від 1 до 10000");
    row("Command6", QAccessible::Button, "Рівень 4 Від 1 до 100000", "Почати гру з числом від 1 до 100000");
    row("Command7", QAccessible::Button, "Рівень 5 Від 1 до 1000000", "Почати гру з числом від 1 до 1000000");
    row("Command2", QAccessible::Button, "Грати", "Перевірити число з поля введення");
    row("cmdend", QAccessible::Button, "Здаюсь", "Здатися і закрити гру");
    row("Text1", QAccessible::EditableText, "Ваше число", "Поле, куди вводять число");
    row("List1", QAccessible::List, "Історія ходів", "Ваші числа і відповіді гри, по рядку на хід");
    row("Label3", QAccessible::StaticText, "00", "Хвилини годинника гри");
    row("Label4", QAccessible::StaticText, ":", "Роздільник хвилин і секунд");
    row("Label5", QAccessible::StaticText, "00", "Секунди годинника гри");
    row("Label1", QAccessible::StatusBar, "", "Рядок стану з кількістю ходів і часом гри");
    row("Label2", QAccessible::StaticText, "", "Підказка, в яких межах число, а після виграшу повідомлення про виграш");
    row("Label6", QAccessible::StaticText, "Гра Тарвіна, вгадай задумане число за якнайменше ходів", "Про гру");
    row("Picture3", QAccessible::Graphic, "Стоси фішок казино", "Ставка у грі, фішки казино до вгаданого числа");
    row("Picture1", QAccessible::Graphic, "Пачки банкнот", "Виграш, пачки банкнот після вгаданого числа");
  }
  void screenReadersHearWhatIsShown() {
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QAccessibleInterface* iface = Accessible(Find(control.toLatin1().constData()));
    QVERIFY(iface && iface->isValid());
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
  }

  // The top level is a frame named by the caption, whose children come in the
  // order a sighted player reads the window, and last the news of the move.
  void theWindowIsReadInReadingOrder() {
    QAccessibleInterface* window = Accessible(form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Гра \"Тарвіна\""));
    const QStringList order{"Label3", "Label4",   "Label5",   "Label2", "Command1", "Command3", "Command5",
                            "Command6", "Command7", "List1",  "Text1",    "Picture3", "Picture1", "Command2",
                            "cmdend", "Label1",   "Label6"};
    QCOMPARE(window->childCount(), order.size() + 1);
    for (int i = 0; i < order.size(); ++i) {
      QAccessibleInterface* child = window->child(i);
      QVERIFY(child);
      QCOMPARE(child->object()->objectName(), order[i]);
      QCOMPARE(window->indexOfChild(child), i);
      QCOMPARE(child->parent(), window);
    }
    QAccessibleInterface* news = window->child(int(order.size()));
    QCOMPARE(news->role(), QAccessible::Notification);
    QCOMPARE(news->parent(), window);
    QCOMPARE(window->indexOfChild(news), order.size());
    QVERIFY(news->state().invisible);
    QCOMPARE(news->text(QAccessible::Name), QString());
    QCOMPARE(window->child(-1), nullptr);
    QCOMPARE(window->child(window->childCount()), nullptr);
  }

  void accessibleStatesFollowTheGame() {
    QVERIFY(ShowActive());
    QVERIFY(Accessible(Find("Command2"))->state().disabled);
    QVERIFY(!Accessible(Find("Command1"))->state().disabled);
    QVERIFY(Accessible(Find("Picture1"))->state().invisible);
    QVERIFY(!Accessible(Find("Picture3"))->state().invisible);
    QVERIFY(Accessible(Find("Command1"))->state().focused);
    Click("Command1");
    QVERIFY(!Accessible(Find("Command2"))->state().disabled);
    QVERIFY(Accessible(Find("Command1"))->state().disabled);
    QCOMPARE(Accessible(Find("Label2"))->text(QAccessible::Name), QStringLiteral("Введи число від 1 до 100"));
    Guess(QStringLiteral("42"));
    QVERIFY(Accessible(Find("Picture3"))->state().invisible);
    QVERIFY(!Accessible(Find("Picture1"))->state().invisible);
    QCOMPARE(Accessible(Find("Label2"))->text(QAccessible::Name), QStringLiteral("Отримай виграш"));
  }

  void historyRowsAreReadAsShown() {
    QVERIFY(ShowActive());
    Click("Command1");
    Guess(QStringLiteral("50"));
    Guess(QStringLiteral("-5"));
    QAccessibleInterface* list = Accessible(Find("List1"));
    QCOMPARE(list->childCount(), 2);
    const QStringList shown{" 50 Багато", "-5 Мало"};
    for (int i = 0; i < 2; ++i) {
      QAccessibleInterface* row = list->child(i);
      QVERIFY(row && row->isValid());
      QCOMPARE(row->role(), QAccessible::ListItem);
      QCOMPARE(row->text(QAccessible::Name), shown[i]);
      QCOMPARE(row->parent(), list);
      QCOMPARE(list->indexOfChild(row), i);
      QVERIFY(!row->state().invisible);
      QCOMPARE(list->childAt(row->rect().center().x(), row->rect().center().y()), row);
    }
    QCOMPARE(list->child(-1), nullptr);
    QCOMPARE(list->child(2), nullptr);
    // A row keeps its interface while its game lasts.
    QCOMPARE(QAccessible::uniqueId(list->child(1)), QAccessible::uniqueId(list->child(1)));
    const QAccessible::Id old = QAccessible::uniqueId(list->child(0));
    Guess(QStringLiteral("42"));
    Click("Command1");  // a new game empties the history
    QCOMPARE(list->childCount(), 0);
    QCOMPARE(QAccessible::accessibleInterface(old), nullptr);  // the old game's rows are gone
    Guess(QStringLiteral("50"));  // and the new game's are read afresh
    QCOMPARE(list->childCount(), 1);
    QVERIFY(list->child(0) && list->child(0)->isValid());
    QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral(" 50 Багато"));
  }

  // What each row tells a reader of itself: selectable and focusable, selected
  // when current, focused while the list has the focus, and out of view when
  // scrolled away, where it has no place on screen.
  void historyRowsTellTheirState() {
    QVERIFY(ShowActive());
    Click("Command1");
    for (int i = 0; i < 20; ++i) Guess(QString::number(100 + i));
    auto* list = Find<HistoryList>("List1");
    QVERIFY(TabTo("List1"));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QAccessibleInterface* rows = Accessible(list);
    const auto state = [rows](int row) { return rows->child(row)->state(); };
    QCOMPARE(list->VisibleRows(), 14);
    for (const int row : {0, 1, 13, 14, 19}) {
      QVERIFY(state(row).selectable);
      QVERIFY(state(row).focusable);
      QCOMPARE(bool(state(row).selected), row == 1);
      QCOMPARE(bool(state(row).focused), row == 1);
      QCOMPARE(bool(state(row).invisible), row >= 14);
      QCOMPARE(bool(state(row).offscreen), row >= 14);
      QCOMPARE(rows->child(row)->rect().isEmpty(), row >= 14);
      QCOMPARE(rows->child(row)->text(QAccessible::Name), QStringLiteral(" %1 Багато").arg(100 + row));
      QCOMPARE(rows->child(row)->text(QAccessible::Description), QString());
    }
    QTest::keyClick(list, Qt::Key_Tab);
    QVERIFY(state(1).selected);
    QVERIFY(!state(1).focused);
  }

  // Each move's news, as a screen reader gets it: the window's notification is
  // shown once, saying what the move changed; a clock tick tells nothing.
  void eachMoveIsToldAsNews_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("step");  // a button, a guess, or "tick"
    QTest::addColumn<QString>("news");  // empty: none told
    const QString status = QStringLiteral("Кількість ходів -%1. Час виконання: -0- хвилин, %2- секунд");
    QTest::newRow("level start") << QStringList{} << "Command1" << "Введи число від 1 до 100";
    QTest::newRow("too many") << QStringList{"Command1"} << "50" << " 50 Багато. " + status.arg(1).arg(0);
    QTest::newRow("too few") << QStringList{"Command1", "tick"} << "10" << " 10 Мало. " + status.arg(1).arg(1);
    QTest::newRow("the same guess again") << QStringList{"Command1", "50"} << "50" << " 50 Багато. " + status.arg(2).arg(0);
    QTest::newRow("the win") << QStringList{"Command1", "50"} << "42"
                             << " 42 Отримай виграш. " + status.arg(2).arg(0) + ". Фішки змінилися на пачки банкнот";
    QTest::newRow("a new game after a win") << QStringList{"Command1", "42"} << "Command3"
                                            << "Введи число від 1 до 1000. Банкноти змінилися на фішки";
    QTest::newRow("a clock tick") << QStringList{"Command1"} << "tick" << "";
  }
  void eachMoveIsToldAsNews() {
    QFETCH(QStringList, before);
    QFETCH(QString, step);
    QFETCH(QString, news);
    QVERIFY(ShowActive());
    const auto take = [this](const QString& what) {
      if (what == "tick") {
        QVERIFY(Tick(1));
      } else if (what.startsWith("Command")) {
        Click(what.toLatin1().constData());
      } else {
        Guess(what);
      }
    };
    // Switched on as a running screen reader would, and events caught before they reach it.
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QTestAccessibility::initialize();
    for (const QString& what : before) take(what);
    ClearAccessibilityEvents();
    take(step);
    QAccessibleInterface* window = Accessible(form.get());
    QAccessibleInterface* told = window->child(window->childCount() - 1);
    int shown = 0;
    for (const QAccessibleEvent* event : QTestAccessibility::events()) {
      shown += event->type() == QAccessible::ObjectShow && event->accessibleInterface() == told;
    }
    ClearAccessibilityEvents();
    QTestAccessibility::cleanup();
    platform->setActive(false);
    QCOMPARE(shown, news.isEmpty() ? 0 : 1);
    if (!news.isEmpty()) QCOMPARE(told->text(QAccessible::Name), news);
    QCOMPARE(told->state().invisible, before.isEmpty() && news.isEmpty());
  }

  // The history's own events: a new row, the row the arrow keys move to, and
  // on a new game every row of the last one gone.
  void historyChangesAreAnnounced() {
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QTestAccessibility::initialize();
    ClearAccessibilityEvents();
    QVERIFY(ShowActive());
    auto* list = Find<HistoryList>("List1");
    Click("Command1");
    Guess(QStringLiteral("50"));
    Guess(QStringLiteral("60"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    Guess(QStringLiteral("42"));
    QAccessibleEvent created(list, QAccessible::ObjectCreated);
    created.setChild(0);
    const bool wasCreated = QTestAccessibility::containsEvent(&created);
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(1);
    const bool followed = QTestAccessibility::containsEvent(&focus);
    QList<QAccessible::Id> rows;
    QAccessibleInterface* accessibleList = Accessible(list);
    for (int i = 0; i < accessibleList->childCount(); ++i) rows << QAccessible::uniqueId(accessibleList->child(i));
    ClearAccessibilityEvents();
    Click("Command1");
    QList<QAccessible::Id> gone;
    for (const QAccessibleEvent* event : QTestAccessibility::events()) {
      if (event->type() == QAccessible::ObjectDestroyed && !event->object()) gone << event->uniqueId();
    }
    QAccessibleEvent reordered(list, QAccessible::ObjectReorder);
    const bool wasReordered = QTestAccessibility::containsEvent(&reordered);
    ClearAccessibilityEvents();
    QTestAccessibility::cleanup();
    platform->setActive(false);
    QVERIFY(wasCreated);
    QVERIFY(followed);
    QCOMPARE(rows.size(), 3);
    std::sort(rows.begin(), rows.end());
    std::sort(gone.begin(), gone.end());
    QCOMPARE(gone, rows);
    QVERIFY(wasReordered);
  }

  void closingTheWindowEndsTheProgram_data() {
    QTest::addColumn<bool>("giveUp");
    QTest::newRow("close box") << false;
    QTest::newRow("give-up button") << true;
  }
  void closingTheWindowEndsTheProgram() {
    QFETCH(bool, giveUp);
    QVERIFY(ShowActive());
    Click("Command1");
    QTimer::singleShot(0, form.get(), [&] {
      if (giveUp) {
        Click("cmdend");
      } else {
        form->close();
      }
    });
    bool ended = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(5000);
    ended = QCoreApplication::exec() == 0;
    QVERIFY(ended);
    // Ending judged nothing on the way.
    QVERIFY(Rows().isEmpty());
    QCOMPARE(Text("Label1"), QString());
  }
};

int main(int argc, char* argv[]) {
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication app(argc, argv);
  UseUkrainianQtTexts();
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_window.moc"
