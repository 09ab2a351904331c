// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/form1.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "game/game.h"
#include "game/levels.h"
#include "window/coloured_button.h"
#include "window/guess_entry.h"
#include "window/history_list.h"
#include "window/netpbm_image.h"
#include "window/news.h"
#include "window/picture_box.h"
#include "window/platform.h"
#include "window/status_line.h"
#include "window/stored_color.h"

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr quint32 kDefault = 0xFFFFFFFF;  // the toolkit's own colour; labels stay transparent
constexpr quint32 kGreen = 0x0080FF80;
constexpr quint32 kYellow = 0x0080FFFF;
constexpr quint32 kBlue = 0x00FF0000;
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kDarkRed = 0x000000C0;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;

constexpr int kClientWidth = 8895, kClientHeight = 6900;

// Each control's place, looks and what a screen reader says of it besides what
// it shows, in the order in which the layout stores them. Labels and buttons are
// named by their own text where the accessible name is nullptr; the level
// buttons' descriptions come from the level table.
struct ControlLayout {
  const char* name;
  int left, top, width, height;  // twips
  quint32 back, fore;
  qreal points;
  bool bold, italic;
  Qt::Alignment alignment;
  const char* accessibleName;
  const char* description;
  const char* newsWhenShown;  // what the reader is told when a picture comes into view
};

constexpr ControlLayout kLayout[] = {
    // name      left  top   width height back      fore      points bold   italic alignment
    {"Picture3", 6240, 1560, 2415, 1815, kDefault, kDefault, 0, false, false, {},
     "Стоси фішок казино", "Ставка у грі, фішки казино до вгаданого числа", "Банкноти змінилися на фішки"},
    {"Picture1", 6240, 1560, 2415, 1815, kDefault, kDefault, 0, false, false, {},
     "Пачки банкнот", "Виграш, пачки банкнот після вгаданого числа", "Фішки змінилися на пачки банкнот"},
    {"Command7", 240, 4920, 2775, 615, kYellow, kDefault, 12, true, false, {}, nullptr, nullptr, nullptr},
    {"Command6", 240, 4080, 2775, 615, kYellow, kDefault, 12, true, false, {}, nullptr, nullptr, nullptr},
    {"Command5", 240, 3240, 2775, 615, kYellow, kDefault, 12, true, false, {}, nullptr, nullptr, nullptr},
    {"List1", 3240, 840, 2775, 4680, kYellow, kBlue, 14.25, true, false, {},
     "Історія ходів", "Ваші числа і відповіді гри, по рядку на хід", nullptr},
    {"cmdend", 6240, 4920, 2415, 615, kYellow, kDefault, 20.25, true, false, {},
     nullptr, "Здатися і закрити гру", nullptr},
    {"Command3", 240, 2400, 2775, 615, kYellow, kDefault, 12, true, false, {}, nullptr, nullptr, nullptr},
    {"Command2", 6240, 3480, 2415, 1335, kYellow, kDefault, 15.75, true, false, {},
     nullptr, "Перевірити число з поля введення", nullptr},
    {"Text1", 6240, 840, 2415, 615, kYellow, kRed, 18, true, false, Qt::AlignCenter,
     "Ваше число", "Поле, куди вводять число", nullptr},
    {"Command1", 240, 1560, 2775, 615, kYellow, kDefault, 12, true, false, {}, nullptr, nullptr, nullptr},
    // The credits' quotes and dash would be read out as marks.
    {"Label6", 240, 6120, 8535, 735, kDefault, kDefault, 15.75, false, true, kLeft,
     "Гра Тарвіна, вгадай задумане число за якнайменше ходів", "Про гру", nullptr},
    {"Label1", 360, 5640, 8295, 615, kDefault, kRed, 15.75, true, false, kLeft,
     nullptr, "Рядок стану з кількістю ходів і часом гри", nullptr},
    {"Label5", 1680, 240, 1215, 1095, kDefault, kDarkRed, 48, true, false, kCentre,
     nullptr, "Секунди годинника гри", nullptr},
    {"Label4", 1320, 240, 375, 1095, kDefault, kDarkRed, 48, true, false, kCentre,
     nullptr, "Роздільник хвилин і секунд", nullptr},
    {"Label3", 360, 240, 975, 1095, kDefault, kDarkRed, 48, true, false, kCentre,
     nullptr, "Хвилини годинника гри", nullptr},
    {"Label2", 3600, 240, 4695, 495, kDefault, kRed, 15.75, true, false, kCentre,
     nullptr, "Підказка, в яких межах число, а після виграшу повідомлення про виграш", nullptr},
};

