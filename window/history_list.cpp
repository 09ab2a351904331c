#include "window/history_list.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace {
constexpr int kTextMargin = 2;  // between the frame and a row's text
}

HistoryList::HistoryList(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setBackgroundRole(QPalette::Base);
  verticalScrollBar()->setSingleStep(1);
}

int HistoryList::RowHeight() const { return std::max(1, fontMetrics().height()); }

int HistoryList::VisibleRows() const { return std::max(1, viewport()->height() / RowHeight()); }

int HistoryList::FirstVisibleRow() const { return verticalScrollBar()->value(); }

void HistoryList::AddRow(const QString& row) {
  rows_.append(row);
  UpdateScrollBar();
  const int index = int(rows_.size() - 1);
  if (index >= FirstVisibleRow() && index < FirstVisibleRow() + VisibleRows()) {
    viewport()->update(0, (index - FirstVisibleRow()) * RowHeight(), viewport()->width(), RowHeight());
  }
}

void HistoryList::Clear() {
  rows_.clear();
  current_ = -1;
  UpdateScrollBar();
  viewport()->update();
}

void HistoryList::UpdateScrollBar() {
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(VisibleRows());
  bar->setRange(0, std::max(0, int(rows_.size()) - VisibleRows()));
}

void HistoryList::SetCurrentRow(int row) {
  if (rows_.isEmpty()) return;
  current_ = std::clamp(row, 0, int(rows_.size() - 1));
  QScrollBar* bar = verticalScrollBar();
  if (current_ < bar->value()) bar->setValue(current_);
  if (current_ >= bar->value() + VisibleRows()) bar->setValue(current_ - VisibleRows() + 1);
  viewport()->update();
}

void HistoryList::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const int height = RowHeight();
  const int first = FirstVisibleRow() + event->rect().top() / height;
  const int last = std::min(int(rows_.size()) - 1, FirstVisibleRow() + event->rect().bottom() / height);
  for (int index = first; index <= last; ++index) {
    const QRect rowRect(0, (index - FirstVisibleRow()) * height, viewport()->width(), height);
    const bool selected = index == current_;
    if (selected) painter.fillRect(rowRect, palette().brush(QPalette::Highlight));
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(rowRect.adjusted(kTextMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     rows_[index]);
    if (selected && hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = rowRect;
      focus.backgroundColor = palette().color(QPalette::Highlight);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
  }
}

void HistoryList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBar();
}

void HistoryList::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateScrollBar();
}

void HistoryList::keyPressEvent(QKeyEvent* event) {
  const int page = VisibleRows();
  switch (event->key()) {
    case Qt::Key_Up: SetCurrentRow(current_ - 1); break;
    case Qt::Key_Down: SetCurrentRow(current_ + 1); break;
    case Qt::Key_PageUp: SetCurrentRow(current_ - page); break;
    case Qt::Key_PageDown: SetCurrentRow(current_ + page); break;
    case Qt::Key_Home: SetCurrentRow(0); break;
    case Qt::Key_End: SetCurrentRow(int(rows_.size()) - 1); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

void HistoryList::mousePressEvent(QMouseEvent* event) {
  const int index = FirstVisibleRow() + int(event->position().y()) / RowHeight();
  if (event->button() == Qt::LeftButton && index < rows_.size()) SetCurrentRow(index);
}

void HistoryList::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void HistoryList::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}
