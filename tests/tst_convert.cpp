// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

#include "printing.h"
#include "runtime/convert.h"

// At -O3, GCC 12 sees the text joined onto the front of a long std::string in
// operator+ as an overlapping copy; it is not one.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

// Checks the conversions between text and numbers: reading the number at the start of a UTF-16
// text, and writing a number with a sign column, in plain digits or as two digits. A slot ending
// in _data fills a table, and Qt Test then runs the slot named without that ending once per row.
// The hardest inputs, exact midpoints between neighbouring doubles, come from digit-by-digit
// arithmetic on strings or are spelled out, so they do not depend on floating point. These
// metatype declarations let standard strings be table columns.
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
    // Carries run from the lowest digit up. With base 5, 25 is held as "52": 5*5 = 25 leaves 5 and
    // carries 2, then 2*5 + 2 = 12 leaves 2 and carries 1.
    for (char& digit : digits) {
      const int value = (digit - '0') * base + carry;
      digit = char('0' + value % 10);
      carry = value / 10;
    }
    // What remains of the carry becomes new top digits, such as the 1 of 125. It is appended only
    // after the loop over the digits, since growing the string there could invalidate the loop's
    // iterators.
    for (; carry > 0; carry /= 10) digits += char('0' + carry % 10);
  }
  return {digits.rbegin(), digits.rend()};
}

// The decimal digits of `digits` × `factor`.
std::string Multiplied(const std::string& digits, std::uint64_t factor) {
  std::string product;  // least significant first
  std::uint64_t carry = 0;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    // The carry is the whole unfinished part, not a single digit. It stays below the factor
    // between turns, so this sum stays below ten times the factor; for 2^53 - 1, the factor used
    // here, that fits easily in 64 bits.
    carry += std::uint64_t(*digit - '0') * factor;
    product += char('0' + carry % 10);
    carry /= 10;
  }
  // For 12 × 34, 68 leaves 8 and carries 6, then 34 + 6 = 40 leaves 0 and carries 4. This loop
  // adds the 4, and "804" reversed is 408.
  for (; carry > 0; carry /= 10) product += char('0' + carry % 10);
  return {product.rbegin(), product.rend()};
}

// The count is unsigned, so a caller that subtracts a length from a width must be sure the digits
// fit, as 5^1075 with its 752 digits fits in 1075 places.
std::string Zeros(std::size_t count) { return std::string(count, '0'); }

// The reader on a copy of `text` in a heap block of exactly its length, so that
// a read past the end is outside the block, where AddressSanitizer sees it.
double ReadAlone(std::u16string_view text) {
  // No terminator is added, so the reader has only the view's length to tell it where to stop. An
  // empty text gives a block of no characters, which may be pointed at but not read.
  const auto copy = std::make_unique<char16_t[]>(text.size());
  std::copy(text.begin(), text.end(), copy.get());
  return TextToNumber(std::u16string_view(copy.get(), text.size()));
}

// The C library's reading of a number, in the C locale the tests run in.
double CRead(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// 2^-1075, half the smallest subnormal, written out exactly: 5^1075 / 10^1075.
const std::string kHalfSmallest = "0." + Zeros(1075 - PowerDigits(5, 1075).size()) + PowerDigits(5, 1075);
// 2^1024 - 2^970, halfway between the largest double and the next power of two.
const std::string kFirstOverflow =
    "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070963302864166928"
    "8791094655554785194040263065748867150582068190890200070838367627385484581771153176447573027006985557136695962284291"
    "4819860834936475292719074168444365510704342711559699508093042880177904174497792";
// (2^53 - 1) · 2^-1075, halfway between the largest subnormal and the smallest
// normal double: 768 significant digits, every one of which counts.
const std::string kMidpointAtTheNormals = [] {
  // In units of 2^-1075 the largest subnormal is 2^53 - 2 and the smallest normal 2^53, so the
  // midpoint is 2^53 - 1. Multiplying by 5^1075 and moving the point 1075 places left gives its
  // exact decimal form: 307 zeros, then 768 digits.
  const std::string digits = Multiplied(PowerDigits(5, 1075), (std::uint64_t{1} << 53) - 1);
  return "0." + Zeros(1075 - digits.size()) + digits;
}();
// The largest double's 309 digits.
const std::string kLargestDigits =
    "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781715"
    "4045895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850845"
    "5133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368";

}  // namespace

// The tests share only the constants above, which nothing changes. The C locale belongs to the
// whole process, so the one test that switches it must put it back.
class ConvertTest : public QObject {
  Q_OBJECT

