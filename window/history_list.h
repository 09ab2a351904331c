// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

// The guess history: a list box of text rows, added at the end only, never
// sorted, and never scrolled by adding a row. A QListWidget lays out all its rows
// again for every row added, so each guess of a long game would cost more than
// the one before; here a row costs the same however many came before it.
// Rows are one font height apart and the view scrolls by whole rows. A screen
// reader sees a list whose items are the rows, each read as it is shown.
class HistoryList : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit HistoryList(QWidget* parent);
  ~HistoryList() override;

  void AddRow(const QString& row);
  void Clear();

  qsizetype RowCount() const { return rows_.size(); }
  const QString& RowText(qsizetype index) const { return rows_[index]; }
  int RowHeight() const;
  // The selected row, or -1; a click or the arrow keys select one.
  int CurrentRow() const { return current_; }
  int FirstVisibleRow() const;
  int VisibleRows() const;
  // Gives the list the focus with `row` selected and in view, as a click on it does.
  void SelectRow(int row);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void UpdateScrollBar();
  void SetCurrentRow(int row);

  QStringList rows_;
  int current_ = -1;
};
