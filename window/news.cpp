// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/news.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "window/platform.h"

namespace {

// A notification child of the window, named by the news. Orca speaks a
// notification when it becomes showing, which is what each piece of news does.
class NewsAccessible final : public QAccessibleInterface {
 public:
  explicit NewsAccessible(const News& news, QWidget* window) : news_(news), window_(window) {}

  bool isValid() const override { return !window_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? news_.Text() : QString(); }
  void setText(QAccessible::Text, const QString&) override {}
  // Not drawn: it has no place of its own on screen.
  QRect rect() const override { return {}; }
  // Showing only while the window is.
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !news_.Shown() || !window_ || !window_->isVisible();
    state.readOnly = true;
    return state;
  }

 private:
  const News& news_;
  QPointer<QWidget> window_;
};

}  // namespace

News::News(QWidget* window) : id_(QAccessible::registerAccessibleInterface(new NewsAccessible(*this, window))) {}

News::~News() { QAccessible::deleteAccessibleInterface(id_); }

void News::Tell(const QString& text) {
  if (text.isEmpty()) return;
  // The old news goes away and the new one appears, so that the same words
  // said twice in a row are still told as news.
  const bool heard = QAccessible::isActive();
  if (shown_ && heard) {
    shown_ = false;
    QAccessibleEvent hidden(Interface(), QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
  }
  text_ = text;
  shown_ = true;
  if (heard) {
    // Readers keep an object's name until told it changed (Orca 48 speaks
    // the name it kept when the news shows), so they are told first.
    QAccessibleEvent named(Interface(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(Interface(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    TellNewsShown(Interface());
  }
}