 private slots:
  void textToNumber_data() {
    QTest::addColumn<std::u16string>("text");
    QTest::addColumn<double>("number");
    // Widens the text one char at a time, which is right for ASCII only. Rows with other
    // characters are therefore added directly from u"" literals.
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
    // Without a digit before the exponent there is no number at all, so the exponent must not be
    // applied or turn the result into anything but 0.
    row("exponent of a point alone", ".e5", 0);
    row("exponent then letters", "1e3x", 1000);
    // The characters just outside '0' to '9' catch a digit test that is off by one at either end.
    row("exponent then the character after 9", "1e3:", 1000);
    row("exponent then the character before 0", "1e3/", 1000);
    row("digits then the character after 9", "12:", 12);
    row("fraction then the character before 0", "1.5/", 1.5);
    row("leading zeros", "000042", 42);
    // The C library's strtod would accept this and the next three texts as 26, nan and infinities.
    // Here only the leading 0 counts, and words count as no number.
    row("hexadecimal", "0x1A", 0);
    row("nan", "nan", 0);
    row("inf", "inf", 0);
    row("infinity", "-infinity", 0);
    QTest::newRow("fullwidth digits") << std::u16string(u"４２") << 0.0;

    // Halfway between two neighbouring doubles the even one wins; any nonzero
    // digit further on, however far, tips it up.
    row("2^53 + 1 rounds down to even", "9007199254740993", 0x1p53);
    // Above 2^53 doubles are 2 apart, so this lies midway between 2^53 + 2 and 2^53 + 4; the
    // latter has the even significand.
    row("2^53 + 3 rounds up to even", "9007199254740995", 0x1p53 + 4);
    row("2^53 + 1 with a point", "9007199254740993.0", 0x1p53);
    row("2^53 + 1 and a digit at the 20th place", "9007199254740993.0001", 0x1p53 + 2);
    row("2^53 + 1 and a digit at the 800th place", "9007199254740993." + Zeros(783) + "1", 0x1p53 + 2);
    // The same value as the row before, 16 + 783 + 1 = 800 digits, but with the point moved by the
    // exponent, so digits dropped before the point must count towards both the scale and the
    // rounding.
    row("2^53 + 1 and a digit at the 800th place before the point", "9007199254740993" + Zeros(783) + "1e-784",
        0x1p53 + 2);
    row("2^53 + 1 and zeros to the 800th place before the point", "9007199254740993" + Zeros(784) + "e-784", 0x1p53);
    row("1 + 2^-53 rounds down to even", "1.00000000000000011102230246251565404236316680908203125", 1.0);
    row("1 + 2^-53 and a digit at the 800th place",
        "1.00000000000000011102230246251565404236316680908203125" + Zeros(745) + "1", 0x1.0000000000001p0);
    // A nonzero digit far out may only break an exact tie. These leading digits are already below
    // the midpoint, so even a 9 there must not round up.
    row("just below 1 + 2^-53 and a digit at the 800th place",
        "1.00000000000000011102230246251565404236316680908203124" + Zeros(745) + "9", 1.0);

    // The smallest subnormal, and halfway to it from zero.
    row("smallest subnormal", "4.9406564584124654e-324", 0x1p-1074);
    row("half the smallest subnormal rounds to zero", kHalfSmallest, 0);
    row("half the smallest subnormal and a digit at the 800th place", kHalfSmallest + Zeros(47) + "1", 0x1p-1074);
    row("just above half the smallest subnormal", "2.4703282292062328e-324", 0x1p-1074);
    row("midpoint of the largest subnormal and the smallest normal rounds to even", kMidpointAtTheNormals, 0x1p-1022);
    // The midpoint's last digit is 5, being an odd multiple of 5, so a 4 in its place gives a
    // number below it by one unit in the last of 1075 places.
    row("just below that midpoint", kMidpointAtTheNormals.substr(0, kMidpointAtTheNormals.size() - 1) + "4",
        0x0.fffffffffffffp-1022);
    row("that midpoint and a digit at the 1100th place", kMidpointAtTheNormals + Zeros(22) + "1", 0x1p-1022);
    row("a subnormal", "1.5e-310", CRead("1.5e-310"));
    row("a subnormal with many digits", "2.225073858507201e-308", CRead("2.225073858507201e-308"));
    row("too small", "1e-400", 0);
    // The sign survives when the value vanishes, so the result is -0.0 and not 0.0.
    row("too small negative", "-1e-400", -0.0);

    // The largest double, and numbers beyond it, which count as it.
    row("largest", "1.7976931348623157e308", DBL_MAX);
    row("largest power of ten", "1e308", 1e308);
    row("largest power of ten, negative", "-1e308", -1e308);
    row("largest power of ten with digits", "9.99e307", 9.99e307);
    // Replaces the final 2 of the 309 digits with 1, the nearest whole number below the tie.
    row("just below the first that overflows", kFirstOverflow.substr(0, 308) + "1", DBL_MAX);
    row("first that overflows", kFirstOverflow, DBL_MAX);
    row("first that overflows, negative", "-" + kFirstOverflow, -DBL_MAX);
    row("just too large", "1.8e308", DBL_MAX);
    row("too large", "1e400", DBL_MAX);
    row("too large negative", "-1e400", -DBL_MAX);
    // No 64-bit integer holds this exponent, so the reader has to limit it while reading; a
    // wrapped value could come out small or negative.
    row("huge exponent", "1e99999999999999999999999", DBL_MAX);
    row("huge negative exponent", "1e-99999999999999999999999", 0);
    // Zero stays zero whatever its exponent, and must not be taken for a number that is too large.
    row("zero with huge exponent", "0e99999", 0);

    // Long runs of zeros on either side of the point, and in the exponent.
    row("zeros before the point", "1" + Zeros(1000) + "e-1000", 1.0);
    row("zeros after the point", "0." + Zeros(1000) + "1e1001", 1.0);
    row("zeros after the point, then digits", "0." + Zeros(300) + "15", CRead("0." + Zeros(300) + "15"));
    row("zeros on both sides", Zeros(500) + "12." + Zeros(500), 12);
    // The value is 1.23 plus 4e-403: the 400 zeros have to keep their place in the scale although
    // they lie between nonzero digits.
    row("digits, zeros and a digit", "123" + Zeros(400) + "4e-403", CRead("123" + Zeros(400) + "4e-403"));
    row("zeros in the exponent", "5e" + Zeros(1000) + "2", 500);
  }
  void textToNumber() {
    QFETCH(std::u16string, text);
    QFETCH(double, number);
    // Neighbouring results such as 2^53 and 2^53 + 2 differ by about 2e-16 of their size, far
    // inside the tolerance of a plain comparison, so the rounding rows need the bits compared.
    QCOMPARE(Exactly{ReadAlone(text)}, Exactly{number});
  }

