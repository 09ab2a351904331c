// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One long game through the real window (offscreen): 100000 guesses, each
// above level 1's largest secret, typed and played by the Play button's click.
// Prints the time the guesses took, on the clock and in processor time (which
// other programs on a busy machine disturb less), and the program's peak memory
// at the end.
//
//   QT_QPA_PLATFORM=offscreen bench_long_game
#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <cstdio>

#include "window/game_window.h"

int main(int argc, char* argv[]) {
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication app(argc, argv);
  GameWindow form;
  form.show();
  QCoreApplication::processEvents();
  form.findChild<QPushButton*>(QStringLiteral("level1Button"))->click();
  auto* entry = form.findChild<QLineEdit*>(QStringLiteral("entry"));
  auto* play = form.findChild<QPushButton*>(QStringLiteral("playButton"));

  constexpr int kGuesses = 100000;
  const auto processorTime = [] {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
  };
  const double startProcessor = processorTime();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kGuesses; ++i) {
    entry->setText(QString::number(101 + i));
    play->click();
  }
  QCoreApplication::processEvents();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double processorMs = processorTime() - startProcessor;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("| a game of %d guesses | %.0f ms | %.0f ms of processor time | peak memory %.1f MiB |\n"
              "|---|---|---|---|\n",
              kGuesses, ms, processorMs, double(usage.ru_maxrss) / 1024);
  return 0;
}
