// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Our own decimal conversions against the C library's (correctly rounded on
// glibc and in the browser), and, where the standard library has its
// floating-point from_chars and to_chars, against those, character for
// character and bit for bit.
#include <QtTest>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "printing.h"
#include "runtime/decimal.h"

Q_DECLARE_METATYPE(std::string)

using runtime::DecimalFromChars;
using runtime::DecimalToChars;

namespace {

std::string Zeros(std::size_t count) { return std::string(count, '0'); }

struct Read {
  double value;
  std::errc error;
  std::ptrdiff_t used;
};

Read Ours(const std::string& text) {
  double value = -1.0;  // left alone on an error
  const auto result = DecimalFromChars(text.data(), text.data() + text.size(), value);
  return {value, result.ec, result.ptr - text.data()};
}

// What the C library reads, in the form from_chars reports it: beyond the
// largest double, or a nonzero number below half the smallest, is out of range;
// no number at all is an invalid argument.
Read CLibrary(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {-1.0, std::errc::invalid_argument, 0};
  const bool nonzero_digits = text.find_first_of("123456789") < text.find_first_of("eE");
  if (std::isinf(value) || (value == 0.0 && nonzero_digits)) {
    return {-1.0, std::errc::result_out_of_range, end - text.c_str()};
  }
  return {value, std::errc(), end - text.c_str()};
}

void CompareReads(const std::string& text) {
  const Read ours = Ours(text);
  const Read c = CLibrary(text);
  QVERIFY2(ours.error == c.error, text.substr(0, 80).c_str());
  QCOMPARE(ours.used, c.used);
  QCOMPARE(Exactly{ours.value}, Exactly{c.value});
#if defined(__cpp_lib_to_chars)
  double standard = -1.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), standard);
  QVERIFY2(ours.error == result.ec, text.substr(0, 80).c_str());
  QCOMPARE(ours.used, result.ptr - text.data());
  QCOMPARE(Exactly{ours.value}, Exactly{standard});
#endif
}

std::string Written(double value, std::chars_format format) {
  char text[400];
  const auto result = DecimalToChars(text, text + sizeof text, value, format);
  if (result.ec != std::errc()) return "(does not fit)";
  return std::string(text, result.ptr);
}

// The digits of a scientific text, without point, exponent or sign.
int SignificantDigits(const std::string& text) {
  int count = 0;
  for (char c : text.substr(0, text.find('e'))) count += c >= '0' && c <= '9';
  return count;
}

// A text read back: by the standard library where it can, since not every C
// library's strtod rounds correctly (Windows' does not always).
double ReadBack(const std::string& text) {
#if defined(__cpp_lib_to_chars)
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
#else
  return std::strtod(text.c_str(), nullptr);
#endif
}

void CompareWrites(double value) {
  const std::string scientific = Written(value, std::chars_format::scientific);
  const std::string fixed = Written(value, std::chars_format::fixed);
  // Both read back as the very same double.
  QCOMPARE(Exactly{ReadBack(scientific)}, Exactly{value});
  QCOMPARE(Exactly{ReadBack(fixed)}, Exactly{value});
  // And no text of one digit fewer does.
  const int digits = SignificantDigits(scientific);
  if (digits > 1 && value != 0.0) {
    char shorter[64];
    std::snprintf(shorter, sizeof shorter, "%.*e", digits - 2, value);
    QVERIFY2(ReadBack(shorter) != value, scientific.c_str());
  }
#if defined(__cpp_lib_to_chars)
  char text[400];
  std::string standard(text, std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr);
  QCOMPARE(scientific, standard);
  standard.assign(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
  QCOMPARE(fixed, standard);
#endif
}

double FromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The exact decimal expansion of a long double, which holds the midpoint of
// two neighbouring doubles exactly where it is wider than a double.
std::string Exact(long double value) {
  char text[1300];
  std::snprintf(text, sizeof text, "%.1100Le", value);
  std::string result = text;
  const std::size_t e = result.find('e');
  std::size_t last = e;
  while (result[last - 1] == '0') --last;
  if (result[last - 1] == '.') --last;
  return result.substr(0, last) + result.substr(e);
}

constexpr bool kLongDoubleIsWider = LDBL_MANT_DIG > DBL_MANT_DIG;

}  // namespace

class DecimalTest : public QObject {
  Q_OBJECT

