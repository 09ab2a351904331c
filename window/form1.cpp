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

struct TextFont {
  qreal points;  // 0: the control shows no text of its own
  bool bold, italic;
};
constexpr TextFont kNoText{};
constexpr TextFont Bold(qreal points) { return {points, true, false}; }
constexpr TextFont Italic(qreal points) { return {points, false, true}; }

// Each control's place and looks, in the order in which the layout stores them.
// Colours are stored blue, green, red; alignment is for labels and the entry.
struct ControlLayout {
  const char* name;
  int left, top, width, height;  // twips
  quint32 back, fore;
  TextFont font;
  Qt::Alignment alignment;
};

constexpr ControlLayout kLayout[] = {
    // name      left  top   width height back      fore      font          alignment
    {"Picture3", 6240, 1560, 2415, 1815, kDefault, kDefault, kNoText,      {}},
    {"Picture1", 6240, 1560, 2415, 1815, kDefault, kDefault, kNoText,      {}},
    {"Command7", 240,  4920, 2775, 615,  kYellow,  kDefault, Bold(12),     {}},
    {"Command6", 240,  4080, 2775, 615,  kYellow,  kDefault, Bold(12),     {}},
    {"Command5", 240,  3240, 2775, 615,  kYellow,  kDefault, Bold(12),     {}},
    {"List1",    3240, 840,  2775, 4680, kYellow,  kBlue,    Bold(14.25),  {}},
    {"cmdend",   6240, 4920, 2415, 615,  kYellow,  kDefault, Bold(20.25),  {}},
    {"Command3", 240,  2400, 2775, 615,  kYellow,  kDefault, Bold(12),     {}},
    {"Command2", 6240, 3480, 2415, 1335, kYellow,  kDefault, Bold(15.75),  {}},
    {"Text1",    6240, 840,  2415, 615,  kYellow,  kRed,     Bold(18),     Qt::AlignCenter},
    {"Command1", 240,  1560, 2775, 615,  kYellow,  kDefault, Bold(12),     {}},
    {"Label6",   240,  6120, 8535, 735,  kDefault, kDefault, Italic(15.75), kLeft},
    {"Label1",   360,  5640, 8295, 615,  kDefault, kRed,     Bold(15.75),  kLeft},
    {"Label5",   1680, 240,  1215, 1095, kDefault, kDarkRed, Bold(48),     kCentre},
    {"Label4",   1320, 240,  375,  1095, kDefault, kDarkRed, Bold(48),     kCentre},
    {"Label3",   360,  240,  975,  1095, kDefault, kDarkRed, Bold(48),     kCentre},
    {"Label2",   3600, 240,  4695, 495,  kDefault, kRed,     Bold(15.75),  kCentre},
};

// A control by its row in the layout table, named by its name there. Evaluated
// while compiling: a name the table lacks stops the build, and the compiler's
// message quotes it.
struct Row {
  consteval Row(const char* name) : index(Find(name)) {}
  std::size_t index;

 private:
  static consteval std::size_t Find(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kLayout); ++i) {
      if (std::string_view(kLayout[i].name) == name) return i;
    }
    throw "no control of that name in the layout table";
  }
};

// What a screen reader is told of a control besides what it shows: its name,
// where it shows none or one that would read badly; what the control is; and
// for a picture, the news when it comes into view. A control without a name
// here is named by its text; the level buttons are described from the level
// table.
struct ControlSpeech {
  Row control;
  const char* name;
  const char* description;
  const char* newsWhenShown = nullptr;
};

constexpr ControlSpeech kSpeech[] = {
    {"Picture3", "Стоси фішок казино", "Ставка у грі, фішки казино до вгаданого числа",
     "Банкноти змінилися на фішки"},
    {"Picture1", "Пачки банкнот", "Виграш, пачки банкнот після вгаданого числа", "Фішки змінилися на пачки банкнот"},
    {"List1", "Історія ходів", "Ваші числа і відповіді гри, по рядку на хід"},
    {"cmdend", nullptr, "Здатися і закрити гру"},
    {"Command2", nullptr, "Перевірити число з поля введення"},
    {"Text1", "Ваше число", "Поле, куди вводять число"},
    // The credits' quotes and dash would be read out as marks.
    {"Label6", "Гра Тарвіна, вгадай задумане число за якнайменше ходів", "Про гру"},
    {"Label1", nullptr, "Рядок стану з кількістю ходів і часом гри"},
    {"Label5", nullptr, "Секунди годинника гри"},
    {"Label4", nullptr, "Роздільник хвилин і секунд"},
    {"Label3", nullptr, "Хвилини годинника гри"},
    {"Label2", nullptr, "Підказка, в яких межах число, а після виграшу повідомлення про виграш"},
};

