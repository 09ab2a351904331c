// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's accessibility tree, mirrored on the page. A screen reader in
// the browser reads the page's elements, not the pixels Qt draws on the
// canvas; so the page (web/tree.js) keeps an element for each control of the
// window, over the control's pixels, with what the desktop hands its reader:
// the window's accessible children in reading order, each with its role,
// name, description, value and state, and the history's rows. What the
// accessibility events say has changed is sent once the event loop comes
// round, as JSON (page.h); a reader's activation of an element comes back as
// the control's own accessible action.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <string>

#include "window/wasm/page.h"

namespace {

void AppendQuoted(QString& json, const QString& text) {
  json += u'"';
  for (const QChar c : text) {
    if (c == u'"' || c == u'\\') {
      json += u'\\';
      json += c;
    } else if (c.unicode() < 0x20) {
      json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    } else {
      json += c;
    }
  }
  json += u'"';
}

// The page's role for the desktop's: ARIA's word for the same thing.
const char* RoleWord(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Button: return "button";
    case QAccessible::EditableText: return "textbox";
    case QAccessible::List: return "listbox";
    case QAccessible::ListItem: return "option";
    case QAccessible::Graphic: return "img";
    case QAccessible::StatusBar: return "status";
    default: return "text";
  }
}

class Tree final : public QObject {
 public:
  // Whether the page shows the tree: it does when it has a function to take it.
  bool Wanted() const { return wanted_; }
  void Want() {
    wanted_ = !emscripten::val::global("tarvinaTree").isUndefined();
    if (wanted_) Schedule();
  }

  // What `event` changed; true when the tree shows the focus it tells of.
  bool Note(QAccessibleEvent* event) {
    if (!wanted_) return false;
    QObject* object = event->object();
    const QWidget* widget = qobject_cast<QWidget*>(object);
    const bool ours = widget && window_ && widget->window() == window_;
    // The row the history selects comes with the focus; the flush asks the
    // row whether it still is (a new game selects none).
    if (ours && object->objectName() == historyName_ && event->type() == QAccessible::Focus && event->child() >= 0) {
      selectedRow_ = event->child();
    }
    // Told again when it comes back to where it was (from a context menu).
    if (ours && event->type() == QAccessible::Focus) focusAgain_ = true;
    Schedule();
    return ours || !window_;
  }

  // The control named `id`, or the history's row `row` of it, acted on as a
  // reader acts: a button pressed, another control or a row given the focus;
  // or, `focusOnly`, given the focus whatever it is.
  void Act(const std::string& id, int row, bool focusOnly = false) {
    QAccessibleInterface* control = Control(QString::fromStdString(id));
    if (!control) return;
    if (row >= 0) control = row < control->childCount() ? control->child(row) : nullptr;
    QAccessibleActionInterface* actions = control ? control->actionInterface() : nullptr;
    if (!actions) return;
    const QStringList names = actions->actionNames();
    for (const QString& action :
         {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()}) {
      if (names.contains(action) && !(focusOnly && action == QAccessibleActionInterface::pressAction())) {
        actions->doAction(action);
        return;
      }
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window dragged by its title bar moves every control on the page.
    if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) Schedule();
    return false;
  }