// The row of the control called `name`. Evaluated while compiling: a name the
// table lacks stops the build, and the compiler's message quotes it.
consteval std::size_t RowOf(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kLayout); ++i) {
    if (kLayout[i].name == name) return i;
  }
  throw "no control of that name in the layout table";
}

// The order in which a sighted player reads the window: the clock and the
// prompt along the top, then the columns from left to right, then the lines
// along the bottom.
constexpr std::size_t kReadingOrder[] = {
    RowOf("Label3"),   RowOf("Label4"),   RowOf("Label5"),   RowOf("Label2"), RowOf("Command1"), RowOf("Command3"),
    RowOf("Command5"), RowOf("Command6"), RowOf("Command7"), RowOf("List1"),  RowOf("Text1"),    RowOf("Picture3"),
    RowOf("Picture1"), RowOf("Command2"), RowOf("cmdend"),   RowOf("Label1"), RowOf("Label6"),
};

consteval bool EachRowOnce(const std::size_t (&order)[std::size(kLayout)]) {
  for (std::size_t row = 0; row < std::size(kLayout); ++row) {
    if (std::count(std::begin(order), std::end(order), row) != 1) return false;
  }
  return true;
}
static_assert(EachRowOnce(kReadingOrder), "the reading order must hold every control once");

// The top level as a screen reader expects it: a frame named by the caption,
// whose children are the controls in reading order and then the news.
class FormAccessible final : public QAccessibleWidget {
 public:
  explicit FormAccessible(Form1* form) : QAccessibleWidget(form, QAccessible::Window) {}