 private slots:
  void readsLikeTheCLibrary_data() {
    QTest::addColumn<std::string>("text");
    const auto row = [](const char* name, const std::string& text) { QTest::newRow(name) << text; };
    row("zero", "0");
    row("negative zero", "-0");
    row("one", "1");
    row("fraction", "42.5");
    row("shortest fraction", "0.1");
    row("point then digits", ".5");
    row("digits then point", "5.");
    row("exponent", "25e-2");
    row("capital exponent", "25E+2");
    row("letter e without digits", "7e");
    row("exponent sign without digits", "7e-");
    row("stops at a letter", "12abc");
    row("2^53 + 1", "9007199254740993");
    row("2^53 + 3", "9007199254740995");
    row("2^53 + 1 and a digit at the 800th place", "9007199254740993." + Zeros(783) + "1");
    row("1 + 2^-53", "1.00000000000000011102230246251565404236316680908203125");
    row("1 + 2^-53 and a far digit", "1.00000000000000011102230246251565404236316680908203125" + Zeros(745) + "1");
    row("smallest subnormal", "4.9406564584124654e-324");
    row("just above half the smallest", "2.4703282292062328e-324");
    row("just below half the smallest", "2.4703282292062327e-324");
    row("a subnormal", "1.5e-310");
    row("largest subnormal", "2.2250738585072009e-308");
    row("smallest normal", "2.2250738585072014e-308");
    row("largest", "1.7976931348623157e308");
    row("just too large", "1.8e308");
    row("far too large", "1e400");
    row("far too small", "1e-400");
    row("huge exponent", "1e99999999999999999999999");
    row("zero with huge exponent", "0e99999");
    row("long digits, scaled down", "1" + Zeros(770) + "e-770");
    row("many digits", "3.14159265358979323846264338327950288419716939937510582097494459230781640628");
    row("not a number", "abc");
    row("sign alone", "-");
    row("point alone", ".");
  }
  void readsLikeTheCLibrary() {
    QFETCH(std::string, text);
    CompareReads(text);
  }

  // Random decimals of every length the game passes on, at every magnitude a
  // double has and a little beyond.
  void readsRandomDecimals() {
    std::mt19937_64 random(20260101);
    for (int i = 0; i < 10000; ++i) {
      const int length = i % 4 == 0 ? 1 + int(random() % 770) : 1 + int(random() % 20);
      std::string digits(1, char('1' + random() % 9));
      for (int d = 1; d < length; ++d) digits += char('0' + random() % 10);
      const int magnitude = int(random() % 670) - 335;
      CompareReads(digits + "e" + std::to_string(magnitude - length + 1));
      if (QTest::currentTestFailed()) return;
    }
  }

  // Exactly halfway between two neighbouring doubles, and a hair either side.
  void readsRandomMidpoints() {
    if (!kLongDoubleIsWider) QSKIP("long double is no wider than double here");
    std::mt19937_64 random(20260102);
    for (int i = 0; i < 2000; ++i) {
      const double low = std::fabs(FromBits(random() & 0x7fefffffffffffffu));
      const double high = std::nextafter(low, DBL_MAX);
      if (std::isinf(high)) continue;
      const std::string midpoint = Exact((static_cast<long double>(low) + high) / 2);
      const std::size_t e = midpoint.find('e');
      CompareReads(midpoint);
      CompareReads(midpoint.substr(0, e) + "00000000000000000000000001" + midpoint.substr(e));
      if (QTest::currentTestFailed()) return;
    }
  }

  void writesLikeTheCLibrary_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("one") << 1.0;
    QTest::newRow("tenth") << 0.1;
    QTest::newRow("fraction") << 42.5;
    QTest::newRow("negative") << -5.0;
    QTest::newRow("1e15") << 1e15;
    QTest::newRow("1e-7") << 1e-7;
    QTest::newRow("1e22") << 1e22;
    QTest::newRow("1e23") << 1e23;
    QTest::newRow("2^53") << 0x1p53;
    QTest::newRow("2^53 + 2") << 0x1p53 + 2;
    QTest::newRow("a third") << 1.0 / 3;
    QTest::newRow("2^-1022, the smallest normal") << DBL_MIN;
    QTest::newRow("largest subnormal") << std::nextafter(DBL_MIN, 0.0);
    QTest::newRow("smallest subnormal") << 0x1p-1074;
    QTest::newRow("largest") << DBL_MAX;
    QTest::newRow("a power of two, narrow gap below") << 0x1p-100;
    QTest::newRow("5e-324 times 3") << 3 * 0x1p-1074;
  }
  void writesLikeTheCLibrary() {
    QFETCH(double, value);
    CompareWrites(value);
  }

  void writesRandomDoubles() {
    std::mt19937_64 random(20260103);
    for (int i = 0; i < 50000; ++i) {
      double value = FromBits(random());
      if (!std::isfinite(value)) continue;
      // A quarter of them in the range the game shows in fixed form.
      int unused;
      if (i % 4 == 0) value = std::ldexp(std::frexp(value, &unused), int(random() % 70) - 17);
      CompareWrites(value);
      if (QTest::currentTestFailed()) return;
    }
    // Powers of two, whose gap below is half the gap above.
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
      CompareWrites(std::ldexp(1.0, exponent));
      if (QTest::currentTestFailed()) return;
    }
  }

  void readsBackWhatItWrites() {
    std::mt19937_64 random(20260104);
    for (int i = 0; i < 20000; ++i) {
      const double value = FromBits(random());
      if (!std::isfinite(value)) continue;
      char text[400];
      const auto written = DecimalToChars(text, text + sizeof text, value, std::chars_format::scientific);
      double read = 0.0;
      DecimalFromChars(text, written.ptr, read);
      QCOMPARE(Exactly{read}, Exactly{value});
    }
  }

  void reportsTextThatDoesNotFit() {
    char text[4];
    QVERIFY(DecimalToChars(text, text + sizeof text, 0.125, std::chars_format::fixed).ec ==
            std::errc::value_too_large);
    QVERIFY(DecimalToChars(text, text + sizeof text, 0.25, std::chars_format::fixed).ec == std::errc());
  }
};

QTEST_APPLESS_MAIN(DecimalTest)
#include "tst_decimal.moc"