 private:
  void Schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] { Flush(); });
  }

  QAccessibleInterface* Window() {
    if (!window_) {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        QAccessibleInterface* candidate = QAccessible::queryAccessibleInterface(top);
        if (top->isVisible() && candidate && candidate->role() == QAccessible::Window) {
          window_ = top;
          top->installEventFilter(this);
          break;
        }
      }
    }
    return window_ ? QAccessible::queryAccessibleInterface(window_) : nullptr;
  }

  QAccessibleInterface* Control(const QString& id) {
    QAccessibleInterface* window = Window();
    for (int i = 0; window && i < window->childCount(); ++i) {
      QAccessibleInterface* control = window->child(i);
      if (control && control->object() && control->object()->objectName() == id) return control;
    }
    return nullptr;
  }

  // In the page's pixels from the canvas's top left, which is Qt's screen.
  QRect Place(const QAccessibleInterface* control) const {
    const QScreen* screen = window_->screen();
    return control->rect().translated(screen ? -screen->geometry().topLeft() : QPoint());
  }

  static void AppendPlace(QString& json, const QRect& place) {
    json += QStringLiteral("\"x\":%1,\"y\":%2,\"width\":%3,\"height\":%4")
                .arg(place.x())
                .arg(place.y())
                .arg(place.width())
                .arg(place.height());
  }

  void Flush() {
    scheduled_ = false;
    QAccessibleInterface* window = Window();
    if (!window) return;
    QString changed;
    QString focus;
    int focusRow = -1;
    QAccessibleInterface* history = nullptr;
    for (int i = 0; i < window->childCount(); ++i) {
      QAccessibleInterface* control = window->child(i);
      if (!control || !control->object() || control->role() == QAccessible::Notification) continue;
      const QString id = control->object()->objectName();
      const QAccessible::Role role = control->role();
      const QAccessible::State state = control->state();
      QString entry = QStringLiteral("{\"id\":");
      AppendQuoted(entry, id);
      entry += QStringLiteral(",\"role\":\"%1\",\"name\":").arg(QLatin1StringView(RoleWord(role)));
      AppendQuoted(entry, control->text(QAccessible::Name));
      entry += QStringLiteral(",\"description\":");
      AppendQuoted(entry, control->text(QAccessible::Description));
      if (role == QAccessible::EditableText) {
        entry += QStringLiteral(",\"value\":");
        AppendQuoted(entry, control->text(QAccessible::Value));
      }
      entry += QStringLiteral(",\"hidden\":%1,\"disabled\":%2,\"focusable\":%3,")
                   .arg(state.invisible ? "true" : "false", state.disabled ? "true" : "false",
                        state.focusable ? "true" : "false");
      AppendPlace(entry, Place(control));
      entry += u'}';
      QString& sent = sent_[id];
      if (sent != entry) {
        if (!changed.isEmpty()) changed += u',';
        changed += entry;
        sent = entry;
      }
      if (state.focused) focus = id;
      if (role == QAccessible::List) {
        history = control;
        historyName_ = id;
      }
    }

    QString rows;
    if (history) {
      // Fewer rows than were sent: a new game, whose rows replace the old.
      const int count = history->childCount();
      if (rowsSent_ > count) rowsAgain_ = true;
      if (rowsAgain_) rowsSent_ = 0;
      if (rowsAgain_ || rowsSent_ < count) {
        rows += QStringLiteral("\"from\":%1,\"added\":[").arg(rowsSent_);
        for (int row = rowsSent_; row < count; ++row) {
          if (row > rowsSent_) rows += u',';
          QAccessibleInterface* item = history->child(row);
          AppendQuoted(rows, item ? item->text(QAccessible::Name) : QString());
        }
        rows += QStringLiteral("],");
        rowsSent_ = count;
        rowsAgain_ = false;
      }
      // The selected row, as the row itself says.
      QAccessibleInterface* selected = selectedRow_ >= 0 && selectedRow_ < count ? history->child(selectedRow_) : nullptr;
      const int selectedRow = selected && selected->state().selected ? selectedRow_ : -1;
      if (focus == historyName_) focusRow = selectedRow;
      // The rows in view: where the first of them is, and how many.
      QString view = QStringLiteral("\"selected\":%1").arg(selectedRow);
      const QRect list = history->rect();
      QAccessibleInterface* first = nullptr;
      for (int y = list.top(); !first && y < list.top() + 8; ++y) first = history->childAt(list.center().x(), y);
      if (first) {
        const int index = history->indexOfChild(first);
        int shown = 1;
        while (index + shown < count && !history->child(index + shown)->rect().isEmpty()) ++shown;
        view += QStringLiteral(",\"first\":%1,\"shown\":%2,").arg(index).arg(shown);
        AppendPlace(view, Place(first));
      }
      if (view != viewSent_) {
        rows += view;
        viewSent_ = view;
      } else if (rows.endsWith(u',')) {
        rows.chop(1);
      }
    }

    QString json = QStringLiteral("{");
    if (const QString name = window->text(QAccessible::Name); name != nameSent_) {
      json += QStringLiteral("\"name\":");
      AppendQuoted(json, name);
      json += u',';
      nameSent_ = name;
    }
    if (!changed.isEmpty()) json += QStringLiteral("\"controls\":[") + changed + QStringLiteral("],");
    if (!rows.isEmpty()) json += QStringLiteral("\"rows\":{") + rows + QStringLiteral("},");
    const bool moved = focus != focusSent_ || focusRow != focusRowSent_;
    if (moved || focusAgain_) {
      json += QStringLiteral("\"focus\":{\"id\":");
      AppendQuoted(json, focus);
      json += QStringLiteral(",\"row\":%1,\"again\":%2},").arg(focusRow).arg(moved ? "false" : "true");
      focusSent_ = focus;
      focusRowSent_ = focusRow;
    }
    focusAgain_ = false;
    if (json.size() == 1) return;
    json.chop(1);
    json += u'}';
    emscripten::val::global("tarvinaTree")(json.toStdString());
  }

  bool wanted_ = false;
  bool scheduled_ = false;
  QPointer<QWidget> window_;
  QHash<QString, QString> sent_;  // each control as last sent, by its name
  QString historyName_;
  int rowsSent_ = 0;
  bool rowsAgain_ = true;
  int selectedRow_ = -1;
  QString viewSent_;
  QString nameSent_;
  QString focusSent_;
  int focusRowSent_ = -1;
  bool focusAgain_ = false;
};

Tree& TheTree() {
  static Tree* tree = new Tree;
  return *tree;
}

void Act(const std::string& id, int row) { TheTree().Act(id, row); }
void Focus(const std::string& id, int row) { TheTree().Act(id, row, true); }

}  // namespace

EMSCRIPTEN_BINDINGS(tarvina_tree) {
  emscripten::function("tarvinaAct", &Act);
  emscripten::function("tarvinaFocus", &Focus);
}

void StartTree() { TheTree().Want(); }

bool NoteInTree(QAccessibleEvent* event) { return TheTree().Note(event); }