  int childCount() const override { return int(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAccessibleInterface*> children = Children();
    return index >= 0 && index < children.size() ? children[index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return int(Children().indexOf(const_cast<QAccessibleInterface*>(child)));
  }

 private:
  QList<QAccessibleInterface*> Children() const {
    const auto* form = static_cast<const Form1*>(widget());
    QList<QAccessibleInterface*> children;
    for (QWidget* control : form->ReadingOrder()) children << QAccessible::queryAccessibleInterface(control);
    children << form->TheNews().Interface();
    return children;
  }
};

// Form1 has no meta-object of its own, so it is asked for as a QWidget.
QAccessibleInterface* FormFactory(const QString&, QObject* object) {
  if (auto* form = dynamic_cast<Form1*>(object)) return new FormAccessible(form);
  return nullptr;
}

int Pixels(int twips) { return twips / kTwipsPerPixel; }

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

QFont LayoutFont(const ControlLayout& row) {
  QFont font(LayoutFamily());
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(row.points);
  font.setBold(row.bold);
  font.setItalic(row.italic);
  return font;
}

// Background and text roles differ by kind of control.
void ApplyColours(QWidget* widget, const ControlLayout& row) {
  QPalette palette = widget->palette();
  const bool isEntry = qobject_cast<QLineEdit*>(widget) || qobject_cast<HistoryList*>(widget);
  const bool isButton = qobject_cast<QPushButton*>(widget);
  if (row.back != kDefault) palette.setColor(isEntry ? QPalette::Base : QPalette::Button, StoredColor(row.back));
  if (row.fore != kDefault) {
    palette.setColor(isEntry ? QPalette::Text : isButton ? QPalette::ButtonText : QPalette::WindowText,
                     StoredColor(row.fore));
  }
  widget->setPalette(palette);
}

QLabel* MakeLabel(QLabel* label, const char* text) {
  label->setText(QString::fromUtf8(text));
  label->setWordWrap(true);
  return label;
}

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

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

Form1::Form1(std::unique_ptr<runtime::RandomSource> random) : random_(std::move(random)) {
  using game::kLevels;
  static_assert(std::size(kLayout) == kControlCount);
  // Installed after QApplication's own, which would otherwise be asked first.
  static const bool accessible = (QAccessible::installFactory(FormFactory), true);
  (void)accessible;
  news_ = std::make_unique<News>(this);
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Гра \"Тарвіна\""));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(NetpbmImage(QStringLiteral(":/assets/cup.pam"))));
  icon.addPixmap(QPixmap::fromImage(NetpbmImage(QStringLiteral(":/assets/cup@2x.pam"))));
  setWindowIcon(icon);
  setFixedSize(Pixels(kClientWidth), Pixels(kClientHeight));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, StoredColor(kGreen));
  setPalette(palette);
  setAutoFillBackground(true);

  // While it is made, the entry lays out its empty text in the application's font
  // and then in its own, both the desktop's until set; loading that font, through
  // a slow search for a stand-in, was a tenth of start-up. Lend both the level
  // buttons' font meanwhile, which the first frame shows anyway; the entry takes up
  // its own once it is first needed. Nothing in the window draws with the window's
  // own font.
  const QFont lentFont = LayoutFont(kLayout[RowOf("Command1")]);
  std::optional<ApplicationFontLoan> loan(std::in_place, lentFont);
  setFont(lentFont);

  // Created in the order the layout lists them, so later ones lie on top.
  Picture3 = Named(new PictureBox(this), RowOf("Picture3"));
  Picture3->SetPicture(NetpbmImage(QStringLiteral(":/assets/chips.ppm")),
                       NetpbmImage(QStringLiteral(":/assets/chips@2x.ppm")));
  Picture1 = Named(new PictureBox(this), RowOf("Picture1"));
  Picture1->SetPicture(NetpbmImage(QStringLiteral(":/assets/banknotes.ppm")),
                       NetpbmImage(QStringLiteral(":/assets/banknotes@2x.ppm")));
  Picture1->hide();
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  const auto button = [this](std::size_t row, const char* caption) {
    return Named<QPushButton>(new ColouredButton(QString::fromUtf8(caption), this), row);
  };
  Command7 = button(RowOf("Command7"), kLevels[4].caption);
  Command6 = button(RowOf("Command6"), kLevels[3].caption);
  Command5 = button(RowOf("Command5"), kLevels[2].caption);
  List1 = Named(new HistoryList(this), RowOf("List1"));
  cmdend = button(RowOf("cmdend"), "Здаюсь");
  Command3 = button(RowOf("Command3"), kLevels[1].caption);
  Command2 = button(RowOf("Command2"), "Грати");
  Command2->setEnabled(false);
  Text1 = Named<QLineEdit>(new GuessEntry(this), RowOf("Text1"));
  Text1->setMaxLength(std::numeric_limits<int>::max());
  Command1 = button(RowOf("Command1"), kLevels[0].caption);
  Label6 = Named(MakeLabel(new QLabel(this), "Гра \"Тарвіна\" — вгадай задумане число за якнайменше ходів."),
                 RowOf("Label6"));
  Label1 = Named(static_cast<StatusLine*>(MakeLabel(new StatusLine(this), "")), RowOf("Label1"));
  Label5 = Named(MakeLabel(new QLabel(this), "00"), RowOf("Label5"));
  Label4 = Named(MakeLabel(new QLabel(this), ":"), RowOf("Label4"));
  Label3 = Named(MakeLabel(new QLabel(this), "00"), RowOf("Label3"));
  Label2 = Named(MakeLabel(new QLabel(this), ""), RowOf("Label2"));
  ApplyLayout();
  loan.reset();

  const QList<QWidget*> focusOrder{Command1, Text1, Command2, Command3, cmdend, List1,
                                   Command5, Command6, Command7, Picture1, Picture3};
  for (qsizetype i = 1; i < focusOrder.size(); ++i) setTabOrder(focusOrder[i - 1], focusOrder[i]);

  for (std::size_t i = 0; i < kLevels.size(); ++i) {
    connect(ButtonFor(kLevels[i].button), &QPushButton::clicked, this,
            [this, level = int(i) + 1] {
              game::StartLevel(state_, *this, *random_, level);
              TellNews();
            });
  }
  connect(Command2, &QPushButton::clicked, this, [this] {
    game::JudgeGuess(state_, *this);
    TellNews();
  });
  connect(Timer1, &QTimer::timeout, this, [this] { game::TickClock(state_, *this); });
  connect(cmdend, &QPushButton::clicked, qApp, &QCoreApplication::quit);

  Command1->setFocus();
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

Form1::~Form1() = default;

QList<QWidget*> Form1::ReadingOrder() const {
  QList<QWidget*> order;
  for (const std::size_t row : kReadingOrder) order << controls_[row];
  return order;
}

// One piece of news for the whole move, the new row first: a reader that spoke
// each change alone would cut one off with the next.
void Form1::TellNews() {
  QStringList pieces;
  for (const QString& piece : {pending_.row, pending_.prompt, pending_.status, pending_.picture}) {
    // The win's message is already the end of the winning row.
    if (!piece.isEmpty() && !(piece == pending_.prompt && pending_.row.endsWith(piece))) pieces << piece;
  }
  pending_ = {};
  news_->Tell(pieces.join(QStringLiteral(". ")));
}

