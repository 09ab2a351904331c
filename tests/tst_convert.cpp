// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "printing.h"
#include "runtime/convert.h"

// At -O3, GCC 12 sees the text joined onto the front of a long std::string in
// operator+ as an overlapping copy; it is not one.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::string)

using runtime::PlainNumberText;
using runtime::SignedNumberText;
using runtime::TextToNumber;
using runtime::TwoDigitText;

namespace {

// The decimal digits of base^exponent, worked out digit by digit.
std::string PowerDigits(int base, int exponent) {
  std::string digits = "1";  // least significant first
  for (int i = 0; i < exponent; ++i) {
    int carry = 0;
    for (char& digit : digits) {
      const int value = (digit - '0') * base + carry;
      digit = char('0' + value % 10);
      carry = value / 10;
    }
    for (; carry > 0; carry /= 10) digits += char('0' + carry % 10);
  }
  return {digits.rbegin(), digits.rend()};
}

std::string Zeros(std::size_t count) { return std::string(count, '0'); }

// The C library's reading of a number, in the C locale the tests run in.
double CRead(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// 2^-1075, half the smallest subnormal, written out exactly: 5^1075 / 10^1075.
const std::string kHalfSmallest = "0." + Zeros(1075 - PowerDigits(5, 1075).size()) + PowerDigits(5, 1075);
// 2^1024 - 2^970, halfway between the largest double and the next power of two.
const std::string kFirstOverflow =
    "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070963302864166928"
    "8791094655554785194040263065748867150582068190890200070838367627385484581771153176447573027006985557136695962284291"
    "4819860834936475292719074168444365510704342711559699508093042880177904174497792";

}  // namespace

class ConvertTest : public QObject {
  Q_OBJECT

 private slots:
  void textToNumber_data() {
    QTest::addColumn<std::u16string>("text");
    QTest::addColumn<double>("number");
    const auto row = [](const char* name, const std::string& text, double number) {
      QTest::newRow(name) << std::u16string(text.begin(), text.end()) << number;
    };
    row("empty", "", 0);
    row("blanks only", "   ", 0);
    row("letters", "abc", 0);
    QTest::newRow("Cyrillic") << std::u16string(u"сорок") << 0.0;
    row("digits then letters", "12abc", 12);
    row("leading blanks", "  \t 7", 7);
    row("trailing blanks", "7  ", 7);
    row("minus", "-5", -5);
    row("plus", "+5", 5);
    row("sign alone", "-", 0);
    row("sign then blank", "- 5", 0);
    row("negative zero", "-0", -0.0);
    row("negative zero with a point", "-0.000", -0.0);
    row("fraction", "42.5", 42.5);
    row("shortest fraction", "0.1", 0.1);
    row("fraction without whole part", ".5", 0.5);
    row("point without fraction", "5.", 5);
    row("point alone", ".", 0);
    row("second point stops", "1.2.3", 1.2);
    row("comma stops", "1,5", 1);
    row("blank between digits stops", "1 000", 1);
    row("exponent", "1e3", 1000);
    row("negative exponent", "25E-2", 0.25);
    row("signed exponent", "2e+2", 200);
    row("letter e without digits", "7e", 7);
    row("exponent sign without digits", "7e-", 7);
    row("exponent of a point alone", ".e5", 0);
    row("leading zeros", "000042", 42);
    row("hexadecimal", "0x1A", 0);
    row("nan", "nan", 0);
    row("inf", "inf", 0);
    row("infinity", "-infinity", 0);
    QTest::newRow("fullwidth digits") << std::u16string(u"４２") << 0.0;

    // Halfway between two neighbouring doubles the even one wins; any nonzero
    // digit further on, however far, tips it up.
    row("2^53 + 1 rounds down to even", "9007199254740993", 0x1p53);
    row("2^53 + 3 rounds up to even", "9007199254740995", 0x1p53 + 4);
    row("2^53 + 1 with a point", "9007199254740993.0", 0x1p53);
    row("2^53 + 1 and a digit at the 20th place", "9007199254740993.0001", 0x1p53 + 2);
    row("2^53 + 1 and a digit at the 800th place", "9007199254740993." + Zeros(783) + "1", 0x1p53 + 2);
    row("1 + 2^-53 rounds down to even", "1.00000000000000011102230246251565404236316680908203125", 1.0);
    row("1 + 2^-53 and a digit at the 800th place",
        "1.00000000000000011102230246251565404236316680908203125" + Zeros(745) + "1", 0x1.0000000000001p0);
    row("just below 1 + 2^-53 and a digit at the 800th place",
        "1.00000000000000011102230246251565404236316680908203124" + Zeros(745) + "9", 1.0);

    // The smallest subnormal, and halfway to it from zero.
    row("smallest subnormal", "4.9406564584124654e-324", 0x1p-1074);
    row("half the smallest subnormal rounds to zero", kHalfSmallest, 0);
    row("half the smallest subnormal and a digit at the 800th place", kHalfSmallest + Zeros(47) + "1", 0x1p-1074);
    row("just above half the smallest subnormal", "2.4703282292062328e-324", 0x1p-1074);
    row("a subnormal", "1.5e-310", CRead("1.5e-310"));
    row("a subnormal with many digits", "2.225073858507201e-308", CRead("2.225073858507201e-308"));
    row("too small", "1e-400", 0);
    row("too small negative", "-1e-400", -0.0);

    // The largest double, and numbers beyond it, which count as it.
    row("largest", "1.7976931348623157e308", DBL_MAX);
    row("just below the first that overflows", kFirstOverflow.substr(0, 308) + "1", DBL_MAX);
    row("first that overflows", kFirstOverflow, DBL_MAX);
    row("first that overflows, negative", "-" + kFirstOverflow, -DBL_MAX);
    row("just too large", "1.8e308", DBL_MAX);
    row("too large", "1e400", DBL_MAX);
    row("too large negative", "-1e400", -DBL_MAX);
    row("huge exponent", "1e99999999999999999999999", DBL_MAX);
    row("huge negative exponent", "1e-99999999999999999999999", 0);
    row("zero with huge exponent", "0e99999", 0);

    // Long runs of zeros on either side of the point, and in the exponent.
    row("zeros before the point", "1" + Zeros(1000) + "e-1000", 1.0);
    row("zeros after the point", "0." + Zeros(1000) + "1e1001", 1.0);
    row("zeros after the point, then digits", "0." + Zeros(300) + "15", CRead("0." + Zeros(300) + "15"));
    row("zeros on both sides", Zeros(500) + "12." + Zeros(500), 12);
    row("digits, zeros and a digit", "123" + Zeros(400) + "4e-403", CRead("123" + Zeros(400) + "4e-403"));
    row("zeros in the exponent", "5e" + Zeros(1000) + "2", 500);
  }
  void textToNumber() {
    QFETCH(std::u16string, text);
    QFETCH(double, number);
    QCOMPARE(Exactly{TextToNumber(text)}, Exactly{number});
  }

