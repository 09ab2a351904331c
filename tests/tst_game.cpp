// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>

#include "fake_view.h"
#include "printing.h"
#include "game/game.h"
#include "game/levels.h"

using Calls = std::vector<std::string>;
Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::string)

class GameTest : public QObject {
  Q_OBJECT

  game::GameState state;
  FakeView view;

  // Starts level 1 with the given secret, then forgets the calls.
  void StartWithSecret(double secret, int level = 1) {
    FixedRandom random(DrawFor(secret, game::kLevels[level - 1].bound), &view.calls);
    game::StartLevel(state, view, random, level);
    view.calls.clear();
  }
  void Guess(const std::u16string& text) {
    view.text1 = text;
    game::JudgeGuess(state, view);
  }
  void Tick(int times) {
    for (int i = 0; i < times; ++i) game::TickClock(state, view);
  }

 private slots:
  void init() {
    state = {};
    view = {};
  }

  void startLevelShowsThePlayingCondition() {
    FixedRandom random(0.0, &view.calls);
    game::StartLevel(state, view, random, 1);
    const Calls expected{
        "Random.Seed",            "Random.Draw",
        "Command2.Enabled=true",  "Label2.Caption=Введи число від 1 до 100",
        "List1.Clear",            "Command1.Enabled=false",
        "Command3.Enabled=false", "Command5.Enabled=false",
        "Command6.Enabled=false", "Command7.Enabled=false",
        "Picture1.Visible=false", "Picture3.Visible=true",
        "Timer1.Enabled=true",
    };
    QCOMPARE(view.calls, expected);
    QCOMPARE(state.promptText, std::string("Введи число від 1 до 100"));
  }

