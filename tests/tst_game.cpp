// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules, through a fake view: what each control shows after a level start,
// a guess, a win and a clock tick, and the game's values.
#include <QtTest>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>

#include "fake_view.h"
#include "printing.h"
#include "game/game.h"
#include "game/levels.h"

using Texts = std::vector<std::string>;
Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::string)

namespace {

// The controls that tell which condition the game is in, in words.
std::string Condition(const FakeView& view) {
  using game::Button;
  std::string levels;
  for (const Button button :
       {Button::Level1, Button::Level2, Button::Level3, Button::Level4, Button::Level5}) {
    levels += view.Enabled(button) ? " on" : " off";
  }
  return "levels" + levels + ", Play " + (view.Enabled(Button::Play) ? "on" : "off") + ", clock " +
         (view.clockRunning ? "ticking" : "stopped") + (view.chipsShown ? ", chips" : "") +
         (view.banknotesShown ? ", banknotes" : "");
}
const std::string kPlaying = "levels off off off off off, Play on, clock ticking, chips";
const std::string kWon = "levels on on on on on, Play off, clock stopped, banknotes";

std::string Status(int moves, int minutes, int seconds) {
  return "Кількість ходів -" + std::to_string(moves) + ". Час виконання: -" + std::to_string(minutes) +
         "- хвилин, " + std::to_string(seconds) + "- секунд";
}

}  // namespace

class GameTest : public QObject {
  Q_OBJECT

  game::GameState state;
  FakeView view;

  void StartWithSecret(double secret, int level = 1) {
    FixedRandom random(DrawFor(secret, game::kLevels[level - 1].bound));
    game::StartLevel(state, view, random, level);
  }
  // Typed, and Play pressed, which takes the focus.
  void Guess(const std::u16string& text) {
    view.entry = text;
    view.focus = "playButton";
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

  // A level start from the idle window and after a won game: the playing
  // condition, an empty history, the level's prompt; the status line, the clock,
  // the colon, the entry and the focus left as they were, until the first tick
  // and the first guess of the new game, which count from naught.
  void levelStartShowsThePlayingCondition_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("afterAWin");
    for (int level = 1; level <= 5; ++level) {
      QTest::addRow("level %d, idle", level) << level << false;
      QTest::addRow("level %d, after a win", level) << level << true;
    }
  }
  void levelStartShowsThePlayingCondition() {
    QFETCH(int, level);
    QFETCH(bool, afterAWin);
    if (afterAWin) {
      StartWithSecret(7, 2);
      Tick(135);
      Guess(u"50");
      Guess(u"7");
      QCOMPARE(Condition(view), kWon);
      view.entry = u"typed";
    }
    const char* const button[] = {"level1Button", "level2Button", "level3Button", "level4Button", "level5Button"};
    view.focus = button[level - 1];
    const FakeView before = view;

    StartWithSecret(9, level);
    QCOMPARE(Condition(view), kPlaying);
    QCOMPARE(view.prompt, std::string(game::kLevels[level - 1].prompt));
    QVERIFY(view.history.empty());

    QCOMPARE(view.statusLine, before.statusLine);
    QCOMPARE(view.clockMinutes, before.clockMinutes);
    QCOMPARE(view.clockSeconds, before.clockSeconds);
    QCOMPARE(view.clockColonShown, before.clockColonShown);
    QCOMPARE(view.entry, before.entry);
    QCOMPARE(view.focus, before.focus);

    // The new game's time and moves count from naught.
    Tick(1);
    QCOMPARE(view.clockMinutes, std::string("00"));
    QCOMPARE(view.clockSeconds, std::string("01"));
    Guess(u"1");
    QCOMPARE(view.statusLine, Status(1, 0, 1));
    QCOMPARE(view.history, Texts{" 1 Мало"});
  }

  // Seeded after the draw, the first game of every run would have the same secret.
  void theSecretIsDrawnAfterSeeding() {
    FixedRandom random(0.5);
    game::StartLevel(state, view, random, 1);
    QCOMPARE(random.calls, (Texts{"Seed", "Draw"}));
  }

