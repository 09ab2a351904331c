// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/history_list.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {
// Draws a scrolling list of text rows and describes the same rows to screen readers. The vertical
// scroll bar counts rows, not pixels, so painting, clicks and the readers' rectangles convert
// through FirstVisibleRow() and RowHeight(). AddRow() and Clear() change rows_, keys and clicks
// move current_ through SetCurrentRow(), and paintEvent() draws from both. Row interfaces are made
// on demand and must go before their rows do, so TellRowsGone() precedes rows_.clear().
constexpr int kTextMargin = 2;  // between the frame and a row's text
QAccessibleInterface* HistoryListFactory(const QString&, QObject* object);
void TellRowsGone(HistoryList* list);
}  // namespace

HistoryList::HistoryList(QWidget* parent) : QAbstractScrollArea(parent) {
  // The static is initialised once, with the first list, so further lists do not install the
  // factory again.
  static const bool accessible = (QAccessible::installFactory(HistoryListFactory), true);
  (void)accessible;
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setBackgroundRole(QPalette::Base);
  verticalScrollBar()->setSingleStep(1);
}

// The rows' interfaces go while the rows are still there to be asked about.
HistoryList::~HistoryList() { TellRowsGone(this); }

// At least 1, since VisibleRows(), painting and clicks divide by it.
int HistoryList::RowHeight() const { return std::max(1, fontMetrics().height()); }

// Counts whole rows: a viewport 100 pixels high with 16-pixel rows gives 6. At least 1, so paging
// still moves in a very low list.
int HistoryList::VisibleRows() const { return std::max(1, viewport()->height() / RowHeight()); }

int HistoryList::FirstVisibleRow() const { return verticalScrollBar()->value(); }

// Appending neither scrolls nor changes the current row; a row beyond the view only lengthens the
// scroll range.
void HistoryList::AddRow(const QString& row) {
  rows_.append(row);
  UpdateScrollBar();
  const int index = int(rows_.size() - 1);
  // Naming the row in the event makes Qt make its interface: only for a reader.
  if (QAccessible::isActive()) {
    QAccessibleEvent created(this, QAccessible::ObjectCreated);
    created.setChild(index);
    QAccessible::updateAccessibility(&created);
  }
  if (index >= FirstVisibleRow() && index < FirstVisibleRow() + VisibleRows()) {
    viewport()->update(0, (index - FirstVisibleRow()) * RowHeight(), viewport()->width(), RowHeight());
  }
}

void HistoryList::Clear() {
  // Before rows_.clear(), because a row's interface is valid only while its index is below
  // RowCount().
  TellRowsGone(this);
  rows_.clear();
  current_ = -1;
  if (QAccessible::isActive()) {
    QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
  }
  // With no rows the range is 0 to 0, which also brings the view back to the top.
  UpdateScrollBar();
  viewport()->update();
}

void HistoryList::UpdateScrollBar() {
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(VisibleRows());
  // The largest value puts the last row at the bottom: 20 rows with 6 visible give 0 to 14, and at
  // 14 rows 14 to 19 show.
  bar->setRange(0, std::max(0, int(rows_.size()) - VisibleRows()));
}

void HistoryList::SelectRow(int row) {
  if (row < 0 || row >= rows_.size()) return;
  setFocus(Qt::OtherFocusReason);
  SetCurrentRow(row);
}

// Clamps the index, so callers may pass one outside the list. An empty list returns first, as
// std::clamp needs an upper bound not below the lower one.
void HistoryList::SetCurrentRow(int row) {
  if (rows_.isEmpty()) return;
  current_ = std::clamp(row, 0, int(rows_.size() - 1));
  QScrollBar* bar = verticalScrollBar();
  // Scrolls no further than needed. With row 3 at the top and 6 visible, going to row 12 sets the
  // bar to 7, which puts row 12 last in view.
  if (current_ < bar->value()) bar->setValue(current_);
  if (current_ >= bar->value() + VisibleRows()) bar->setValue(current_ - VisibleRows() + 1);
  viewport()->update();
  // Without the focus, the event would tell a reader that the focus had moved here while it is
  // elsewhere.
  if (hasFocus() && QAccessible::isActive()) {
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(current_);
    QAccessible::updateAccessibility(&focus);
  }
}