  void longTextsReadEveryDigit() {
    const std::u16string zeros(1 << 20, u'0');
    QCOMPARE(Exactly{TextToNumber(u"1" + zeros)}, Exactly{DBL_MAX});
    QCOMPARE(Exactly{TextToNumber(zeros + u"7")}, Exactly{7.0});
    QCOMPARE(Exactly{TextToNumber(u"1." + zeros + u"1")}, Exactly{1.0});
    QCOMPARE(Exactly{TextToNumber(u"0." + zeros + u"1")}, Exactly{0.0});
    QCOMPARE(Exactly{TextToNumber(std::u16string(1 << 20, u'a'))}, Exactly{0.0});
    // Digits a megabyte past the ones kept still decide the rounding.
    QCOMPARE(Exactly{TextToNumber(u"9007199254740993." + zeros + u"1")}, Exactly{0x1p53 + 2});
    QCOMPARE(Exactly{TextToNumber(u"9007199254740993." + zeros)}, Exactly{0x1p53});
  }

  void signedNumberText_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<std::string>("text");
    QTest::newRow("zero") << 0.0 << std::string(" 0");
    QTest::newRow("negative zero") << -0.0 << std::string(" 0");
    QTest::newRow("whole") << 50.0 << std::string(" 50");
    QTest::newRow("negative") << -5.0 << std::string("-5");
    QTest::newRow("fraction") << 42.5 << std::string(" 42.5");
    QTest::newRow("shortest digits") << 0.1 << std::string(" 0.1");
    QTest::newRow("million") << 1e6 << std::string(" 1000000");
    QTest::newRow("no separators") << 123456789012345.0 << std::string(" 123456789012345");
    QTest::newRow("large") << 1e15 << std::string(" 1e+15");
    QTest::newRow("small") << 1e-7 << std::string(" 1e-07");
    QTest::newRow("largest") << DBL_MAX << std::string(" 1.7976931348623157e+308");
    QTest::newRow("largest negative") << -DBL_MAX << std::string("-1.7976931348623157e+308");
  }
  void signedNumberText() {
    QFETCH(double, number);
    QFETCH(std::string, text);
    QCOMPARE(SignedNumberText(number), text);
  }

  void plainAndTwoDigitTexts() {
    QCOMPARE(PlainNumberText(0), std::string("0"));
    QCOMPARE(PlainNumberText(17), std::string("17"));
    QCOMPARE(PlainNumberText(100000.0f), std::string("100000"));
    QCOMPARE(TwoDigitText(0), std::string("00"));
    QCOMPARE(TwoDigitText(5), std::string("05"));
    QCOMPARE(TwoDigitText(59), std::string("59"));
  }

  // Qt sets the C locale from the environment at start-up; a decimal comma must change nothing.
  // The build names the locale as the platform's C library knows it, or none
  // where that library has no locales (the browser's).
  void decimalCommaLocaleChangesNothing() {
    if (std::string_view(DECIMAL_COMMA_LOCALE).empty()) QSKIP("this platform's C library has no locales");
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, DECIMAL_COMMA_LOCALE), "the " DECIMAL_COMMA_LOCALE " locale is not installed");
    const std::string comma = std::localeconv()->decimal_point;
    const double read = TextToNumber(u"42.5");
    const double readComma = TextToNumber(u"42,5");
    const std::string shown = SignedNumberText(-1234567.25);
    std::setlocale(LC_ALL, previous.c_str());
    QCOMPARE(comma, std::string(","));
    QCOMPARE(Exactly{read}, Exactly{42.5});
    QCOMPARE(Exactly{readComma}, Exactly{42.0});
    QCOMPARE(shown, std::string("-1234567.25"));
  }
};

QTEST_APPLESS_MAIN(ConvertTest)
#include "tst_convert.moc"