  void levelsDrawFromOneToTheirBound_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("secret");
    const double belowOne = std::nextafter(1.0, 0.0);
    const double bounds[] = {100, 1000, 10000, 100000, 1000000};
    for (int level = 1; level <= 5; ++level) {
      const double bound = bounds[level - 1];
      QTest::addRow("level %d lowest", level) << level << 0.0 << 1.0;
      QTest::addRow("level %d highest", level) << level << belowOne << bound;
      QTest::addRow("level %d middle", level) << level << 0.5 << bound / 2 + 1;
    }
  }
  void levelsDrawFromOneToTheirBound() {
    QFETCH(int, level);
    QFETCH(double, r);
    QFETCH(double, secret);
    FixedRandom random(r);
    game::StartLevel(state, view, random, level);
    QCOMPARE(Exactly{state.secretNumber}, Exactly{secret});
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

  // One guess against the secret 42, at 01:15: its row, the entry emptied and
  // focused, the move counted in the status line, the clock left as it was; a
  // right one ends the game, a wrong one keeps it playing.
  void guessIsJudgedAndShown_data() {
    QTest::addColumn<std::u16string>("entry");
    QTest::addColumn<std::string>("row");
    QTest::newRow("empty") << std::u16string() << std::string(" 0 Мало");
    QTest::newRow("letters") << std::u16string(u"abc") << std::string(" 0 Мало");
    QTest::newRow("digits then letters") << std::u16string(u"12abc") << std::string(" 12 Мало");
    QTest::newRow("negative") << std::u16string(u"-5") << std::string("-5 Мало");
    QTest::newRow("below by one") << std::u16string(u"41") << std::string(" 41 Мало");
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
    Tick(75);
    Guess(entry);
    const bool won = row.ends_with(" Отримай виграш");
    QCOMPARE(view.history, Texts{row});
    QCOMPARE(view.statusLine, Status(1, 1, 15));
    QCOMPARE(view.clockMinutes, std::string("01"));
    QCOMPARE(view.clockSeconds, std::string("15"));
    QVERIFY(!view.clockColonShown);
    QCOMPARE(view.entry, std::u16string());
    QCOMPARE(view.focus, std::string("entry"));
    QCOMPARE(Condition(view), won ? kWon : kPlaying);
    QCOMPARE(view.prompt, std::string(won ? "Отримай виграш" : "Введи число від 1 до 100"));
  }

  // Each guess adds its row below the others; the won game stays on screen.
  void aGameIsPlayedToTheWin() {
    StartWithSecret(42);
    Guess(u"50");
    Tick(17);
    Guess(u"10");
    Guess(u"42");
    QCOMPARE(view.history, (Texts{" 50 Багато", " 10 Мало", " 42 Отримай виграш"}));
    QCOMPARE(view.statusLine, Status(3, 0, 17));
    QCOMPARE(Condition(view), kWon);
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
    QCOMPARE(view.statusLine, status);
  }

  void aWinInTheFirstSecondLeavesTheClockAlone() {
    StartWithSecret(42);
    Guess(u"42");
    QCOMPARE(view.clockMinutes, std::string("00"));
    QCOMPARE(view.clockSeconds, std::string("00"));
  }

  // The clock shows minutes and seconds; the status line waits for a guess.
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
    QCOMPARE(view.clockMinutes, minutes);
    QCOMPARE(view.clockSeconds, seconds);
    QCOMPARE(view.clockColonShown, colon);
    QCOMPARE(view.statusLine, std::string());
    QCOMPARE(Condition(view), kPlaying);
  }

  void colonBlinksAcrossGames() {
    StartWithSecret(42);
    Tick(3);
    Guess(u"42");
    QVERIFY(!view.clockColonShown);  // three ticks since the program started
    StartWithSecret(42);
    Tick(2);
    QVERIFY(!view.clockColonShown);  // five
    Tick(1);
    QVERIFY(view.clockColonShown);
  }
};

QTEST_APPLESS_MAIN(GameTest)
#include "tst_game.moc"
