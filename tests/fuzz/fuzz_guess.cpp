// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the game as the entry's text and checks what every
// guess must give: one verdict, a well-formed history row, and the number that
// an independent reading of the same text gives.
//
// Byte 0 chooses how the rest becomes text: even, one character per byte; odd,
// UTF-16 code units (lone surrogates included). Byte 1 chooses the secret.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../fake_view.h"
#include "game/game.h"
#include "runtime/convert.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The number at the start of the text, read the simple way: pick out the
// characters of the number, then let the C library convert them.
double Reference(const std::u16string& text) {
  std::string number;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) number += char(text[i++]);
  bool digits = false;
  for (; i < text.size() && IsDigit(text[i]); ++i, digits = true) number += char(text[i]);
  if (i < text.size() && text[i] == u'.') {
    number += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i, digits = true) number += char(text[i]);
  }
  if (!digits) return 0;
  if (i + 1 < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (text[j] == u'+' || text[j] == u'-') exponent += char(text[j++]);
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j) exponent += char(text[j]);
      number += exponent;
    }
  }
  if (number[0] == '+') number.erase(0, 1);
  const double value = std::strtod(number.c_str(), nullptr);
  if (std::isinf(value)) return std::copysign(1.7976931348623157e308, value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::u16string text;
  if (data[0] % 2 == 0) {
    text.assign(data + 2, data + size);
  } else {
    text.resize((size - 2) / 2);
    std::memcpy(text.data(), data + 2, text.size() * sizeof(char16_t));
  }

  game::GameState state;
  FakeView view;
  FixedRandom random(data[1] / 256.0);
  game::StartLevel(state, view, random, 1 + data[1] % 5);
  view.entry = text;
  game::JudgeGuess(state, view);

  const double guess = state.guessValue;
  Require(std::isfinite(guess), "the guess is a finite number");
  Require((guess > state.secretNumber) + (guess < state.secretNumber) + (guess == state.secretNumber) == 1,
          "exactly one comparison holds");
  const double expected = Reference(text);
  Require(guess == expected, "the guess is the number at the start of the text");

  Require(view.history.size() == 1, "one row per guess");
  const std::string& row = view.history[0];
  const std::string& verdict = state.verdictText;
  Require(verdict == " Багато" || verdict == " Мало" || verdict == " Отримай виграш", "a verdict is given");
  Require(row.size() > verdict.size() && row.compare(row.size() - verdict.size(), verdict.size(), verdict) == 0,
          "the row ends with the verdict");
  Require(row[0] == ' ' || row[0] == '-', "the row starts with a blank or a minus");
  const std::string shown = row.substr(0, row.size() - verdict.size());
  Require(runtime::TextToNumber(std::u16string(shown.begin(), shown.end())) == guess,
          "the row shows the guess exactly");
  Require(view.statusLine.rfind("Кількість ходів -1. Час виконання: -0- хвилин, 0- секунд", 0) == 0,
          "the status line counts the move");
  return 0;
}
