// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <charconv>
#include <cstdint>
#include <system_error>

// Decimal text to double and back, exactly as the C++ standard asks of
// std::from_chars and std::to_chars, for standard libraries that lack their
// floating-point forms (the browser build's). Worked out with whole numbers of
// any size, so every result is exact: correctly rounded reading, shortest
// writing.
namespace runtime {

// Where a decimal exponent read from text is capped: far beyond any double, yet
// far from overflowing the sums made with it.
inline constexpr std::int64_t kExponentCap = std::int64_t{1} << 40;

// Reads [-]digits[.digits][(e|E)[+|-]digits] at `first`, with at least one
// digit, rounded to the nearest double, ties to the even one. A value that
// rounds to infinity, or a nonzero one that rounds to zero, gives
// result_out_of_range and leaves `value` alone; text that is not a number gives
// invalid_argument with ptr == first.
std::from_chars_result DecimalFromChars(const char* first, const char* last, double& value);

// Writes `value` in fixed ("1234.5") or scientific ("1.2345e+03") form with
// the fewest digits that read back as the same double; in fixed form a whole
// number of 2^53 or more is written with all its digits, as the nearest of the
// shortest texts. Any other format counts as scientific. value_too_large when
// the text does not fit.
std::to_chars_result DecimalToChars(char* first, char* last, double value, std::chars_format format);

// The standard library's conversions where it has them, ours elsewhere (and
// where TARVINA_OWN_DECIMAL asks for ours, so that the desktop's tests run them too).
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) && !defined(TARVINA_OWN_DECIMAL)
  return std::from_chars(first, last, value);
#else
  return DecimalFromChars(first, last, value);
#endif
}

inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
#if defined(__cpp_lib_to_chars) && !defined(TARVINA_OWN_DECIMAL)
  return std::to_chars(first, last, value, format);
#else
  return DecimalToChars(first, last, value, format);
#endif
}

}  // namespace runtime
