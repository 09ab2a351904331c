// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/game_window.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <optional>

#include "game/game.h"
#include "window/coloured_button.h"
#include "window/guess_entry.h"
#include "window/history_list.h"
#include "window/netpbm_image.h"
#include "window/news.h"
#include "window/picture_box.h"
#include "window/platform.h"
#include "window/status_line.h"

using layout::Row;

namespace {

// The top level as a screen reader expects it: a frame named by the caption,
// whose children are the controls in reading order and then the news.
class WindowAccessible final : public QAccessibleWidget {
 public:
  explicit WindowAccessible(GameWindow* window) : QAccessibleWidget(window, QAccessible::Window), window_(window) {}

  int childCount() const override { return int(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAccessibleInterface*> children = Children();
    return index >= 0 && index < children.size() ? children[index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const QList<QAccessibleInterface*> children = Children();
    const auto found = std::find(children.cbegin(), children.cend(), child);
    return found == children.cend() ? -1 : int(found - children.cbegin());
  }
  // Named by its caption. Qt 6.11 asks the native window for its title, which
  // a window not yet shown, or on a platform that keeps none, does not have.
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? window_->windowTitle() : QAccessibleWidget::text(kind);
  }

 private:
  QList<QAccessibleInterface*> Children() const {
    QList<QAccessibleInterface*> children;
    for (QWidget* control : window_->ReadingOrder()) children << QAccessible::queryAccessibleInterface(control);
    children << window_->TheNews().Interface();
    return children;
  }

  const GameWindow* window_;
};

// GameWindow has no meta-object of its own, so it is asked for as a QWidget.
QAccessibleInterface* WindowFactory(const QString&, QObject* object) {
  if (auto* window = dynamic_cast<GameWindow*>(object)) return new WindowAccessible(window);
  return nullptr;
}

QColor ColourOf(layout::Colour stored) {
  const layout::Rgb rgb = layout::ToRgb(stored);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

QString Utf8(const char* text) { return QString::fromUtf8(text); }
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// "Times New Roman", or where it is missing its metric twin. Naming a family that
// is installed spares the font matcher its slow search for a stand-in, once per style.
QString LayoutFamily() {
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();
    for (const QString& candidate : {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}) {
      if (installed.contains(candidate)) return candidate;
    }
    return QStringLiteral("Times New Roman");
  }();
  return family;
}

QFont LayoutFont(layout::Font text) {
  QFont font(LayoutFamily());
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(text.points);
  font.setBold(text.bold);
  font.setItalic(text.italic);
  FixTextRendering(font);
  return font;
}

Qt::Alignment AlignmentOf(layout::Align align) {
  switch (align) {
    case layout::Align::Left: return Qt::AlignLeft | Qt::AlignTop;
    case layout::Align::Centre: return Qt::AlignHCenter | Qt::AlignTop;
    case layout::Align::Middle: return Qt::AlignCenter;
    case layout::Align::None: break;
  }
  return {};
}

// A control's place, font and colours, the colours in the palette roles that
// its kind paints its background and text with.
void SetLooks(QWidget* control, const layout::Control& row, QPalette::ColorRole back, QPalette::ColorRole fore) {
  using layout::Pixels;
  control->setGeometry(Pixels(row.left), Pixels(row.top), Pixels(row.width), Pixels(row.height));
  if (row.font.points > 0) control->setFont(LayoutFont(row.font));
  QPalette palette = control->palette();
  if (row.back != layout::kDefault) palette.setColor(back, ColourOf(row.back));
  if (row.fore != layout::kDefault) palette.setColor(fore, ColourOf(row.fore));
  control->setPalette(palette);
}

void LayOut(QPushButton* button, const layout::Control& row) {
  SetLooks(button, row, QPalette::Button, QPalette::ButtonText);
}

void LayOut(QLineEdit* entry, const layout::Control& row) {
  SetLooks(entry, row, QPalette::Base, QPalette::Text);
  entry->setAlignment(AlignmentOf(row.align));
}

void LayOut(QLabel* label, const layout::Control& row) {
  SetLooks(label, row, QPalette::Window, QPalette::WindowText);
  label->setAlignment(AlignmentOf(row.align));
  label->setWordWrap(true);
}

// The history shows whole rows only: its height drops to a whole number of them.
void LayOut(HistoryList* list, const layout::Control& row) {
  SetLooks(list, row, QPalette::Base, QPalette::Text);
  const int rowHeight = list->RowHeight();
  const int frame = 2 * list->frameWidth();
  list->resize(list->width(), frame + (list->height() - frame) / rowHeight * rowHeight);
}

// The picture boxes keep the standard background, not the window's green. A
// palette handed over whole would only inherit the green again; and where the
// screen scales, the background shows between the border's thin lines.
void LayOut(PictureBox* box, const layout::Control& row) {
  SetLooks(box, row, QPalette::Window, QPalette::WindowText);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  box->setPalette(palette);
}

// Each picture's bitmaps, by game::Picture.
constexpr const char* kBitmaps[] = {"chips", "banknotes"};

// The application's font, lent out until the loan ends, and given back on every
// way out, an exception included.
class ApplicationFontLoan {
 public:
  explicit ApplicationFontLoan(const QFont& font) : owned_(QApplication::font()) { QApplication::setFont(font); }
  ~ApplicationFontLoan() { QApplication::setFont(owned_); }
  ApplicationFontLoan(const ApplicationFontLoan&) = delete;
  ApplicationFontLoan& operator=(const ApplicationFontLoan&) = delete;

