// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game played through the real widgets, offscreen, with the keyboard and the
// mouse: the idle window, each level button, whole games, the Tab order, what
// does nothing, and the two ways out.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "game/levels.h"
#include "window_driver.h"

// Plays the game through its own widgets and checks what the window shows after each step. Every
// test, and every data row of one, gets a fresh window from init(), and cleanup() drops it by
// resetting `form`, so no game carries over. The tests act through Click, Guess, Tick and key
// events, then read the result back with Text, Rows, Shown and Find. Those that depend on where
// the focus is call ShowActive() first, because Qt reports a focus widget only in an active
// window. Tests that win level 1 outright rely on 42 being its first secret.
class PlayTest : public QObject, private WindowDriver {
  Q_OBJECT

 private slots:
  void init() { OpenWindow(); }
  void cleanup() { form.reset(); }

  void windowOpensIdle() {
    QVERIFY(!Find("playButton")->isEnabled());
    for (const char* name : kLevelButtons) QVERIFY2(Find(name)->isEnabled(), name);
    QVERIFY(!Find<QTimer>("clockTimer")->isActive());
    QCOMPARE(Find<QTimer>("clockTimer")->interval(), 1000);
    QVERIFY(Shown("chipsPicture"));
    QVERIFY(!Shown("banknotesPicture"));
    QVERIFY(Rows().isEmpty());
    QCOMPARE(Find<QLineEdit>("entry")->text(), QString());
    QCOMPARE(Text("statusLine"), QString());
    QCOMPARE(Text("prompt"), QString());
    QCOMPARE(Text("clockMinutes"), QStringLiteral("00"));
    QCOMPARE(Text("clockColon"), QStringLiteral(":"));
    QCOMPARE(Text("clockSeconds"), QStringLiteral("00"));
    QVERIFY(!Text("credits").isEmpty());
    // The two spaces before «до» belong to the expected caption, so tidying them here makes the
    // test fail.
    QCOMPARE(Find<QPushButton>("level2Button")->text(), QStringLiteral("Рівень 2 Від 1  до 1000"));
    QCOMPARE(Find<QPushButton>("giveUpButton")->text(), QStringLiteral("Здаюсь"));
    QCOMPARE(Find<QPushButton>("playButton")->text(), QStringLiteral("Грати"));
  }

