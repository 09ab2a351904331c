// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// Conversions between numbers and text. None of them looks at the C locale:
// the decimal point is always ".", and there are never thousands separators.
namespace runtime {

// The number at the start of `text`, after any leading blanks (spaces, tabs):
//   [+|-] digits [. digits] [(e|E) [+|-] digits]
// with at least one digit before or after the point; an exponent counts only
// when a digit follows its letter. Text that does not begin with such a number
// gives 0. "nan", "inf" and "0x..." are not numbers here ("0x1A" gives 0).
// A magnitude beyond the largest double gives the largest double of that sign;
// one too small for a double gives zero of that sign.
// Reads each character at most once and keeps no copy of the text.
double TextToNumber(std::u16string_view text);

// " 42", "-5", " 42.5": a blank stands where a minus would. Whole numbers below
// 1e15 show all their digits; others use the fewest digits that read back as the
// same double, switching to "1.5e+20" form for very large or very small ones.
std::string SignedNumberText(double value);

// Digits only: no blank, no leading zeros ("1", "17"). Any double is written
// in full: 1e64 as its 65 digits, the largest double as its 309.
std::string PlainNumberText(double value);

// A whole number 0 to 99 as exactly two digits ("05").
std::string TwoDigitText(int value);

}  // namespace runtime