  // The view's end is the text's end, even when more characters follow it.
  void textToNumberStopsAtTheEndOfItsView_data() {
    QTest::addColumn<std::u16string>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("number");
    QTest::newRow("whole part") << std::u16string(u"123") << 2 << 12.0;
    QTest::newRow("blanks") << std::u16string(u"  7") << 2 << 0.0;
    QTest::newRow("sign") << std::u16string(u"-5") << 1 << 0.0;
    QTest::newRow("before the point") << std::u16string(u"1.5") << 1 << 1.0;
    QTest::newRow("point") << std::u16string(u"1.5") << 2 << 1.0;
    QTest::newRow("fraction") << std::u16string(u"1.25") << 3 << 1.2;
    QTest::newRow("exponent letter") << std::u16string(u"1e5") << 2 << 1.0;
    QTest::newRow("exponent sign") << std::u16string(u"1e-5") << 3 << 1.0;
    // Three characters are "1e2", hence 100; reading one too far would give 1e23.
    QTest::newRow("exponent") << std::u16string(u"1e23") << 3 << 100.0;
    QTest::newRow("nothing") << std::u16string(u"5") << 0 << 0.0;
  }
  void textToNumberStopsAtTheEndOfItsView() {
    QFETCH(std::u16string, text);
    QFETCH(int, length);
    QFETCH(double, number);
    // Reads straight from the longer text rather than through ReadAlone, so the characters after
    // the view really are there and an overrun shows as a wrong number.
    QCOMPARE(Exactly{TextToNumber(std::u16string_view(text).substr(0, std::size_t(length)))}, Exactly{number});
  }

  void longTextsReadEveryDigit() {
    const std::u16string zeros(1 << 20, u'0');
    // The text stands for 10^1048576, so a count of digits must hold more than a million without
    // wrapping.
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
    // The sign of zero is dropped here, although the reader keeps it.
    QTest::newRow("negative zero") << -0.0 << std::string(" 0");
    QTest::newRow("whole") << 50.0 << std::string(" 50");
    QTest::newRow("negative") << -5.0 << std::string("-5");
    QTest::newRow("fraction") << 42.5 << std::string(" 42.5");
    QTest::newRow("shortest digits") << 0.1 << std::string(" 0.1");
    QTest::newRow("million") << 1e6 << std::string(" 1000000");
    QTest::newRow("no separators") << 123456789012345.0 << std::string(" 123456789012345");
    // Plain from 1e-5 up to below 1e15; beyond either end, with an exponent.
    QTest::newRow("large") << 1e15 << std::string(" 1e+15");
    // The double just below 1e15 is 999999999999999.875. The expected text is the shortest that
    // reads back as the same double, so it ends in .9.
    QTest::newRow("just below large") << std::nextafter(1e15, 0.0) << std::string(" 999999999999999.9");
    QTest::newRow("large negative") << -1e15 << std::string("-1e+15");
    QTest::newRow("just below large, negative") << -std::nextafter(1e15, 0.0) << std::string("-999999999999999.9");
    QTest::newRow("smallest plain") << 1e-5 << std::string(" 0.00001");
    QTest::newRow("just below the smallest plain") << std::nextafter(1e-5, 0.0)
                                                   << std::string(" 9.999999999999999e-06");
    QTest::newRow("smallest plain, negative") << -1e-5 << std::string("-0.00001");
    QTest::newRow("just below the smallest plain, negative") << -std::nextafter(1e-5, 0.0)
                                                             << std::string("-9.999999999999999e-06");
    QTest::newRow("small") << 1e-7 << std::string(" 1e-07");
    QTest::newRow("smallest subnormal") << 0x1p-1074 << std::string(" 5e-324");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << std::string(" inf");
    QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << std::string("-inf");
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << std::string(" nan");
    QTest::newRow("largest") << DBL_MAX << std::string(" 1.7976931348623157e+308");
    QTest::newRow("largest negative") << -DBL_MAX << std::string("-1.7976931348623157e+308");
  }
  void signedNumberText() {
    QFETCH(double, number);
    QFETCH(std::string, text);
    QCOMPARE(SignedNumberText(number), text);
  }

