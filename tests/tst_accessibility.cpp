// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader is given, offscreen, through Qt's accessibility
// interfaces: every control's role, name and description, the window's children
// in reading order, the states as a game goes on, the history's rows, and the
// events a listening reader gets: each move's news and the history's changes.
#include <QAccessible>
#include <QApplication>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>
#include <qtestaccessible.h>

#include "window_driver.h"

namespace {

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// Windows' UI Automation has a help text beside the description, which the
// game fills too, and its Qt bridge raises a notification for a value change
// with a text, which the news sends there after its show event.
#ifdef Q_OS_WIN
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// QTestAccessibility keeps copies of the events it caught and forgets them
// without freeing them.
void ClearAccessibilityEvents() {
  qDeleteAll(QTestAccessibility::events());
  QTestAccessibility::clearEvents();
}

// Accessibility switched on as a running screen reader would, and its events
// caught before they reach it, while this lives, however the test ends.
class Listening {
 public:
  Listening() : platform_(QGuiApplicationPrivate::platformIntegration()->accessibility()) {
    if (!platform_) return;
    platform_->setActive(true);
    QTestAccessibility::initialize();
    ClearAccessibilityEvents();
  }
  ~Listening() {
    if (!platform_) return;
    ClearAccessibilityEvents();
    QTestAccessibility::cleanup();
    platform_->setActive(false);
  }
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;
  bool On() const { return platform_; }

 private:
  QPlatformAccessibility* platform_;
};

}  // namespace

class AccessibilityTest : public QObject, private WindowDriver {
  Q_OBJECT