// Controls carry their layout names, and are found by their rows in the table.
template <class Control>
Control* Form1::Named(Control* control, std::size_t row) {
  control->setObjectName(QLatin1StringView(kLayout[row].name));
  controls_[row] = control;
  return control;
}

void Form1::ApplyLayout() {
  for (std::size_t i = 0; i < std::size(kLayout); ++i) {
    const ControlLayout& row = kLayout[i];
    QWidget* widget = controls_[i];
    if (!widget) qFatal("the window has no control %s", row.name);
    widget->setGeometry(Pixels(row.left), Pixels(row.top), Pixels(row.width), Pixels(row.height));
    if (row.points > 0) widget->setFont(LayoutFont(row));
    ApplyColours(widget, row);
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setAlignment(row.alignment);
    if (auto* entry = qobject_cast<QLineEdit*>(widget)) entry->setAlignment(row.alignment);
    if (row.accessibleName) widget->setAccessibleName(QString::fromUtf8(row.accessibleName));
    if (row.description) widget->setAccessibleDescription(QString::fromUtf8(row.description));
  }
  // The picture boxes keep the standard background, not the window's green. A
  // palette handed over whole would only inherit the green again; and where the
  // screen scales, the background shows between the border's thin lines.
  for (PictureBox* box : {Picture1, Picture3}) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    box->setPalette(palette);
  }
  for (const game::Level& level : game::kLevels) {
    ButtonFor(level.button)
        ->setAccessibleDescription(QStringLiteral("Почати гру з числом від 1 до %1").arg(level.bound, 0, 'f', 0));
  }

  // The history shows whole rows only: its height drops to a whole number of them.
  const int rowHeight = List1->RowHeight();
  const int frame = 2 * List1->frameWidth();
  List1->resize(List1->width(), frame + (List1->height() - frame) / rowHeight * rowHeight);
}

void Form1::closeEvent(QCloseEvent* event) {
  // A tool window closing would not end the application by itself.
  event->accept();
  QCoreApplication::quit();
}

QPushButton* Form1::ButtonFor(game::Button button) const {
  switch (button) {
    case game::Button::Command1: return Command1;
    case game::Button::Command3: return Command3;
    case game::Button::Command5: return Command5;
    case game::Button::Command6: return Command6;
    case game::Button::Command7: return Command7;
    case game::Button::Command2: return Command2;
  }
  return nullptr;
}

void Form1::SetEnabled(game::Button button, bool enabled) {
  QPushButton* target = ButtonFor(button);
  // A disabled button cannot keep the focus, and the next stop Qt would hand it
  // to can be the give-up button; the entry is where the player types next.
  if (!enabled && focusWidget() == target) Text1->setFocus();
  target->setEnabled(enabled);
}

std::u16string_view Form1::Text1Text() {
  text1Snapshot_ = Text1->text();
  const QStringView view(text1Snapshot_);
  return {view.utf16(), std::size_t(view.size())};
}

void Form1::SetText1Text(std::string_view text) { Text1->setText(FromUtf8(text)); }

void Form1::Text1SetFocus() { Text1->setFocus(); }

void Form1::List1Clear() { List1->Clear(); }

void Form1::List1AddItem(std::string_view row) {
  pending_.row = FromUtf8(row);
  List1->AddRow(pending_.row);
}

void Form1::SetCaption(game::Label label, std::string_view caption) {
  QLabel* target = nullptr;
  switch (label) {
    case game::Label::Label1: target = Label1; break;
    case game::Label::Label2: target = Label2; break;
    case game::Label::Label3: target = Label3; break;
    case game::Label::Label5: target = Label5; break;
  }
  target->setText(FromUtf8(caption));
  if (label == game::Label::Label1) pending_.status = target->text();
  if (label == game::Label::Label2) pending_.prompt = target->text();
}

// isHidden(), not isVisible(): the colon's own setting, whether or not the window is on screen.
bool Form1::Label4Visible() { return !Label4->isHidden(); }

void Form1::SetLabel4Visible(bool visible) { Label4->setVisible(visible); }

void Form1::SetVisible(game::Picture picture, bool visible) {
  const bool stake = picture == game::Picture::Picture3;
  PictureBox* box = stake ? Picture3 : Picture1;
  if (visible && box->isHidden()) {
    const std::size_t row = stake ? RowOf("Picture3") : RowOf("Picture1");
    pending_.picture = QString::fromUtf8(kLayout[row].newsWhenShown);
  }
  box->setVisible(visible);
}

void Form1::SetTimer1Enabled(bool enabled) {
  if (enabled) {
    Timer1->start();
  } else {
    Timer1->stop();
  }
}
