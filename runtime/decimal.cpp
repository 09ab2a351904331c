// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/decimal.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {
namespace {

// A whole number of any size, in 32-bit limbs, least significant first, with no
// zero limbs at the top (zero has none at all). Only what the conversions need.
class Natural {
 public:
  Natural() = default;
  explicit Natural(std::uint64_t value) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
  }

  bool IsZero() const { return limbs_.empty(); }

  int BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<int>(32 * (limbs_.size() - 1)) + 32 - std::countl_zero(limbs_.back());
  }

  // *this = *this * factor + addend
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void MultiplyByPowerOf10(int exponent) {
    for (; exponent >= 9; exponent -= 9) MultiplyAdd(1'000'000'000, 0);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 10;
    if (rest != 1) MultiplyAdd(rest, 0);
  }

  void ShiftLeft(int bits) {
    if (limbs_.empty() || bits == 0) return;
    const int whole = bits / 32, part = bits % 32;
    if (part != 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    // Grown, moved up and zero-filled rather than inserted at the front: GCC 16
    // at -O3 takes vector::insert here for a delete of a pointer into the block
    // (a false -Wfree-nonheap-object).
    if (whole == 0) return;
    const std::size_t size = limbs_.size();
    limbs_.resize(size + static_cast<std::size_t>(whole));
    std::move_backward(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(size), limbs_.end());
    std::fill_n(limbs_.begin(), whole, 0u);
  }

  void ShiftRightOne() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      limbs_[i] >>= 1;
      if (i + 1 < limbs_.size()) limbs_[i] |= limbs_[i + 1] << 31;
    }
    Trim();
  }

  friend int Compare(const Natural& a, const Natural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // *this -= other, which is not larger.
  void Subtract(const Natural& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t difference = std::int64_t{limbs_[i]} - borrow - (i < other.limbs_.size() ? other.limbs_[i] : 0);
      borrow = difference < 0;
      limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    Trim();
  }

  // Divides by `divisor` when the quotient is known to fit in 64 bits; keeps
  // the remainder.
  std::uint64_t DivideSmallQuotient(const Natural& divisor) {
    const int shift = std::max(0, BitLength() - divisor.BitLength());
    Natural step = divisor;
    step.ShiftLeft(shift);
    std::uint64_t quotient = 0;
    for (int bit = shift; bit >= 0; --bit) {
      if (Compare(*this, step) >= 0) {
        Subtract(step);
        quotient |= std::uint64_t{1} << bit;
      }
      step.ShiftRightOne();
    }
    return quotient;
  }

  // Divides by a small number; gives the remainder.
  std::uint32_t DivideSmall(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const std::uint64_t current = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
  }

  std::string DecimalDigits() const {
    if (limbs_.empty()) return "0";
    Natural rest = *this;
    std::string reversed;
    while (!rest.IsZero()) {
      std::uint32_t group = rest.DivideSmall(1'000'000'000);
      for (int i = 0; i < 9; ++i, group /= 10) reversed += static_cast<char>('0' + group % 10);
    }
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
    return {reversed.rbegin(), reversed.rend()};
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
constexpr int kSmallestExponent = -1074;  // of the last bit of a subnormal
constexpr int kLargestExponent = 971;     // of the last bit of the largest double

double FromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::uint64_t ToBits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// numerator × 2^twos / denominator, both sides kept whole: a negative power
// of two goes to the other side.
void ScaleByPowerOf2(Natural& numerator, Natural& denominator, int twos) {
  if (twos >= 0) {
    numerator.ShiftLeft(twos);
  } else {
    denominator.ShiftLeft(-twos);
  }
}

// The nonzero whole number `digits` × 10^exponent, rounded to a double.
double Round(Natural digits, std::int64_t exponent, int digit_count) {
  // Far enough out that the answer is plain, near enough to keep the numbers small.
  const std::int64_t magnitude = exponent + digit_count - 1;
  if (magnitude > 310) return kInfinity;
  if (magnitude < -326) return 0.0;

  Natural numerator = std::move(digits), denominator(1);
  if (exponent >= 0) {
    numerator.MultiplyByPowerOf10(static_cast<int>(exponent));
  } else {
    denominator.MultiplyByPowerOf10(static_cast<int>(-exponent));
  }

  // 2^binary <= value < 2^(binary + 1)
  int binary = numerator.BitLength() - denominator.BitLength();
  {
    Natural n = numerator, d = denominator;
    ScaleByPowerOf2(d, n, binary);
    if (Compare(n, d) < 0) --binary;
  }
  if (binary > kLargestExponent + 52) return kInfinity;

  // value / 2^last has 53 bits before the point (fewer for a subnormal).
  const int last = std::max(binary - 52, kSmallestExponent);
  ScaleByPowerOf2(denominator, numerator, last);
  std::uint64_t significand = numerator.DivideSmallQuotient(denominator);
  numerator.ShiftLeft(1);
  const int half = Compare(numerator, denominator);
  if (half > 0 || (half == 0 && (significand & 1) != 0)) ++significand;

  int exponent2 = last;
  if (significand == 2 * kHiddenBit) {
    significand = kHiddenBit;
    ++exponent2;
  }
  if (exponent2 > kLargestExponent) return kInfinity;
  if (significand < kHiddenBit) return FromBits(significand);
  return FromBits((static_cast<std::uint64_t>(exponent2 + 1075) << 52) | (significand - kHiddenBit));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The shortest decimal that reads back as a positive finite double:
// value ≈ digits × 10^exponent, with no trailing zeros in `digits`.
struct Shortest {
  std::uint64_t digits;
  int exponent;
};

// value = significand × 2^binary, exactly.
struct Binary {
  std::uint64_t significand;
  int exponent;
};

Binary Decompose(double value) {
  const std::uint64_t bits = ToBits(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & (kHiddenBit - 1);
  if (biased == 0) return {fraction, kSmallestExponent};
  return {fraction | kHiddenBit, biased - 1075};
}

// Sets numerator / denominator to value / 10^power.
void Fraction(Binary value, int power, Natural& numerator, Natural& denominator) {
  numerator = Natural(value.significand);
  denominator = Natural(1);
  ScaleByPowerOf2(numerator, denominator, value.exponent);
  if (power >= 0) {
    denominator.MultiplyByPowerOf10(power);
  } else {
    numerator.MultiplyByPowerOf10(-power);
  }
}

// The decimal exponent of the leading digit: 10^result <= value < 10^(result + 1).
int DecimalMagnitude(Binary value) {
  const int bits = 64 - std::countl_zero(value.significand) + value.exponent - 1;  // 2^bits <= value
  // bits × log10(2), with log10(2) rounded down: near the answer, but not always
  // below it, since the smaller factor lowers the product where bits is positive
  // and raises it where bits is negative. The loop steps either way.
  int guess = static_cast<int>((static_cast<std::int64_t>(bits) * 315653) >> 20);
  for (;;) {
    Natural numerator, denominator;
    Fraction(value, guess, numerator, denominator);
    if (Compare(numerator, denominator) < 0) {
      --guess;
      continue;
    }
    denominator.MultiplyAdd(10, 0);
    if (Compare(numerator, denominator) >= 0) {
      ++guess;
      continue;
    }
    return guess;
  }
}

// Whether some decimal of `length` significant digits reads back as `value`,
// and the nearest such one.
bool ShortestOfLength(Binary value, int magnitude, int length, Shortest& found) {
  const int power = magnitude - length + 1;  // the unit of the last digit
  Natural numerator, denominator;
  Fraction(value, power, numerator, denominator);
  const std::uint64_t below = numerator.DivideSmallQuotient(denominator);
  Natural& remainder = numerator;  // value / 10^power - below, times denominator
  if (remainder.IsZero()) {
    found = {below, power};
    return true;
  }

  // Half the gaps to the neighbouring doubles, in the same units times four:
  // 2^(binary-1) / 10^power × denominator × 4, a whole number; the gap below is
  // half as wide at a power of two.
  Natural gap_above(1);
  gap_above.ShiftLeft(std::max(value.exponent, 0) + 1);
  gap_above.MultiplyByPowerOf10(std::max(-power, 0));
  Natural gap_below = gap_above;
  const bool narrow_below = value.significand == kHiddenBit && value.exponent > kSmallestExponent;
  if (narrow_below) gap_below.ShiftRightOne();
  const bool ends_inclusive = (value.significand & 1) == 0;

  Natural distance_below = remainder;
  distance_below.ShiftLeft(2);
  Natural distance_above = denominator;
  distance_above.Subtract(remainder);
  distance_above.ShiftLeft(2);

  const auto inside = [&](const Natural& distance, const Natural& gap) {
    const int c = Compare(distance, gap);
    return c < 0 || (c == 0 && ends_inclusive);
  };
  const bool below_fits = inside(distance_below, gap_below);
  const bool above_fits = inside(distance_above, gap_above);
  if (!below_fits && !above_fits) return false;
  std::uint64_t digits = below;
  if (below_fits && above_fits) {
    const int c = Compare(distance_below, distance_above);
    if (c > 0 || (c == 0 && (below & 1) != 0)) digits = below + 1;
  } else if (above_fits) {
    digits = below + 1;
  }
  found = {digits, power};
  return true;
}

Shortest ShortestDecimal(Binary value) {
  const int magnitude = DecimalMagnitude(value);
  // A double always has a 17-digit decimal, and more digits never hurt, so the
  // shortest length is found by halving.
  int low = 1, high = 17;
  Shortest best{};
  ShortestOfLength(value, magnitude, high, best);
  while (low < high) {
    const int middle = (low + high) / 2;
    Shortest candidate;
    if (ShortestOfLength(value, magnitude, middle, candidate)) {
      high = middle;
      best = candidate;
    } else {
      low = middle + 1;
    }
  }
  while (best.digits % 10 == 0) {
    best.digits /= 10;
    ++best.exponent;
  }
  return best;
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
  return {std::copy(text.begin(), text.end(), first), std::errc()};
}

}  // namespace

std::from_chars_result DecimalFromChars(const char* first, const char* last, double& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;

  Natural digits;
  int digit_count = 0;  // without leading zeros
  std::int64_t exponent = 0;
  bool any_digit = false;
  const auto take = [&](char c) {
    any_digit = true;
    if (digit_count == 0 && c == '0') return;
    digits.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    ++digit_count;
  };
  for (; p != last && IsDigit(*p); ++p) take(*p);
  if (p != last && *p == '.') {
    for (++p; p != last && IsDigit(*p); ++p) {
      take(*p);
      --exponent;
    }
  }
  if (!any_digit) return {first, std::errc::invalid_argument};

  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    const bool exponent_negative = q != last && *q == '-';
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      std::int64_t written = 0;
      for (; q != last && IsDigit(*q); ++q) written = std::min(written * 10 + (*q - '0'), kExponentCap);
      exponent += exponent_negative ? -written : written;
      p = q;
    }
  }

  double result = 0.0;
  if (!digits.IsZero()) {
    result = Round(std::move(digits), exponent, digit_count);
    if (result == 0.0 || result == kInfinity) return {p, std::errc::result_out_of_range};
  }
  value = negative ? -result : result;
  return {p, std::errc()};
}

std::to_chars_result DecimalToChars(char* first, char* last, double value, std::chars_format format) {
  std::string text = (ToBits(value) >> 63) != 0 ? "-" : "";
  const Binary binary = Decompose(value);
  const bool fixed = format == std::chars_format::fixed;
  if (value != value) return Put(first, last, text + "nan");
  if (binary.exponent > kLargestExponent) return Put(first, last, text + "inf");
  if (binary.significand == 0) return Put(first, last, text + (fixed ? "0" : "0e+00"));

  if (fixed && binary.exponent >= 0) {
    Natural whole(binary.significand);
    whole.ShiftLeft(binary.exponent);
    return Put(first, last, text + whole.DecimalDigits());
  }

  const Shortest shortest = ShortestDecimal(binary);
  const std::string digits = std::to_string(shortest.digits);
  const std::string_view all(digits);
  const int count = static_cast<int>(digits.size());
  const int magnitude = shortest.exponent + count - 1;  // of the leading digit
  // Appended piece by piece: GCC 12 at -O3 takes text joined onto the front of
  // a string for an overlapping copy, and warns.
  if (fixed) {
    if (magnitude >= count - 1) {
      text += all;
      text.append(static_cast<std::size_t>(magnitude - count + 1), '0');
    } else if (magnitude >= 0) {
      const auto point = static_cast<std::size_t>(magnitude + 1);
      text += all.substr(0, point);
      text += '.';
      text += all.substr(point);
    } else {
      text += "0.";
      text.append(static_cast<std::size_t>(-magnitude - 1), '0');
      text += all;
    }
  } else {
    text += all.substr(0, 1);
    if (count > 1) {
      text += '.';
      text += all.substr(1);
    }
    text += magnitude < 0 ? "e-" : "e+";
    const int size = magnitude < 0 ? -magnitude : magnitude;
    if (size < 10) text += '0';
    text += std::to_string(size);
  }
  return Put(first, last, text);
}

}  // namespace runtime
