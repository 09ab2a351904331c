// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's controls, once: where each stands, how it looks, what it shows
// when the window opens and what a screen reader is told of it, with the
// orders a player reads them and Tab moves through them. Plain C++, so that
// the window, the tests and the browser page's build (layout_json.cpp) all
// read it from here.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "game/game_view.h"
#include "game/levels.h"

namespace layout {

// Places are in twips, 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;
constexpr int Pixels(int twips) { return twips / kTwipsPerPixel; }

// The window's inside.
inline constexpr int kClientWidth = 8895, kClientHeight = 6900;
inline constexpr const char* kCaption = "Гра \"Тарвіна\"";

// Colours as the layout stores them: 0x00BBGGRR.
using Colour = std::uint32_t;
inline constexpr Colour kDefault = 0xFFFFFFFF;  // the toolkit's own; labels stay transparent
inline constexpr Colour kGreen = 0x0080FF80;
inline constexpr Colour kYellow = 0x0080FFFF;
inline constexpr Colour kBlue = 0x00FF0000;
inline constexpr Colour kRed = 0x000000FF;
inline constexpr Colour kDarkRed = 0x000000C0;
struct Rgb {
  int red, green, blue;
};
constexpr Rgb ToRgb(Colour stored) { return {int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF)}; }
inline constexpr Colour kWindowColour = kGreen;

struct Font {
  double points;  // 0: the control shows no text of its own
  bool bold, italic;
};
inline constexpr Font kNoText{};
constexpr Font Bold(double points) { return {points, true, false}; }
constexpr Font Italic(double points) { return {points, false, true}; }

enum class Kind { Picture, Button, History, Entry, Label, StatusLine };

// Left: from the top-left corner; Centre: centred across, from the top;
// Middle: centred both ways (the entry's one line).
enum class Align { None, Left, Centre, Middle };

// What a screen reader is told of a control besides what it shows: its name,
// where it shows none or one that would read badly (null: its text); what the
// control is; for a picture, the news when it comes into view.
struct Speech {
  const char* name;
  const char* description;
  const char* newsWhenShown = nullptr;
};

struct Control {
  const char* name;
  Kind kind;
  int left, top, width, height;  // twips
  Colour back, fore;
  Font font;
  Align align;
  const char* text;  // what it shows when the window opens; a level button's comes from its level
  Speech speech;
};

// In the order in which the layout stores them, which is the order they are
// made in: later ones lie on top.
inline constexpr Control kControls[] = {
    // name              kind           left  top   width height back      fore      font           align
    {"chipsPicture",     Kind::Picture, 6240, 1560, 2415, 1815, kDefault, kDefault, kNoText,       Align::None,   nullptr,
     {"Стоси фішок казино", "Ставка у грі, фішки казино до вгаданого числа", "Банкноти змінилися на фішки"}},
    {"banknotesPicture", Kind::Picture, 6240, 1560, 2415, 1815, kDefault, kDefault, kNoText,       Align::None,   nullptr,
     {"Пачки банкнот", "Виграш, пачки банкнот після вгаданого числа", "Фішки змінилися на пачки банкнот"}},
    {"level5Button",     Kind::Button,  240,  4920, 2775, 615,  kYellow,  kDefault, Bold(12),      Align::None,   nullptr,
     {nullptr, nullptr}},
    {"level4Button",     Kind::Button,  240,  4080, 2775, 615,  kYellow,  kDefault, Bold(12),      Align::None,   nullptr,
     {nullptr, nullptr}},
    {"level3Button",     Kind::Button,  240,  3240, 2775, 615,  kYellow,  kDefault, Bold(12),      Align::None,   nullptr,
     {nullptr, nullptr}},
    {"history",          Kind::History, 3240, 840,  2775, 4680, kYellow,  kBlue,    Bold(14.25),   Align::None,   "",
     {"Історія ходів", "Ваші числа і відповіді гри, по рядку на хід"}},
    {"giveUpButton",     Kind::Button,  6240, 4920, 2415, 615,  kYellow,  kDefault, Bold(20.25),   Align::None,   "Здаюсь",
     {nullptr, "Здатися і закрити гру"}},
    {"level2Button",     Kind::Button,  240,  2400, 2775, 615,  kYellow,  kDefault, Bold(12),      Align::None,   nullptr,
     {nullptr, nullptr}},
    {"playButton",       Kind::Button,  6240, 3480, 2415, 1335, kYellow,  kDefault, Bold(15.75),   Align::None,   "Грати",
     {nullptr, "Перевірити число з поля введення"}},
    {"entry",            Kind::Entry,   6240, 840,  2415, 615,  kYellow,  kRed,     Bold(18),      Align::Middle, "",
     {"Ваше число", "Поле, куди вводять число"}},
    {"level1Button",     Kind::Button,  240,  1560, 2775, 615,  kYellow,  kDefault, Bold(12),      Align::None,   nullptr,
     {nullptr, nullptr}},
    // The credits' quotes and dash would be read out as marks.
    {"credits",          Kind::Label,   240,  6120, 8535, 735,  kDefault, kDefault, Italic(15.75), Align::Left,
     "Гра \"Тарвіна\" — вгадай задумане число за якнайменше ходів.",
     {"Гра Тарвіна, вгадай задумане число за якнайменше ходів", "Про гру"}},
    {"statusLine",       Kind::StatusLine, 360, 5640, 8295, 615, kDefault, kRed,    Bold(15.75),   Align::Left,   "",
     {nullptr, "Рядок стану з кількістю ходів і часом гри"}},
    {"clockSeconds",     Kind::Label,   1680, 240,  1215, 1095, kDefault, kDarkRed, Bold(48),      Align::Centre, "00",
     {nullptr, "Секунди годинника гри"}},
    {"clockColon",       Kind::Label,   1320, 240,  375,  1095, kDefault, kDarkRed, Bold(48),      Align::Centre, ":",
     {nullptr, "Роздільник хвилин і секунд"}},
    {"clockMinutes",     Kind::Label,   360,  240,  975,  1095, kDefault, kDarkRed, Bold(48),      Align::Centre, "00",
     {nullptr, "Хвилини годинника гри"}},
    {"prompt",           Kind::Label,   3600, 240,  4695, 495,  kDefault, kRed,     Bold(15.75),   Align::Centre, "",
     {nullptr, "Підказка, в яких межах число, а після виграшу повідомлення про виграш"}},
};
inline constexpr std::size_t kControlCount = std::size(kControls);

