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

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class HistoryList;
class News;
class PictureBox;
class StatusLine;

// The game's only window. It owns the controls, the game's state and the clock
// timer, shows the game through GameView, and hands each click and tick to the game.
class Form1 final : public QWidget, private game::GameView {
 public:
  explicit Form1(std::unique_ptr<runtime::RandomSource> random = std::make_unique<runtime::ClockRandom>());
  ~Form1() override;

  // What a screen reader sees of the window besides its controls: the controls
  // in the order a sighted player reads them, and the news of the last move.
  QList<QWidget*> ReadingOrder() const;
  News& TheNews() const { return *news_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // GameView
  void SetEnabled(game::Button button, bool enabled) override;
  std::u16string_view Text1Text() override;
  void SetText1Text(std::string_view text) override;
  void Text1SetFocus() override;
  void List1Clear() override;
  void List1AddItem(std::string_view row) override;
  void SetCaption(game::Label label, std::string_view caption) override;
  bool Label4Visible() override;
  void SetLabel4Visible(bool visible) override;
  void SetVisible(game::Picture picture, bool visible) override;
  void SetTimer1Enabled(bool enabled) override;

  void MakeControls();
  void TellNews();

  game::GameState state_;
  std::unique_ptr<runtime::RandomSource> random_;
  QString text1Snapshot_;  // keeps the text handed out by Text1Text() alive
  static constexpr std::size_t kControlCount = 17;  // the rows of the layout table
  std::array<QWidget*, kControlCount> controls_{};  // by their rows in that table
  std::unique_ptr<News> news_;
  // What the handler running now changed, told as one piece of news at its end.
  struct Pending {
    QString row, prompt, status, picture;
  } pending_;

  PictureBox* Picture3;   // stake picture: casino chips
  PictureBox* Picture1;   // prize picture: banknotes
  QTimer* Timer1;         // one-second clock
  QPushButton* Command7;  // level 5
  QPushButton* Command6;  // level 4
  QPushButton* Command5;  // level 3
  HistoryList* List1;    // guess history
  QPushButton* cmdend;    // give up
  QPushButton* Command3;  // level 2
  QPushButton* Command2;  // Play
  QLineEdit* Text1;       // guess entry
  QPushButton* Command1;  // level 1
  QLabel* Label6;         // credits line
  StatusLine* Label1;     // status line
  QLabel* Label5;         // clock seconds
  QLabel* Label4;         // clock colon
  QLabel* Label3;         // clock minutes
  QLabel* Label2;         // prompt and win message
};