consteval const ControlSpeech& SpeechOf(Row control) {
  for (const ControlSpeech& speech : kSpeech) {
    if (speech.control.index == control.index) return speech;
  }
  throw "no screen-reader texts for that control";
}

// The order in which a sighted player reads the window.
constexpr Row kReadingOrder[] = {
    "Label3",   "Label4",   "Label5",   "Label2",               // along the top
    "Command1", "Command3", "Command5", "Command6", "Command7",  // the levels down the left
    "List1",                                                    // the history
    "Text1",    "Picture3", "Picture1", "Command2", "cmdend",   // down the right
    "Label1",   "Label6",                                       // along the bottom
};

// The order in which Tab moves the focus.
constexpr Row kFocusOrder[] = {
    "Command1", "Text1",    "Command2", "Command3", "cmdend", "List1",
    "Command5", "Command6", "Command7", "Picture1", "Picture3",
};

consteval bool EachRowOnce(const Row (&order)[std::size(kLayout)]) {
  for (std::size_t row = 0; row < std::size(kLayout); ++row) {
    if (std::count_if(std::begin(order), std::end(order), [row](Row in) { return in.index == row; }) != 1) return false;
  }
  return true;
}
static_assert(EachRowOnce(kReadingOrder), "the reading order must hold every control once");

// The rows of the buttons the game enables and disables.
Row RowOf(game::Button button) {
  switch (button) {
    case game::Button::Command1: return "Command1";
    case game::Button::Command3: return "Command3";
    case game::Button::Command5: return "Command5";
    case game::Button::Command6: return "Command6";
    case game::Button::Command7: return "Command7";
    case game::Button::Command2: return "Command2";
  }
  qFatal("not a button of the game");
}

// The top level as a screen reader expects it: a frame named by the caption,
// whose children are the controls in reading order and then the news.
class FormAccessible final : public QAccessibleWidget {
 public:
  explicit FormAccessible(Form1* form) : QAccessibleWidget(form, QAccessible::Window), form_(form) {}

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

 private:
  QList<QAccessibleInterface*> Children() const {
    QList<QAccessibleInterface*> children;
    for (QWidget* control : form_->ReadingOrder()) children << QAccessible::queryAccessibleInterface(control);
    children << form_->TheNews().Interface();
    return children;
  }