// A control by its row in the table, named by its name there. Evaluated while
// compiling: a name the table lacks stops the build, and the compiler's
// message quotes it.
struct Row {
  consteval Row(const char* name) : index(Find(name)) {}
  std::size_t index;
  constexpr const Control& operator*() const { return kControls[index]; }
  constexpr const Control* operator->() const { return &kControls[index]; }
  friend constexpr bool operator==(Row a, Row b) { return a.index == b.index; }

 private:
  static consteval std::size_t Find(std::string_view name) {
    for (std::size_t i = 0; i < kControlCount; ++i) {
      if (std::string_view(kControls[i].name) == name) return i;
    }
    throw "no control of that name in the layout";
  }
};

// The controls the game names, by its own names for them.
inline constexpr Row kButtons[] = {"level1Button", "level2Button", "level3Button",
                                   "level4Button", "level5Button", "playButton"};
inline constexpr Row kLabels[] = {"statusLine", "prompt", "clockMinutes", "clockSeconds"};
inline constexpr Row kPictures[] = {"chipsPicture", "banknotesPicture"};
constexpr Row RowOf(game::Button button) { return kButtons[static_cast<std::size_t>(button)]; }
constexpr Row RowOf(game::Label label) { return kLabels[static_cast<std::size_t>(label)]; }
constexpr Row RowOf(game::Picture picture) { return kPictures[static_cast<std::size_t>(picture)]; }
static_assert(std::size(kButtons) == std::size_t(game::Button::Play) + 1);
static_assert(std::size(kLabels) == std::size_t(game::Label::ClockSeconds) + 1);
static_assert(std::size(kPictures) == std::size_t(game::Picture::Banknotes) + 1);

// The level, 1 to 5, that the control of the table's row `index` starts, or 0.
constexpr int LevelOf(std::size_t index) {
  for (std::size_t level = 0; level < game::kLevels.size(); ++level) {
    if (RowOf(game::kLevels[level].button).index == index) return int(level) + 1;
  }
  return 0;
}

// The order in which a sighted player reads the window.
inline constexpr Row kReadingOrder[] = {
    "clockMinutes", "clockColon",   "clockSeconds", "prompt",                           // along the top
    "level1Button", "level2Button", "level3Button", "level4Button", "level5Button",     // down the left
    "history",                                                                          // the middle
    "entry",        "chipsPicture", "banknotesPicture", "playButton", "giveUpButton",   // down the right
    "statusLine",   "credits",                                                          // along the bottom
};

// The order in which Tab moves the focus.
inline constexpr Row kFocusOrder[] = {
    "level1Button", "entry",        "playButton",   "level2Button",     "giveUpButton", "history",
    "level3Button", "level4Button", "level5Button", "banknotesPicture", "chipsPicture",
};

consteval bool EachControlOnce(const Row (&order)[kControlCount]) {
  for (std::size_t row = 0; row < kControlCount; ++row) {
    if (std::count_if(std::begin(order), std::end(order), [row](Row in) { return in.index == row; }) != 1) return false;
  }
  return true;
}
static_assert(EachControlOnce(kReadingOrder), "the reading order must hold every control once");

// A level's button takes its text from its level; every other control but the
// pictures has a text of its own.
consteval bool EachHasItsText() {
  for (std::size_t row = 0; row < kControlCount; ++row) {
    const Control& control = kControls[row];
    if (LevelOf(row) != 0 ? control.kind != Kind::Button || control.text
                          : control.kind != Kind::Picture && !control.text) {
      return false;
    }
  }
  return true;
}
static_assert(EachHasItsText(), "only a level's button has no text of its own, and only a button starts a level");

}  // namespace layout