 private:
  QFont owned_;
};

}  // namespace

GameWindow::GameWindow(std::unique_ptr<runtime::RandomSource> random) : random_(std::move(random)) {
  // Installed after QApplication's own, which would otherwise be asked first.
  static const bool accessible = (QAccessible::installFactory(WindowFactory), true);
  (void)accessible;
  news_ = std::make_unique<News>(this);
  setWindowTitle(Utf8(layout::kCaption));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(NetpbmImage(QStringLiteral(":/assets/cup.pam"))));
  icon.addPixmap(QPixmap::fromImage(NetpbmImage(QStringLiteral(":/assets/cup@2x.pam"))));
  setWindowIcon(icon);
  setFixedSize(layout::Pixels(layout::kClientWidth), layout::Pixels(layout::kClientHeight));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ColourOf(layout::kWindowColour));
  setPalette(palette);
  setAutoFillBackground(true);

  // While it is made, the entry lays out its empty text in the application's font
  // and then in its own, both the desktop's until set, and loading the desktop's
  // font takes a slow search for a stand-in. Lend both the level buttons' font
  // meanwhile, which the first frame shows anyway; the entry takes up its own once
  // it is first needed. Nothing in the window draws with the window's own font.
  const QFont lentFont = LayoutFont(Row("level1Button")->font);
  std::optional<ApplicationFontLoan> loan(std::in_place, lentFont);
  setFont(lentFont);
  MakeControls();
  loan.reset();
  DescribeTwice(this);

  for (std::size_t i = 1; i < std::size(layout::kFocusOrder); ++i) {
    setTabOrder(controls_[layout::kFocusOrder[i - 1].index], controls_[layout::kFocusOrder[i].index]);
  }
  connect(clockTimer_, &QTimer::timeout, this, [this] { game::TickClock(state_, *this); });

  controls_[Row("level1Button").index]->setFocus();
  SkipTaskbar(this);
  // Centred frame and all, where the window manager tells the frame in advance;
  // with no window manager there is no frame.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QMargins frame = FrameExtents(this) / devicePixelRatioF();
    QRect outer = rect().marginsAdded(frame);
    outer.moveCenter(screen->availableGeometry().center());
    setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size()));
  }
  // Window managers need not focus a new tool window by themselves.
  activateWindow();
}

GameWindow::~GameWindow() = default;

QList<QWidget*> GameWindow::ReadingOrder() const {
  QList<QWidget*> order;
  for (const Row row : layout::kReadingOrder) order << controls_[row.index];
  return order;
}

// One piece of news for the whole move, the new row first: a reader that spoke
// each change alone would cut one off with the next.
void GameWindow::TellNews() {
  QStringList pieces;
  for (const QString& piece : {pending_.row, pending_.prompt, pending_.status, pending_.picture}) {
    // The win's message is already the end of the winning row.
    if (!piece.isEmpty() && !(piece == pending_.prompt && pending_.row.endsWith(piece))) pieces << piece;
  }
  pending_ = {};
  news_->Tell(pieces.join(QStringLiteral(". ")));
}

