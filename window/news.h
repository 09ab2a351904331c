// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

// What the player's last move changed, told to a screen reader as a
// notification of the window: a player who cannot see the history or the status
// line hears the new row, the status line and the win without moving the focus.
// It is not drawn; the controls show the same news on screen.
class News {
 public:
  explicit News(QWidget* window);
  ~News();
  News(const News&) = delete;
  News& operator=(const News&) = delete;

  // Replaces the news and has it shown to the reader; an empty text says nothing.
  void Tell(const QString& text);
  QString Text() const { return text_; }
  bool Shown() const { return shown_; }
  QAccessibleInterface* Interface() const { return QAccessible::accessibleInterface(id_); }

 private:
  QString text_;
  bool shown_ = false;
  QAccessible::Id id_;
};
