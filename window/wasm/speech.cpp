// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A screen reader in the browser reads the page, not the canvas Qt draws on.
// Each move's news, which the desktop hands a reader as the window's
// notification, is written into one of the page's live regions instead
// (page.h), which a reader speaks as it changes; so is the control the focus
// reaches where the page's tree (tree.cpp) does not show it: a context menu's
// items, or a whole page without the tree.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QStringList>

#include "window/wasm/page.h"

namespace {

// What the control is, as a Ukrainian reader says it; nothing where its name says it.
QString RoleWord(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Button:
      return QStringLiteral("кнопка");
    case QAccessible::EditableText:
      return QStringLiteral("поле введення");
    case QAccessible::List:
      return QStringLiteral("список");
    case QAccessible::Graphic:
      return QStringLiteral("зображення");
    default:
      return {};
  }
}

// The focused control as a reader tells it: its name, what it is, what it
// holds, then its description. "Грати, кнопка. Перевірити число з поля введення".
QString FocusLine(QAccessibleInterface* control) {
  QStringList head{control->text(QAccessible::Name).trimmed()};
  const QAccessible::Role role = control->role();
  if (const QString word = RoleWord(role); !word.isEmpty()) head << word;
  if (role == QAccessible::EditableText && !control->text(QAccessible::Value).isEmpty()) {
    head << control->text(QAccessible::Value);
  }
  if (role == QAccessible::List) head << QStringLiteral("рядків: %1").arg(control->childCount());
  if (role == QAccessible::ListItem && control->parent()) {
    head << QStringLiteral("рядок %1 з %2")
                .arg(control->parent()->indexOfChild(control) + 1)
                .arg(control->parent()->childCount());
  }
  QString line = head.join(QStringLiteral(", "));
  if (const QString description = control->text(QAccessible::Description); !description.isEmpty()) {
    line += QStringLiteral(". ") + description;
  }
  return line;
}

}  // namespace

void Speak(QAccessibleEvent* event, bool focusShown) {
  if (focusShown && event->type() == QAccessible::Focus) return;
  QAccessibleInterface* subject = event->accessibleInterface();
  if (!subject || !subject->isValid()) return;
  if (event->type() == QAccessible::Focus) {
    TellPage(kFocusEvent, FocusLine(subject).toUtf8().constData());
  } else if (event->type() == QAccessible::ObjectShow && subject->role() == QAccessible::Notification) {
    TellPage(kNewsEvent, subject->text(QAccessible::Name).toUtf8().constData());
  }
}