// The frame. The style draws its lines on the pixel grid of scale 1; where the
// screen scales by a fraction a line can fall short of the list's last screen
// pixels, which then show the fill. Here they are strips the frame's width in
// the colour the style draws, which cover the list's edge whole at any scale.
bool HistoryList::event(QEvent* event) {
  // The viewport's own paint events go to paintEvent() instead. Returning true without the base
  // class keeps the style's frame from being drawn too.
  if (event->type() != QEvent::Paint) return QAbstractScrollArea::event(event);
  // The style draws a tiny frame here so that its line colour can be read from the corner pixel;
  // sampling at each paint follows palette changes.
  QImage sample(4, 4, QImage::Format_RGB32);
  sample.fill(palette().color(QPalette::Base));
  {
    QPainter samplePainter(&sample);
    QStyleOptionFrame option;
    initStyleOption(&option);
    option.rect = sample.rect();
    style()->drawControl(QStyle::CE_ShapedFrame, &option, &samplePainter, this);
  }
  const QColor line = sample.pixelColor(0, 0);
  const int width = frameWidth();
  QPainter painter(this);
  painter.fillRect(QRect(0, 0, this->width(), width), line);
  painter.fillRect(QRect(0, height() - width, this->width(), width), line);
  painter.fillRect(QRect(0, 0, width, height()), line);
  painter.fillRect(QRect(this->width() - width, 0, width, height()), line);
  return true;
}