// Each control is made and laid out in the layout's order, so later ones lie on
// top; it carries its name there.
void GameWindow::MakeControls() {
  clockTimer_ = new QTimer(this);
  clockTimer_->setObjectName(QStringLiteral("clockTimer"));
  clockTimer_->setInterval(1000);

  for (std::size_t index = 0; index < layout::kControlCount; ++index) {
    const layout::Control& row = layout::kControls[index];
    QWidget* made = nullptr;
    switch (row.kind) {
      case layout::Kind::Picture: {
        auto* box = new PictureBox(this);
        LayOut(box, row);
        for (std::size_t picture = 0; picture < std::size(layout::kPictures); ++picture) {
          if (layout::kPictures[picture].index != index) continue;
          const QString bitmap = QStringLiteral(":/assets/") + QLatin1StringView(kBitmaps[picture]);
          box->SetPicture(NetpbmImage(bitmap + QStringLiteral(".ppm")), NetpbmImage(bitmap + QStringLiteral("@2x.ppm")));
          pictures_[picture] = box;
        }
        made = box;
        break;
      }
      case layout::Kind::Button: {
        const int number = layout::LevelOf(index);
        const game::Level* level = number ? &game::kLevels[std::size_t(number - 1)] : nullptr;
        auto* button = new ColouredButton(Utf8(level ? level->caption : row.text), this);
        LayOut(button, row);
        if (level) {
          button->setAccessibleDescription(
              QStringLiteral("Почати гру з числом від 1 до %1").arg(level->bound, 0, 'f', 0));
          connect(button, &QPushButton::clicked, this, [this, number] {
            game::StartLevel(state_, *this, *random_, number);
            TellNews();
          });
        } else if (index == Row("playButton").index) {
          connect(button, &QPushButton::clicked, this, [this] {
            game::JudgeGuess(state_, *this);
            TellNews();
          });
        } else if (index == Row("giveUpButton").index) {
          connect(button, &QPushButton::clicked, qApp, &QCoreApplication::quit);
        }
        made = button;
        break;
      }
      case layout::Kind::History:
        history_ = new HistoryList(this);
        LayOut(history_, row);
        made = history_;
        break;
      case layout::Kind::Entry:
        entry_ = new GuessEntry(this);
        entry_->setMaxLength(std::numeric_limits<int>::max());
        LayOut(entry_, row);
        made = entry_;
        break;
      case layout::Kind::Label:
      case layout::Kind::StatusLine: {
        QLabel* label = row.kind == layout::Kind::StatusLine ? new StatusLine(this) : new QLabel(this);
        if (*row.text) label->setText(Utf8(row.text));
        LayOut(label, row);
        for (std::size_t which = 0; which < std::size(layout::kLabels); ++which) {
          if (layout::kLabels[which].index == index) labels_[which] = label;
        }
        if (index == Row("clockColon").index) clockColon_ = label;
        made = label;
        break;
      }
    }
    made->setObjectName(QLatin1StringView(row.name));
    if (row.speech.name) made->setAccessibleName(Utf8(row.speech.name));
    if (row.speech.description) made->setAccessibleDescription(Utf8(row.speech.description));
    controls_[index] = made;
  }

  // The idle window: Play locked until a level starts, the stake on show.
  controls_[Row("playButton").index]->setEnabled(false);
  pictures_[std::size_t(game::Picture::Banknotes)]->hide();
}

void GameWindow::closeEvent(QCloseEvent* event) {
  // A tool window closing would not end the application by itself.
  event->accept();
  QCoreApplication::quit();
}

void GameWindow::SetEnabled(game::Button button, bool enabled) {
  QWidget* target = controls_[layout::RowOf(button).index];
  // A disabled button cannot keep the focus, and the next stop Qt would hand it
  // to can be the give-up button; the entry is where the player types next.
  if (!enabled && focusWidget() == target) entry_->setFocus();
  target->setEnabled(enabled);
}

std::u16string_view GameWindow::EntryText() {
  entrySnapshot_ = entry_->text();
  const QStringView view(entrySnapshot_);
  return {view.utf16(), std::size_t(view.size())};
}

void GameWindow::SetEntryText(std::string_view text) { entry_->setText(Utf8(text)); }

void GameWindow::FocusEntry() { entry_->setFocus(); }

void GameWindow::ClearHistory() { history_->Clear(); }

void GameWindow::AddHistoryRow(std::string_view row) {
  pending_.row = Utf8(row);
  history_->AddRow(pending_.row);
}

void GameWindow::SetCaption(game::Label label, std::string_view caption) {
  QLabel* target = labels_[std::size_t(label)];
  target->setText(Utf8(caption));
  if (label == game::Label::StatusLine) pending_.status = target->text();
  if (label == game::Label::Prompt) pending_.prompt = target->text();
}

// isHidden(), not isVisible(): the colon's own setting, whether or not the window is on screen.
bool GameWindow::ClockColonShown() { return !clockColon_->isHidden(); }

void GameWindow::ShowClockColon(bool shown) { clockColon_->setVisible(shown); }

void GameWindow::ShowPicture(game::Picture picture, bool shown) {
  PictureBox* box = pictures_[std::size_t(picture)];
  if (shown && box->isHidden()) pending_.picture = Utf8(layout::RowOf(picture)->speech.newsWhenShown);
  box->setVisible(shown);
}

void GameWindow::SetClockRunning(bool running) {
  if (running) {
    clockTimer_->start();
  } else {
    clockTimer_->stop();
  }
}