  const Form1* form_;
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

QFont LayoutFont(TextFont text) {
  QFont font(LayoutFamily());
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(text.points);
  font.setBold(text.bold);
  font.setItalic(text.italic);
  return font;
}

// A row's place, font and colours on its control, the colours in the palette
// roles that kind of control paints its background and text with.
void SetLooks(QWidget* control, const ControlLayout& row, QPalette::ColorRole back, QPalette::ColorRole fore) {
  control->setGeometry(Pixels(row.left), Pixels(row.top), Pixels(row.width), Pixels(row.height));
  if (row.font.points > 0) control->setFont(LayoutFont(row.font));
  QPalette palette = control->palette();
  if (row.back != kDefault) palette.setColor(back, StoredColor(row.back));
  if (row.fore != kDefault) palette.setColor(fore, StoredColor(row.fore));
  control->setPalette(palette);
}

void LayOut(QPushButton* button, const ControlLayout& row) {
  SetLooks(button, row, QPalette::Button, QPalette::ButtonText);
}

void LayOut(QLineEdit* entry, const ControlLayout& row) {
  SetLooks(entry, row, QPalette::Base, QPalette::Text);
  entry->setAlignment(row.alignment);
}

void LayOut(QLabel* label, const ControlLayout& row) {
  SetLooks(label, row, QPalette::Window, QPalette::WindowText);
  label->setAlignment(row.alignment);
  label->setWordWrap(true);
}

// The history shows whole rows only: its height drops to a whole number of them.
void LayOut(HistoryList* list, const ControlLayout& row) {
  SetLooks(list, row, QPalette::Base, QPalette::Text);
  const int rowHeight = list->RowHeight();
  const int frame = 2 * list->frameWidth();
  list->resize(list->width(), frame + (list->height() - frame) / rowHeight * rowHeight);
}

// The picture boxes keep the standard background, not the window's green. A
// palette handed over whole would only inherit the green again; and where the
// screen scales, the background shows between the border's thin lines.
void LayOut(PictureBox* box, const ControlLayout& row) {
  SetLooks(box, row, QPalette::Window, QPalette::WindowText);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  box->setPalette(palette);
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
  const QFont lentFont = LayoutFont(kLayout[Row("Command1").index].font);
  std::optional<ApplicationFontLoan> loan(std::in_place, lentFont);
  setFont(lentFont);
  MakeControls();
  loan.reset();

  for (std::size_t i = 1; i < std::size(kFocusOrder); ++i) {
    setTabOrder(controls_[kFocusOrder[i - 1].index], controls_[kFocusOrder[i].index]);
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
  for (const Row row : kReadingOrder) order << controls_[row.index];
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

// Each control is made and laid out in the order the layout lists them, so
// later ones lie on top; it carries its name there, and is found by its row.
void Form1::MakeControls() {
  const auto place = [this](Row row, auto* control) {
    control->setObjectName(QLatin1StringView(kLayout[row.index].name));
    LayOut(control, kLayout[row.index]);
    controls_[row.index] = control;
    return control;
  };
  // A level's button, made from the level in the level table that names it.
  const auto levelButton = [this, &place](Row row) -> QPushButton* {
    using game::kLevels;
    const auto level = std::find_if(kLevels.begin(), kLevels.end(),
                                    [row](const game::Level& each) { return RowOf(each.button).index == row.index; });
    if (level == kLevels.end()) qFatal("%s starts no level", kLayout[row.index].name);
    QPushButton* button = place(row, new ColouredButton(QString::fromUtf8(level->caption), this));
    button->setAccessibleDescription(QStringLiteral("Почати гру з числом від 1 до %1").arg(level->bound, 0, 'f', 0));
    connect(button, &QPushButton::clicked, this, [this, number = int(level - kLevels.begin()) + 1] {
      game::StartLevel(state_, *this, *random_, number);
      TellNews();
    });
    return button;
  };

  Picture3 = place("Picture3", new PictureBox(this));
  Picture3->SetPicture(NetpbmImage(QStringLiteral(":/assets/chips.ppm")),
                       NetpbmImage(QStringLiteral(":/assets/chips@2x.ppm")));
  Picture1 = place("Picture1", new PictureBox(this));
  Picture1->SetPicture(NetpbmImage(QStringLiteral(":/assets/banknotes.ppm")),
                       NetpbmImage(QStringLiteral(":/assets/banknotes@2x.ppm")));
  Picture1->hide();
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  Command7 = levelButton("Command7");
  Command6 = levelButton("Command6");
  Command5 = levelButton("Command5");
  List1 = place("List1", new HistoryList(this));
  cmdend = place("cmdend", new ColouredButton(QStringLiteral("Здаюсь"), this));
  Command3 = levelButton("Command3");
  Command2 = place("Command2", new ColouredButton(QStringLiteral("Грати"), this));
  Command2->setEnabled(false);
  Text1 = place("Text1", new GuessEntry(this));
  Text1->setMaxLength(std::numeric_limits<int>::max());
  Command1 = levelButton("Command1");
  Label6 = place("Label6",
                 new QLabel(QStringLiteral("Гра \"Тарвіна\" — вгадай задумане число за якнайменше ходів."), this));
  Label1 = place("Label1", new StatusLine(this));
  Label5 = place("Label5", new QLabel(QStringLiteral("00"), this));
  Label4 = place("Label4", new QLabel(QStringLiteral(":"), this));
  Label3 = place("Label3", new QLabel(QStringLiteral("00"), this));
  Label2 = place("Label2", new QLabel(this));

  for (std::size_t row = 0; row < std::size(kLayout); ++row) {
    if (!controls_[row]) qFatal("the window has no control %s", kLayout[row].name);
  }
  for (const ControlSpeech& speech : kSpeech) {
    QWidget* control = controls_[speech.control.index];
    if (speech.name) control->setAccessibleName(QString::fromUtf8(speech.name));
    control->setAccessibleDescription(QString::fromUtf8(speech.description));
  }
}

void Form1::closeEvent(QCloseEvent* event) {
  // A tool window closing would not end the application by itself.
  event->accept();
  QCoreApplication::quit();
}

void Form1::SetEnabled(game::Button button, bool enabled) {
  QWidget* target = controls_[RowOf(button).index];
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
    pending_.picture =
        QString::fromUtf8(stake ? SpeechOf("Picture3").newsWhenShown : SpeechOf("Picture1").newsWhenShown);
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
