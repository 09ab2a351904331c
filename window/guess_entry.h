// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLineEdit>

// The guess entry. While it is empty and has never had the focus it shows
// only its frame and background, so its own font is taken up, which costs a
// font engine of its size, only once it is first needed: when the entry first
// gets the focus or a text. Until then font() already answers with its font.
class GuessEntry : public QLineEdit {
 public:
  explicit GuessEntry(QWidget* parent);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void TakeUpFont();

  bool fontTakenUp_ = false;
};