  void levelsDrawFromOneToTheirBound_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("secret");
    QTest::addColumn<std::string>("prompt");
    const double belowOne = std::nextafter(1.0, 0.0);
    const char* const prompts[] = {"Введи число від 1 до 100", "Введи число від 1 до 1000",
                                   "Введи число від 1 до 10000", "Введи число від 1 до 100000",
                                   "Введи число від 1 до 1000000"};
    const double bounds[] = {100, 1000, 10000, 100000, 1000000};
    for (int level = 1; level <= 5; ++level) {
      const double bound = bounds[level - 1];
      QTest::addRow("level %d lowest", level) << level << 0.0 << 1.0 << std::string(prompts[level - 1]);
      QTest::addRow("level %d highest", level) << level << belowOne << bound << std::string(prompts[level - 1]);
      QTest::addRow("level %d middle", level) << level << 0.5 << bound / 2 + 1 << std::string(prompts[level - 1]);
    }
  }
  void levelsDrawFromOneToTheirBound() {
    QFETCH(int, level);
    QFETCH(double, r);
    QFETCH(double, secret);
    QFETCH(std::string, prompt);
    FixedRandom random(r);
    game::StartLevel(state, view, random, level);
    QCOMPARE(Exactly{state.secretNumber}, Exactly{secret});
    QCOMPARE(view.label2, prompt);
  }

  void everySecretOfLevelOneOccurs() {
    runtime::ClockRandom random;
    std::set<double> seen;
    for (int i = 0; i < 20000; ++i) {
      game::StartLevel(state, view, random, 1);
      seen.insert(state.secretNumber);
    }
    QCOMPARE(seen.size(), std::size_t{100});
    QCOMPARE(Exactly{*seen.begin()}, Exactly{1.0});
    QCOMPARE(Exactly{*seen.rbegin()}, Exactly{100.0});
  }

  // Each reseed comes after the clock has moved on from the one before, however
  // coarse the clock: a seed of whole seconds (or none) gives the same draws.
  void reseedingWithinASecondGivesNewSequences() {
    runtime::ClockRandom random;
    std::set<double> firstDraws;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < 10; ++i) {
      random.Seed();
      const auto seeded = std::chrono::high_resolution_clock::now();
      firstDraws.insert(random.Draw());
      while (std::chrono::high_resolution_clock::now() == seeded) {
        QVERIFY2(std::chrono::steady_clock::now() < deadline, "the clock stood still for ten seconds");
        std::this_thread::yield();
      }
    }
    QCOMPARE(firstDraws.size(), std::size_t{10});
  }

  void startLeavesTheOldGameOnScreenUntilTheClockAndGuessMove() {
    StartWithSecret(7);
    Tick(135);
    Guess(u"7");
    QCOMPARE(view.label3, std::string("02"));
    QCOMPARE(view.label5, std::string("15"));
    const std::string oldStatus = view.label1;
    const bool colon = view.label4Visible;
    view.text1 = u"typed";

    StartWithSecret(9);
    QCOMPARE(view.label1, oldStatus);
    QCOMPARE(view.label3, std::string("02"));
    QCOMPARE(view.label5, std::string("15"));
    QCOMPARE(view.label4Visible, colon);
    QCOMPARE(view.text1, std::u16string(u"typed"));
    QVERIFY(view.rows.empty());
    QCOMPARE(Exactly{state.moveCount}, Exactly{0.0});
    QCOMPARE(state.verdictText, std::string(" Отримай виграш"));
    QCOMPARE(Exactly{state.guessValue}, Exactly{7.0});

    Tick(1);
    QCOMPARE(view.label3, std::string("00"));
    QCOMPARE(view.label5, std::string("01"));
  }

  void guessIsJudgedAndShown_data() {
    QTest::addColumn<std::u16string>("entry");
    QTest::addColumn<std::string>("row");
    // The secret is 42 throughout.
    QTest::newRow("empty") << std::u16string() << std::string(" 0 Мало");
    QTest::newRow("letters") << std::u16string(u"abc") << std::string(" 0 Мало");
    QTest::newRow("digits then letters") << std::u16string(u"12abc") << std::string(" 12 Мало");
    QTest::newRow("negative") << std::u16string(u"-5") << std::string("-5 Мало");
    QTest::newRow("above") << std::u16string(u"50") << std::string(" 50 Багато");
    QTest::newRow("fraction above") << std::u16string(u"42.5") << std::string(" 42.5 Багато");
    QTest::newRow("leading blank") << std::u16string(u" 7") << std::string(" 7 Мало");
    QTest::newRow("too large") << std::u16string(u"1e400") << std::string(" 1.7976931348623157e+308 Багато");
    QTest::newRow("too large negative") << std::u16string(u"-1e400")
                                        << std::string("-1.7976931348623157e+308 Мало");
    QTest::newRow("equal") << std::u16string(u"42") << std::string(" 42 Отримай виграш");
    QTest::newRow("equal as fraction") << std::u16string(u"42.0") << std::string(" 42 Отримай виграш");
  }
  void guessIsJudgedAndShown() {
    QFETCH(std::u16string, entry);
    QFETCH(std::string, row);
    StartWithSecret(42);
    Guess(entry);
    QCOMPARE(view.rows, Calls{row});
    QCOMPARE(view.text1, std::u16string());
    QCOMPARE(view.calls.back(), std::string("Text1.SetFocus"));
    QCOMPARE(Exactly{state.moveCount}, Exactly{1.0});
  }

  void statusLineCountsMovesAndTime_data() {
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<std::string>("status");
    QTest::newRow("3, 0, 17") << 3 << 17 << std::string("Кількість ходів -3. Час виконання: -0- хвилин, 17- секунд");
    QTest::newRow("no leading zeros") << 1 << 65 << std::string("Кількість ходів -1. Час виконання: -1- хвилин, 5- секунд");
    QTest::newRow("a minute") << 2 << 60 << std::string("Кількість ходів -2. Час виконання: -1- хвилин, 0- секунд");
  }
  void statusLineCountsMovesAndTime() {
    QFETCH(int, moves);
    QFETCH(int, ticks);
    QFETCH(std::string, status);
    StartWithSecret(42);
    Tick(ticks);
    for (int i = 0; i < moves; ++i) Guess(u"1");
    QCOMPARE(view.label1, status);
  }

  void aRightGuessEndsTheGame() {
    StartWithSecret(42);
    Guess(u"42");
    const Calls expected{
        "Text1.Text?",
        "Command2.Enabled=false",
        "Command1.Enabled=true",
        "Command3.Enabled=true",
        "Command5.Enabled=true",
        "Command6.Enabled=true",
        "Command7.Enabled=true",
        "Timer1.Enabled=false",
        "Picture3.Visible=false",
        "Picture1.Visible=true",
        "Label2.Caption=Отримай виграш",
        "List1.AddItem= 42 Отримай виграш",
        "Label1.Caption=Кількість ходів -1. Час виконання: -0- хвилин, 0- секунд",
        "Text1.Text=",
        "Text1.SetFocus",
    };
    QCOMPARE(view.calls, expected);
  }

  void aWrongGuessKeepsPlaying() {
    StartWithSecret(42);
    Guess(u"41");
    const Calls expected{
        "Text1.Text?",
        "List1.AddItem= 41 Мало",
        "Label1.Caption=Кількість ходів -1. Час виконання: -0- хвилин, 0- секунд",
        "Text1.Text=",
        "Text1.SetFocus",
    };
    QCOMPARE(view.calls, expected);
  }

  void aWinInTheFirstSecondLeavesTheClockAlone() {
    StartWithSecret(42);
    Guess(u"42");
    QCOMPARE(view.label3, std::string("00"));
    QCOMPARE(view.label5, std::string("00"));
  }

  void clockCountsTicks_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<std::string>("minutes");
    QTest::addColumn<std::string>("seconds");
    QTest::addColumn<bool>("colon");
    QTest::newRow("one") << 1 << std::string("00") << std::string("01") << false;
    QTest::newRow("59") << 59 << std::string("00") << std::string("59") << false;
    QTest::newRow("60") << 60 << std::string("01") << std::string("00") << true;
    QTest::newRow("61") << 61 << std::string("01") << std::string("01") << false;
    QTest::newRow("3599") << 3599 << std::string("59") << std::string("59") << false;
    QTest::newRow("an hour wraps") << 3600 << std::string("00") << std::string("00") << true;
    QTest::newRow("past the hour") << 3661 << std::string("01") << std::string("01") << false;
  }
  void clockCountsTicks() {
    QFETCH(int, ticks);
    QFETCH(std::string, minutes);
    QFETCH(std::string, seconds);
    QFETCH(bool, colon);
    StartWithSecret(42);
    Tick(ticks);
    QCOMPARE(view.label3, minutes);
    QCOMPARE(view.label5, seconds);
    QCOMPARE(view.label4Visible, colon);
    QVERIFY(state.clockSeconds < 60 && state.clockMinutes < 60);
  }

  void colonBlinksAcrossGames() {
    StartWithSecret(42);
    Tick(3);
    Guess(u"42");
    QVERIFY(!view.label4Visible);  // three ticks since the program started
    StartWithSecret(42);
    Tick(2);
    QVERIFY(!view.label4Visible);  // five
    Tick(1);
    QVERIFY(view.label4Visible);
  }
};

QTEST_APPLESS_MAIN(GameTest)
#include "tst_game.moc"
