// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/status_line.h"

#include <QAccessibleWidget>

namespace {

// Gives the label the status bar role and, through the factory below, replaces the interface Qt
// would otherwise choose for a QLabel.
class StatusLineAccessible final : public QAccessibleWidget {
 public:
  explicit StatusLineAccessible(StatusLine* line) : QAccessibleWidget(line, QAccessible::StatusBar) {}

  QString text(QAccessible::Text kind) const override {
    // A name set explicitly wins; otherwise the label's current text is read at each query, so it
    // cannot go stale.
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return static_cast<const QLabel*>(widget())->text();
    }
    return QAccessibleWidget::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
  }
};

// Null for other objects lets Qt try its remaining factories.
QAccessibleInterface* StatusLineFactory(const QString&, QObject* object) {
  if (auto* line = qobject_cast<StatusLine*>(object)) return new StatusLineAccessible(line);
  return nullptr;
}

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  // The static's initialiser runs once, so further labels don't install the factory again.
  static const bool accessible = (QAccessible::installFactory(StatusLineFactory), true);
  (void)accessible;
}