 private slots:
  void init() { OpenWindow(); }
  void cleanup() { form.reset(); }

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
    row("level1Button", QAccessible::Button, "Рівень1 Від 1 до 100", "Почати гру з числом від 1 до 100");
    row("level2Button", QAccessible::Button, "Рівень 2 Від 1  до 1000", "Почати гру з числом від 1 до 1000");
    row("level3Button", QAccessible::Button, "Рівень 3 Від 1 до 10000", "Почати гру з числом від 1 до 10000");
    row("level4Button", QAccessible::Button, "Рівень 4 Від 1 до 100000", "Почати гру з числом від 1 до 100000");
    row("level5Button", QAccessible::Button, "Рівень 5 Від 1 до 1000000", "Почати гру з числом від 1 до 1000000");
    row("playButton", QAccessible::Button, "Грати", "Перевірити число з поля введення");
    row("giveUpButton", QAccessible::Button, "Здаюсь", "Здатися і закрити гру");
    row("entry", QAccessible::EditableText, "Ваше число", "Поле, куди вводять число");
    row("history", QAccessible::List, "Історія ходів", "Ваші числа і відповіді гри, по рядку на хід");
    row("clockMinutes", QAccessible::StaticText, "00", "Хвилини годинника гри");
    row("clockColon", QAccessible::StaticText, ":", "Роздільник хвилин і секунд");
    row("clockSeconds", QAccessible::StaticText, "00", "Секунди годинника гри");
    row("statusLine", QAccessible::StatusBar, "", "Рядок стану з кількістю ходів і часом гри");
    row("prompt", QAccessible::StaticText, "", "Підказка, в яких межах число, а після виграшу повідомлення про виграш");
    row("credits", QAccessible::StaticText, "Гра Тарвіна, вгадай задумане число за якнайменше ходів", "Про гру");
    row("chipsPicture", QAccessible::Graphic, "Стоси фішок казино", "Ставка у грі, фішки казино до вгаданого числа");
    row("banknotesPicture", QAccessible::Graphic, "Пачки банкнот", "Виграш, пачки банкнот після вгаданого числа");
  }
  void screenReadersHearWhatIsShown() {
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QAccessibleInterface* iface = Accessible(Find(control));
    QVERIFY(iface && iface->isValid());
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QCOMPARE(iface->text(QAccessible::Help), kWindows ? description : QString());
  }

  // The top level is a frame named by the caption, whose children come in the
  // order a sighted player reads the window, and last the news of the move.
  void theWindowIsReadInReadingOrder() {
    QAccessibleInterface* window = Accessible(form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Гра \"Тарвіна\""));
    const QStringList order{"clockMinutes", "clockColon",   "clockSeconds",   "prompt", "level1Button", "level2Button", "level3Button",
                            "level4Button", "level5Button", "history",  "entry",    "chipsPicture", "banknotesPicture", "playButton",
                            "giveUpButton", "statusLine",   "credits"};
    QCOMPARE(window->childCount(), order.size() + 1);
    for (int i = 0; i < order.size(); ++i) {
      QAccessibleInterface* child = window->child(i);
      QVERIFY(child);
      QCOMPARE(child->object()->objectName(), order[i]);
      QCOMPARE(window->indexOfChild(child), i);
      QCOMPARE(child->parent(), window);
    }
    QAccessibleInterface* news = window->child(int(order.size()));
    QVERIFY(news->isValid());  // a reader passes over an interface that is not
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
    QVERIFY(Accessible(Find("playButton"))->state().disabled);
    QVERIFY(!Accessible(Find("level1Button"))->state().disabled);
    QVERIFY(Accessible(Find("banknotesPicture"))->state().invisible);
    QVERIFY(!Accessible(Find("chipsPicture"))->state().invisible);
    QVERIFY(Accessible(Find("level1Button"))->state().focused);
    Click("level1Button");
    QVERIFY(!Accessible(Find("playButton"))->state().disabled);
    QVERIFY(Accessible(Find("level1Button"))->state().disabled);
    QCOMPARE(Accessible(Find("prompt"))->text(QAccessible::Name), QStringLiteral("Введи число від 1 до 100"));
    Guess(QStringLiteral("42"));
    QVERIFY(Accessible(Find("chipsPicture"))->state().invisible);
    QVERIFY(!Accessible(Find("banknotesPicture"))->state().invisible);
    QCOMPARE(Accessible(Find("prompt"))->text(QAccessible::Name), QStringLiteral("Отримай виграш"));
  }

  void historyRowsAreReadAsShown() {
    QVERIFY(ShowActive());
    Click("level1Button");
    Guess(QStringLiteral("50"));
    Guess(QStringLiteral("-5"));
    QAccessibleInterface* list = Accessible(Find("history"));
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
    Click("level1Button");  // a new game empties the history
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
    Click("level1Button");
    for (int i = 0; i < 20; ++i) Guess(QString::number(100 + i));
    auto* list = Find<HistoryList>("history");
    QVERIFY(TabTo("history"));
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

  // A reader selects a row as a click does, one out of view too, which is
  // scrolled into view (the browser's page does this for a touch reader).
  void aReaderSelectsARow() {
    QVERIFY(ShowActive());
    Click("level1Button");
    for (int i = 0; i < 20; ++i) Guess(QString::number(100 + i));
    auto* list = Find<HistoryList>("history");
    QAccessibleInterface* rows = Accessible(list);
    for (const int row : {3, 19, 0}) {
      QAccessibleActionInterface* actions = rows->child(row)->actionInterface();
      QVERIFY(actions);
      QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::setFocusAction()});
      actions->doAction(QAccessibleActionInterface::setFocusAction());
      QCOMPARE(list->CurrentRow(), row);
      QVERIFY(list->hasFocus());
      QVERIFY(rows->child(row)->state().selected);
      QVERIFY(rows->child(row)->state().focused);
      QVERIFY(!rows->child(row)->rect().isEmpty());
    }
  }

  // Each move's news, as a screen reader gets it: the window's notification is
  // shown once, saying what the move changed, the news before it hidden first
  // (a reader speaks a notification as it comes into view, so the same words
  // twice are told twice) and its new name told before it shows; a clock tick
  // tells nothing.
  void eachMoveIsToldAsNews_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("step");  // a button, a guess, or "tick"
    QTest::addColumn<QString>("news");  // empty: none told
    const QString status = QStringLiteral("Кількість ходів -%1. Час виконання: -0- хвилин, %2- секунд");
    QTest::newRow("level start") << QStringList{} << "level1Button" << "Введи число від 1 до 100";
    QTest::newRow("too many") << QStringList{"level1Button"} << "50" << " 50 Багато. " + status.arg(1).arg(0);
    QTest::newRow("too few") << QStringList{"level1Button", "tick"} << "10" << " 10 Мало. " + status.arg(1).arg(1);
    QTest::newRow("the same guess again") << QStringList{"level1Button", "50"} << "50" << " 50 Багато. " + status.arg(2).arg(0);
    QTest::newRow("the win") << QStringList{"level1Button", "50"} << "42"
                             << " 42 Отримай виграш. " + status.arg(2).arg(0) + ". Фішки змінилися на пачки банкнот";
    QTest::newRow("a new game after a win") << QStringList{"level1Button", "42"} << "level2Button"
                                            << "Введи число від 1 до 1000. Банкноти змінилися на фішки";
    QTest::newRow("a clock tick") << QStringList{"level1Button"} << "tick" << "";
  }
  void eachMoveIsToldAsNews() {
    QFETCH(QStringList, before);
    QFETCH(QString, step);
    QFETCH(QString, news);
    QVERIFY(ShowActive());
    const auto take = [this](const QString& what) {
      if (what == "tick") {
        QVERIFY(Tick(1));
      } else if (what.endsWith("Button")) {
        Click(what.toLatin1().constData());
      } else {
        Guess(what);
      }
    };
    const Listening reader;
    QVERIFY(reader.On());
    for (const QString& what : before) take(what);
    ClearAccessibilityEvents();
    take(step);
    QAccessibleInterface* window = Accessible(form.get());
    QAccessibleInterface* told = window->child(window->childCount() - 1);
    QStringList changes;
    for (const QAccessibleEvent* event : QTestAccessibility::events()) {
      if (event->accessibleInterface() != told) continue;
      if (event->type() == QAccessible::ObjectShow) changes << "shown";
      if (event->type() == QAccessible::ObjectHide) changes << "hidden";
      if (event->type() == QAccessible::NameChanged) changes << "renamed";
      if (event->type() == QAccessible::ValueChanged) {
        changes << "valued " + static_cast<const QAccessibleValueChangeEvent*>(event)->value().toString();
      }
    }
    // Every step before this one told something. The new words are named
    // before they show: a reader that keeps names would say the old ones.
    QStringList expected = news.isEmpty()       ? QStringList{}
                           : before.isEmpty() ? QStringList{"renamed", "shown"}
                                              : QStringList{"hidden", "renamed", "shown"};
    if (kWindows && !news.isEmpty()) expected << "valued " + news;
    QCOMPARE(changes, expected);
    if (!news.isEmpty()) QCOMPARE(told->text(QAccessible::Name), news);
    QCOMPARE(told->state().invisible, before.isEmpty() && news.isEmpty());
  }

  // The history's own events: a new row, the row the arrow keys move to, and
  // on a new game every row of the last one gone.
  void historyChangesAreAnnounced() {
    const Listening reader;
    QVERIFY(reader.On());
    QVERIFY(ShowActive());
    auto* list = Find<HistoryList>("history");
    Click("level1Button");
    Guess(QStringLiteral("50"));
    Guess(QStringLiteral("60"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    Guess(QStringLiteral("42"));
    QAccessibleEvent created(list, QAccessible::ObjectCreated);
    created.setChild(0);
    QVERIFY(QTestAccessibility::containsEvent(&created));
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(1);
    QVERIFY(QTestAccessibility::containsEvent(&focus));
    QList<QAccessible::Id> rows;
    QAccessibleInterface* accessibleList = Accessible(list);
    for (int i = 0; i < accessibleList->childCount(); ++i) rows << QAccessible::uniqueId(accessibleList->child(i));
    ClearAccessibilityEvents();
    Click("level1Button");
    QList<QAccessible::Id> gone;
    for (const QAccessibleEvent* event : QTestAccessibility::events()) {
      if (event->type() == QAccessible::ObjectDestroyed && !event->object()) gone << event->uniqueId();
    }
    QAccessibleEvent reordered(list, QAccessible::ObjectReorder);
    QVERIFY(QTestAccessibility::containsEvent(&reordered));
    QCOMPARE(rows.size(), 3);
    std::sort(rows.begin(), rows.end());
    std::sort(gone.begin(), gone.end());
    QCOMPARE(gone, rows);
  }
};

TARVINA_WINDOW_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
