// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Per-guess and long-entry benchmarks, through the real window (offscreen).
//
//   QT_QPA_PLATFORM=offscreen bench_guess
//
// A guess is timed from the Play click until the game has updated every control
// (the cost of JudgeGuess through the real window), and again until the window
// has handled the events it caused, repaint included; with 0, 10000 and 100000
// rows already in the history. Medians of 500 guesses.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/convert.h"
#include "window/game_window.h"
#include "window/history_list.h"

namespace {

using Clock = std::chrono::steady_clock;

// The secret is always 1000000, so no guess below it ends the game.
class HighestSecret final : public runtime::RandomSource {
 public:
  void Seed() override {}
  double Draw() override { return 0.9999999; }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <class Work>
double Microseconds(Work work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication app(argc, argv);
  GameWindow form(std::make_unique<HighestSecret>());
  form.show();
  QCoreApplication::processEvents();
  auto* entry = form.findChild<QLineEdit*>(QStringLiteral("entry"));
  auto* play = form.findChild<QPushButton*>(QStringLiteral("playButton"));
  auto* history = form.findChild<HistoryList*>(QStringLiteral("history"));
  form.findChild<QPushButton*>(QStringLiteral("level5Button"))->click();

  std::printf("| history rows | a guess: Play click to window updated | with the repaint it causes |\n|---|---|---|\n");
  for (const int rows : {0, 10000, 100000}) {
    while (history->RowCount() < rows) {
      entry->setText(QStringLiteral("500"));
      play->click();
    }
    QCoreApplication::processEvents();
    std::vector<double> clicks, repaints;
    for (int i = 0; i < 500; ++i) {
      entry->setText(QString::number(i + 1));
      clicks.push_back(Microseconds([&] { play->click(); }));
      repaints.push_back(clicks.back() + Microseconds([] { QCoreApplication::processEvents(); }));
    }
    std::printf("| %d | %.1f µs | %.1f µs |\n", rows, Median(clicks), Median(repaints));
  }

  // A megabyte of digits, as if pasted into the entry.
  const std::u16string digits(1 << 20, u'7');
  std::vector<double> times;
  for (int i = 0; i < 20; ++i) times.push_back(Microseconds([&] { (void)runtime::TextToNumber(digits); }));
  std::printf("\n| converting a 1 MiB entry | %.2f ms |\n|---|---|\n", Median(times) / 1000);
  return 0;
}
