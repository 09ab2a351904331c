// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/convert.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "runtime/decimal.h"

namespace runtime {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Whether a decimal number rounds up or down to a double is settled within its
// first 768 significant digits (a midpoint between two doubles has at most
// 767), so only the first 770 are kept, a margin of two; one more digit, 1 or
// 0, stands for whether anything nonzero follows them.
constexpr int kKeptDigits = 770;

// Room for any double written out: the longest, a negative subnormal in fixed
// form ("-0." and 324 digits), is 327 characters.
using NumberBuffer = std::array<char, 400>;

// The text std::to_chars wrote. It cannot run out of room in a NumberBuffer;
// should it ever, stopping beats showing whatever the buffer held.
std::string_view Written(const char* first, std::to_chars_result result) {
  if (result.ec != std::errc{}) std::abort();
  return {first, static_cast<std::size_t>(result.ptr - first)};
}

// Reads an exponent's digits at `i`, saturating at kExponentCap.
std::int64_t ReadExponent(std::u16string_view text, std::size_t& i) {
  std::int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = std::min(value * 10 + (text[i] - u'0'), kExponentCap);
  }
  return value;
}

}  // namespace

double TextToNumber(std::u16string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;

  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }

  // The value is digits × 10^exponent, the digits without their leading zeros.
  char digits[kKeptDigits + 1];
  int kept = 0;
  bool dropped_nonzero = false;
  std::int64_t exponent = 0;
  bool any_digit = false;

  for (; i < n && IsDigit(text[i]); ++i) {
    any_digit = true;
    if (kept == 0 && text[i] == u'0') continue;
    if (kept < kKeptDigits) {
      digits[kept++] = static_cast<char>(text[i]);
    } else {
      dropped_nonzero |= text[i] != u'0';
      ++exponent;
    }
  }
  if (i < n && text[i] == u'.') {
    for (++i; i < n && IsDigit(text[i]); ++i) {
      any_digit = true;
      if (kept == 0 && text[i] == u'0') {
        --exponent;
      } else if (kept < kKeptDigits) {
        digits[kept++] = static_cast<char>(text[i]);
        --exponent;
      } else {
        dropped_nonzero |= text[i] != u'0';
      }
    }
  }
  if (!any_digit) return 0.0;

  if (i + 1 < n && (text[i] == u'e' || text[i] == u'E')) {
    std::size_t j = i + 1;
    bool exponent_negative = false;
    if (text[j] == u'+' || text[j] == u'-') {
      exponent_negative = text[j] == u'-';
      ++j;
    }
    if (j < n && IsDigit(text[j])) {
      const std::int64_t e = ReadExponent(text, j);
      exponent += exponent_negative ? -e : e;
    }
  }

  const double zero = negative ? -0.0 : 0.0;
  if (kept == 0) return zero;
  if (dropped_nonzero) {
    digits[kept++] = '1';
    --exponent;
  }

  const double largest = std::numeric_limits<double>::max();
  // The leading digit stands at 10^magnitude.
  const std::int64_t magnitude = exponent + kept - 1;
  if (magnitude > 308) return negative ? -largest : largest;
  if (magnitude < -330) return zero;

  // The digits, 'e' and the exponent, which the magnitude checks above keep
  // between -1100 and 308: five characters at most.
  char buffer[kKeptDigits + 1 + 16];
  char* end = std::copy(digits, digits + kept, buffer);
  *end++ = 'e';
  end += Written(end, std::to_chars(end, buffer + sizeof buffer, exponent)).size();

  double value = 0.0;
  const auto [ptr, ec] = FromChars(buffer, end, value);
  if (ec == std::errc::result_out_of_range) {
    value = magnitude > 0 ? largest : 0.0;
  }
  return negative ? -value : value;
}

std::string SignedNumberText(double value) {
  if (value == 0.0) return " 0";
  const double magnitude = std::fabs(value);
  const bool plain = magnitude >= 1e-5 && magnitude < 1e15;
  NumberBuffer buffer;
  buffer[0] = value < 0 ? '-' : ' ';
  const auto result = ToChars(buffer.data() + 1, buffer.data() + buffer.size(), magnitude,
                              plain ? std::chars_format::fixed : std::chars_format::scientific);
  return std::string(Written(buffer.data(), result));
}

std::string PlainNumberText(double value) {
  NumberBuffer buffer;
  const auto result = ToChars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(Written(buffer.data(), result));
}

std::string TwoDigitText(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace runtime