  void eachLevelButtonStartsItsLevel_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("1") << "level1Button" << "Введи число від 1 до 100";
    QTest::newRow("2") << "level2Button" << "Введи число від 1 до 1000";
    QTest::newRow("3") << "level3Button" << "Введи число від 1 до 10000";
    QTest::newRow("4") << "level4Button" << "Введи число від 1 до 100000";
    QTest::newRow("5") << "level5Button" << "Введи число від 1 до 1000000";
  }
  void eachLevelButtonStartsItsLevel() {
    QFETCH(QString, button);
    QFETCH(QString, prompt);
    // The temporary made by toLatin1() lives until the end of this statement, so the pointer stays
    // valid for the whole call.
    Click(button.toLatin1().constData());
    QCOMPARE(Text("prompt"), prompt);
    QVERIFY(Find("playButton")->isEnabled());
    for (const char* name : kLevelButtons) QVERIFY2(!Find(name)->isEnabled(), name);
    QVERIFY(Find<QTimer>("clockTimer")->isActive());
    QVERIFY(Shown("chipsPicture"));
    QVERIFY(!Shown("banknotesPicture"));
  }

  void aWholeGameWithTheMouse() {
    QVERIFY(ShowActive());
    Click("level1Button");
    Guess(QStringLiteral("50"));
    Guess(QStringLiteral("10"));
    QVERIFY(Tick(17));
    QCOMPARE(Text("clockMinutes"), QStringLiteral("00"));
    QCOMPARE(Text("clockSeconds"), QStringLiteral("17"));
    QVERIFY(Find("clockColon")->isHidden());
    Guess(QStringLiteral("42"));

    QCOMPARE(Rows(), (QStringList{" 50 Багато", " 10 Мало", " 42 Отримай виграш"}));
    // Three guesses give «-3», and 17 ticks give no minutes and 17 seconds. The uneven hyphens are
    // part of the expected text.
    QCOMPARE(Text("statusLine"), QStringLiteral("Кількість ходів -3. Час виконання: -0- хвилин, 17- секунд"));
    QCOMPARE(Text("prompt"), QStringLiteral("Отримай виграш"));
    QVERIFY(!Find("playButton")->isEnabled());
    for (const char* name : kLevelButtons) QVERIFY2(Find(name)->isEnabled(), name);
    QVERIFY(!Find<QTimer>("clockTimer")->isActive());
    QVERIFY(!Shown("chipsPicture"));
    QVERIFY(Shown("banknotesPicture"));
    QCOMPARE(Find<QLineEdit>("entry")->text(), QString());
    // The win has just disabled Play, yet the focus must be in the entry, ready for the keyboard.
    QCOMPARE(QApplication::focusWidget(), Find("entry"));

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
    // The earlier win leaves one row in the history and the level buttons unlocked, so the check
    // for empty rows below also proves that a new game clears the old one.
    if (afterAWin) {
      QVERIFY2(StartLevel1(), "Play is not enabled after a level start");
      Guess(QStringLiteral("42"));
      QCOMPARE(Rows(), QStringList{" 42 Отримай виграш"});
    }
    const char* button = kLevelButtons[level - 1];
    // Done before the recorder is connected, so the controls passed on the way to the button do
    // not count as focus changes.
    if (bySpace) QVERIFY(TabTo(button));

    QStringList focused;  // every control that takes the focus from here on
    // Recorded only while this row runs, however it ends.
    const QObject recording;
    // `recording` is the connection's context object: a failed check returns early, and its
    // destruction then disconnects the lambda. It is declared after `focused` and so destroyed
    // first, which keeps the lambda from writing to a dead list. `now` is null when no widget has
    // the focus.
    connect(qApp, &QApplication::focusChanged, &recording, [&focused](QWidget*, QWidget* now) {
      if (now) focused << now->objectName();
    });
    if (bySpace) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    } else {
      Click(button);
    }
    QVERIFY(Rows().isEmpty());
    QCOMPARE(Focused(), QStringLiteral("entry"));
    QVERIFY2(Find("playButton")->isEnabled(), "Play is not enabled after a level start");

    const int bound = int(game::kLevels[level - 1].bound);
    int low = 1, high = bound, moves = 0;
    // A win disables Play, which ends the loop. Halving 1 to 1000000 needs at most 20 moves, as 2
    // to the 20th is 1048576, so the cap of 25 is reached only if the verdicts mislead the search,
    // and the check on the last row then fails.
    while (Find("playButton")->isEnabled() && moves < 25) {
      QCOMPARE(Focused(), QStringLiteral("entry"));
      // With the secret 42 at level 1 the guesses run 50, 25, 37, 43, 40, 41, 42: 50 is too high,
      // so `high` becomes 49, then 25 is too low, so `low` becomes 26. The entry must not keep the
      // previous number, or the digits would run together.
      QTest::keyClicks(QApplication::focusWidget(), QString::number((low + high) / 2));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(Focused(), QStringLiteral("playButton"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      ++moves;
      const QString row = Rows().last();
      if (row.endsWith(QStringLiteral(" Багато"))) high = (low + high) / 2 - 1;
      if (row.endsWith(QStringLiteral(" Мало"))) low = (low + high) / 2 + 1;
    }
    QVERIFY2(Rows().last().endsWith(QStringLiteral(" Отримай виграш")), qPrintable(Rows().join(", ")));
    QCOMPARE(Rows().size(), moves);
    QCOMPARE(Focused(), QStringLiteral("entry"));
    QVERIFY2(!focused.contains(QStringLiteral("giveUpButton")), qPrintable(focused.join(", ")));
    // The level button is allowed because a click may focus it before the game moves the focus to
    // the entry.
    QVERIFY2(std::all_of(focused.begin(), focused.end(),
                         [&](const QString& name) { return name == "entry" || name == "playButton" || name == button; }),
             qPrintable(focused.join(", ")));
  }

  void disabledPlayDoesNothing() {
    // Qt does not deliver mouse clicks to a disabled button, so this must leave no trace.
    Click("playButton");
    QVERIFY(Rows().isEmpty());
    QCOMPARE(Text("statusLine"), QString());
  }

  void enterInTheEntryDoesNotPlay() {
    QVERIFY(ShowActive());
    Click("level1Button");
    QTest::keyClicks(Find("entry"), QStringLiteral("42"));
    // Qt has separate codes for the main Return key and the keypad's Enter, so both are tried.
    QTest::keyClick(Find("entry"), Qt::Key_Return);
    QTest::keyClick(Find("entry"), Qt::Key_Enter);
    QVERIFY(Rows().isEmpty());
    QCOMPARE(Find<QLineEdit>("entry")->text(), QStringLiteral("42"));
  }

  void typingBeforeAGameChangesNothingElse() {
    QTest::keyClicks(Find("entry"), QStringLiteral("123"));
    QCOMPARE(Find<QLineEdit>("entry")->text(), QStringLiteral("123"));
    QVERIFY(Rows().isEmpty());
    QVERIFY(!Find("playButton")->isEnabled());
  }

  void tabOrderSkipsDisabledAndHiddenControls_data() {
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QStringList>("order");
    // Each list ends with its first control again, which shows that Tab wraps round. Idle leaves
    // out the disabled Play and the hidden banknotes; during a game the level buttons drop out and
    // Play comes in.
    QTest::newRow("idle") << false
                          << QStringList{"level1Button", "entry",    "level2Button", "giveUpButton",   "history", "level3Button",
                                         "level4Button", "level5Button", "chipsPicture", "level1Button"};
    QTest::newRow("playing") << true << QStringList{"entry", "playButton", "giveUpButton", "history", "chipsPicture", "entry"};
  }
  void tabOrderSkipsDisabledAndHiddenControls() {
    QFETCH(bool, playing);
    QFETCH(QStringList, order);
    QVERIFY(ShowActive());
    if (playing) Click("level1Button");
    Find(order.first())->setFocus();
    QStringList visited{Focused()};
    // One press fewer than there are names: nine for the ten idle ones. If the focus is lost the
    // loop stops, and the shorter list fails the comparison.
    for (qsizetype i = 1; i < order.size() && QApplication::focusWidget(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << Focused();
    }
    QCOMPARE(visited, order);
  }

  void closingTheWindowEndsTheProgram_data() {
    QTest::addColumn<bool>("giveUp");
    QTest::newRow("close box") << false;
    QTest::newRow("give-up button") << true;
  }
  void closingTheWindowEndsTheProgram() {
    QFETCH(bool, giveUp);
    QVERIFY(ShowActive());
    Click("level1Button");
    // A zero timer fires only once the event loop runs, so the window closes inside exec() below;
    // quitting before exec() would have no effect on it.
    QTimer::singleShot(0, form.get(), [&] {
      if (giveUp) {
        Click("giveUpButton");
      } else {
        form->close();
      }
    });
    bool ended = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If neither way out ends the loop within five seconds, exit code 1 makes `ended` false
    // instead of leaving the test hanging.
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(5000);
    ended = QCoreApplication::exec() == 0;
    QVERIFY(ended);
    // Ending judged nothing on the way.
    QVERIFY(Rows().isEmpty());
    QCOMPARE(Text("statusLine"), QString());
  }
};

TARVINA_WINDOW_TEST_MAIN(PlayTest)
#include "tst_play.moc"
