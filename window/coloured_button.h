// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

// A push button whose whole face is its palette's Button colour, with a
// raised edge that sinks while pressed. Its caption and focus mark are the style's.
class ColouredButton : public QPushButton {
 public:
  ColouredButton(const QString& caption, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