  void plainNumberText_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<std::string>("text");
    QTest::newRow("zero") << 0.0 << std::string("0");
    QTest::newRow("seconds") << 17.0 << std::string("17");
    QTest::newRow("moves") << double(100000.0f) << std::string("100000");
    // This is 2^24. Adding 1 to it in a float gives 16777216 again, so a count kept in a float
    // stops here.
    QTest::newRow("most moves a float counts one by one") << double(16777216.0f) << std::string("16777216");
    QTest::newRow("largest float") << double(std::numeric_limits<float>::max())
                                   << std::string("340282346638528859811704183484516925440");
    // The double nearest to 10^64 is not 10^64 itself, and its whole part is written exactly
    // instead of being padded with zeros after the shortest digits.
    QTest::newRow("1e64") << 1e64 << std::string("10000000000000000213204190094543968723012578712679649467743338496");
    QTest::newRow("largest") << DBL_MAX << kLargestDigits;
    QTest::newRow("largest negative") << -DBL_MAX << "-" + kLargestDigits;
    QTest::newRow("smallest subnormal, negative") << -0x1p-1074 << "-0." + Zeros(323) + "5";
    // Fractions, unlike large whole numbers, end at the shortest digits that identify the double:
    // 307 zeros, then 17 digits, with no exponent.
    QTest::newRow("smallest normal") << 0x1p-1022 << "0." + Zeros(307) + "22250738585072014";
  }
  void plainNumberText() {
    QFETCH(double, number);
    QFETCH(std::string, text);
    QCOMPARE(PlainNumberText(number), text);
  }

  void twoDigitTexts() {
    QCOMPARE(TwoDigitText(0), std::string("00"));
    QCOMPARE(TwoDigitText(5), std::string("05"));
    QCOMPARE(TwoDigitText(59), std::string("59"));
  }

  // Qt sets the C locale from the environment at start-up; a decimal comma must change nothing.
  // The build names the locale as the platform's C library knows it, or none
  // where that library has no locales (the browser's).
  void decimalCommaLocaleChangesNothing() {
    if (std::string_view(DECIMAL_COMMA_LOCALE).empty()) QSKIP("this platform's C library has no locales");
    // Passing null only asks for the current locale. The answer is copied because a later
    // setlocale call may overwrite the storage it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale as it was, so leaving the test here needs no restoring.
    // The message is joined at compile time, which requires the macro to be a string literal.
    QVERIFY2(std::setlocale(LC_ALL, DECIMAL_COMMA_LOCALE), "the " DECIMAL_COMMA_LOCALE " locale is not installed");
    const std::string comma = std::localeconv()->decimal_point;
    const double read = TextToNumber(u"42.5");
    const double readComma = TextToNumber(u"42,5");
    const std::string shown = SignedNumberText(-1234567.25);
    // Restored before the first comparison, because a failing QCOMPARE returns at once and would
    // leave the comma locale to whatever runs next.
    std::setlocale(LC_ALL, previous.c_str());
    // Proves that the locale really had a decimal comma; otherwise the checks below would pass
    // without testing anything.
    QCOMPARE(comma, std::string(","));
    QCOMPARE(Exactly{read}, Exactly{42.5});
    QCOMPARE(Exactly{readComma}, Exactly{42.0});
    QCOMPARE(shown, std::string("-1234567.25"));
  }
};

// Runs without an application object, so Qt does not set the locale from the environment and
// strtod in CRead keeps expecting a decimal point.
QTEST_APPLESS_MAIN(ConvertTest)
#include "tst_convert.moc"