void HistoryList::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const int height = RowHeight();
  // Only rows touching the area to repaint are drawn: with row 3 at the top and 16-pixel rows, y
  // 32 to 63 gives rows 5 and 6. On an empty list last is -1 and the loop does not run.
  const int first = FirstVisibleRow() + event->rect().top() / height;
  const int last = std::min(int(rows_.size()) - 1, FirstVisibleRow() + event->rect().bottom() / height);
  const auto rowRect = [&](int index) {
    return QRect(0, (index - FirstVisibleRow()) * height, viewport()->width(), height);
  };
  for (int index = first; index <= last; ++index) {
    const bool selected = index == current_;
    if (selected) painter.fillRect(rowRect(index), palette().brush(QPalette::Highlight));
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(rowRect(index).adjusted(kTextMargin, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, rows_[index]);
  }
  // The focus mark: on the current row, or with none, on the first row in view
  // without making it current, as the style's list views do.
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rowRect(current_ >= 0 ? current_ : FirstVisibleRow());
    focus.backgroundColor = palette().color(current_ >= 0 ? QPalette::Highlight : QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

// The height decides how many rows fit. Growing from 6 to 8 visible rows of 20 lowers the range's
// end to 12, so a view at 14 moves back to 12.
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
  // Targets may fall outside the list: Page Up from row 3 with a page of 6 asks for -3 and lands
  // on 0, and End on an empty list asks for -1 and does nothing.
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
  // A click below the last row leaves the current row as it was.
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

namespace {

// A reader selects a row as a click does.
class HistoryRowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  HistoryRowAccessible(HistoryList* list, int row) : list_(list), row_(row) {}

  // A new game deletes the old game's rows (see RowsGone), so a row is one of the list's while it lives.
  bool isValid() const override { return list_ && row_ < list_->RowCount(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name && isValid() ? list_->RowText(row_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {setFocusAction()}; }
  void doAction(const QString& action) override {
    if (action == setFocusAction() && isValid()) list_->SelectRow(row_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  QRect rect() const override {
    // isValid() comes first, as Shown() uses list_, which is null once the list is destroyed.
    if (!isValid() || !Shown()) return {};
    const int height = list_->RowHeight();
    const QPoint topLeft = list_->viewport()->mapToGlobal(QPoint(0, (row_ - list_->FirstVisibleRow()) * height));
    return {topLeft, QSize(list_->viewport()->width(), height)};
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.selectable = true;
    state.selected = isValid() && list_->CurrentRow() == row_;
    state.focusable = true;
    state.focused = state.selected && list_->hasFocus();
    state.invisible = !isValid() || !Shown();
    state.offscreen = state.invisible;
    return state;
  }

  int Row() const { return row_; }

 private:
  // Uses the same whole-row count as scrolling, so a row cut off at the bottom counts as not
  // shown.
  bool Shown() const { return row_ >= list_->FirstVisibleRow() && row_ < list_->FirstVisibleRow() + list_->VisibleRows(); }

  QPointer<HistoryList> list_;
  int row_;
};

// Whether Qt itself tells readers that an interface with no object of its own
// is gone when it is deleted while a reader listens, as Qt 6.11 does and
// earlier versions do not: asked of Qt once, by deleting such an interface
// with the events looked at meanwhile (and kept from the reader).
class StandIn final : public QAccessibleInterface {
 public:
  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return nullptr; }
  QAccessibleInterface* parent() const override { return nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QString text(QAccessible::Text) const override { return {}; }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::State state() const override { return {}; }
};
QAccessible::Id standInId = 0;
bool standInTold = false;
bool QtTellsDeletions() {
  static const bool tells = [] {
    standInId = QAccessible::registerAccessibleInterface(new StandIn);
    const QAccessible::UpdateHandler theirs = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
      if (event->type() == QAccessible::ObjectDestroyed && event->uniqueId() == standInId) standInTold = true;
    });
    QAccessible::deleteAccessibleInterface(standInId);
    QAccessible::installUpdateHandler(theirs);
    return standInTold;
  }();
  return tells;
}

class HistoryListAccessible final : public QAccessibleWidget {
 public:
  explicit HistoryListAccessible(HistoryList* list) : QAccessibleWidget(list, QAccessible::List) {}
  // The row interfaces are registered with Qt and would outlive this one if they were not deleted
  // here.
  ~HistoryListAccessible() override { Forget(); }

  // Each row a reader was handed is announced as removed, while it still is
  // one, and deleted even when no reader listens any more; once, where Qt
  // announces it as it deletes it.
  void RowsGone() {
    if (QAccessible::isActive() && !QtTellsDeletions()) {
      for (auto row = rows_.cbegin(); row != rows_.cend(); ++row) {
        QAccessibleEvent gone(QAccessible::accessibleInterface(row.value()), QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
      }
    }
    Forget();
  }

  int childCount() const override { return int(List()->RowCount()); }

  // Rows get an interface only when asked for, and keep it while their game lasts.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= List()->RowCount()) return nullptr;
    QAccessible::Id& id = rows_[index];
    // A new entry in rows_ starts as 0, which marks a row without an interface; later calls return
    // the one registered here.
    if (!id) id = QAccessible::registerAccessibleInterface(new HistoryRowAccessible(List(), index));
    return QAccessible::accessibleInterface(id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* row = dynamic_cast<const HistoryRowAccessible*>(child);
    return row && row->isValid() && row->parent() == this ? row->Row() : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = List()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!List()->viewport()->rect().contains(local)) return nullptr;
    // Below the last row the index is past the end, and child() answers null.
    return child(List()->FirstVisibleRow() + local.y() / List()->RowHeight());
  }

 private:
  HistoryList* List() const { return static_cast<HistoryList*>(widget()); }
  // Emptying rows_ as well makes child() register new interfaces for the next rows instead of
  // looking up deleted ids.
  void Forget() const {
    for (const QAccessible::Id id : std::as_const(rows_)) QAccessible::deleteAccessibleInterface(id);
    rows_.clear();
  }

  mutable QHash<int, QAccessible::Id> rows_;
};

void TellRowsGone(HistoryList* list) {
  if (auto* accessible = dynamic_cast<HistoryListAccessible*>(QAccessible::queryAccessibleInterface(list))) {
    accessible->RowsGone();
  }
}

QAccessibleInterface* HistoryListFactory(const QString&, QObject* object) {
  // Null for other objects lets Qt go on to its other factories.
  if (auto* list = qobject_cast<HistoryList*>(object)) return new HistoryListAccessible(list);
  return nullptr;
}

}  // namespace
