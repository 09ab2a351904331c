// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QWidget>
#include <array>
#include <memory>

#include "game/game_state.h"
#include "game/game_view.h"
#include "runtime/random.h"
#include "window/layout.h"

class QLabel;
class QTimer;
class GuessEntry;
class HistoryList;
class News;
class PictureBox;

// The game's only window. It owns the controls, the game's state and the clock
// timer, shows the game through GameView, and hands each click and tick to the game.
class GameWindow final : public QWidget, private game::GameView {
 public:
  explicit GameWindow(std::unique_ptr<runtime::RandomSource> random = std::make_unique<runtime::ClockRandom>());
  ~GameWindow() override;

  // What a screen reader sees of the window besides its controls: the controls
  // in the order a sighted player reads them, and the news of the last move.
  QList<QWidget*> ReadingOrder() const;
  News& TheNews() const { return *news_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // GameView
  void SetEnabled(game::Button button, bool enabled) override;
  std::u16string_view EntryText() override;
  void SetEntryText(std::string_view text) override;
  void FocusEntry() override;
  void ClearHistory() override;
  void AddHistoryRow(std::string_view row) override;
  void SetCaption(game::Label label, std::string_view caption) override;
  bool ClockColonShown() override;
  void ShowClockColon(bool shown) override;
  void ShowPicture(game::Picture picture, bool shown) override;
  void SetClockRunning(bool running) override;

  void MakeControls();
  void TellNews();

  game::GameState state_;
  std::unique_ptr<runtime::RandomSource> random_;
  QString entrySnapshot_;  // keeps the text handed out by EntryText() alive
  std::array<QWidget*, layout::kControlCount> controls_{};  // by their rows in the layout
  std::unique_ptr<News> news_;
  // What the handler running now changed, told as one piece of news at its end.
  struct Pending {
    QString row, prompt, status, picture;
  } pending_;

  std::array<QLabel*, std::size(layout::kLabels)> labels_{};  // by game::Label
  std::array<PictureBox*, std::size(layout::kPictures)> pictures_{};  // by game::Picture
  QTimer* clockTimer_ = nullptr;
  GuessEntry* entry_ = nullptr;
  HistoryList* history_ = nullptr;
  QLabel* clockColon_ = nullptr;
};
