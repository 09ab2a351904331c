#include <QtTest>
#include <cfloat>
#include <clocale>
#include <cmath>

#include "printing.h"
#include "runtime/convert.h"

Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::string)

using runtime::PlainNumberText;
using runtime::SignedNumberText;
using runtime::TextToNumber;
using runtime::TwoDigitText;

class ConvertTest : public QObject {
  Q_OBJECT

 private slots:
  void textToNumber_data() {
    QTest::addColumn<std::u16string>("text");
    QTest::addColumn<double>("number");
    const auto row = [](const char* name, std::u16string text, double number) {
      QTest::newRow(name) << std::move(text) << number;
    };
    row("empty", u"", 0);
    row("blanks only", u"   ", 0);
    row("letters", u"abc", 0);
    row("Cyrillic", u"сорок", 0);
    row("digits then letters", u"12abc", 12);
    row("leading blanks", u"  \t 7", 7);
    row("trailing blanks", u"7  ", 7);
    row("minus", u"-5", -5);
    row("plus", u"+5", 5);
    row("sign alone", u"-", 0);
    row("sign then blank", u"- 5", 0);
    row("fraction", u"42.5", 42.5);
    row("fraction without whole part", u".5", 0.5);
    row("point without fraction", u"5.", 5);
    row("point alone", u".", 0);
    row("second point stops", u"1.2.3", 1.2);
    row("comma stops", u"1,5", 1);
    row("blank between digits stops", u"1 000", 1);
    row("exponent", u"1e3", 1000);
    row("negative exponent", u"25E-2", 0.25);
    row("signed exponent", u"2e+2", 200);
    row("letter e without digits", u"7e", 7);
    row("exponent sign without digits", u"7e-", 7);
    row("exponent of a point alone", u".e5", 0);
    row("leading zeros", u"000042", 42);
    row("hexadecimal", u"0x1A", 0);
    row("nan", u"nan", 0);
    row("inf", u"inf", 0);
    row("infinity", u"-infinity", 0);
    row("too large", u"1e400", DBL_MAX);
    row("too large negative", u"-1e400", -DBL_MAX);
    row("just too large", u"1.8e308", DBL_MAX);
    row("largest", u"1.7976931348623157e308", DBL_MAX);
    row("too small", u"1e-400", 0);
    row("smallest subnormal", u"5e-324", std::nextafter(0.0, 1.0));
    row("huge exponent", u"1e99999999999999999999999", DBL_MAX);
    row("huge negative exponent", u"1e-99999999999999999999999", 0);
    row("zero with huge exponent", u"0e99999", 0);
    row("fullwidth digits", u"４２", 0);
  }
  void textToNumber() {
    QFETCH(std::u16string, text);
    QFETCH(double, number);
    QCOMPARE(TextToNumber(text), number);
  }

  void longTextsReadEveryDigit() {
    const std::u16string zeros(1 << 20, u'0');
    QCOMPARE(TextToNumber(u"1" + zeros), DBL_MAX);
    QCOMPARE(TextToNumber(zeros + u"7"), 7.0);
    QCOMPARE(TextToNumber(u"1." + zeros + u"1"), 1.0);
    QCOMPARE(TextToNumber(u"0." + zeros + u"1"), 0.0);
    QCOMPARE(TextToNumber(u"1" + std::u16string(300, u'0') + u"e-300"), 1.0);
    QCOMPARE(TextToNumber(std::u16string(1 << 20, u'a')), 0.0);
    // Digits past the ones kept still decide the rounding: 2^53 + 1 + a tiny bit rounds up.
    QCOMPARE(TextToNumber(u"9007199254740993." + std::u16string(2000, u'0') + u"1"), 9007199254740994.0);
    QCOMPARE(TextToNumber(u"9007199254740993." + std::u16string(2000, u'0')), 9007199254740992.0);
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
  void decimalCommaLocaleChangesNothing() {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, "uk_UA.UTF-8"), "the uk_UA.UTF-8 locale is not installed");
    const std::string comma = std::localeconv()->decimal_point;
    const double read = TextToNumber(u"42.5");
    const double readComma = TextToNumber(u"42,5");
    const std::string shown = SignedNumberText(-1234567.25);
    std::setlocale(LC_ALL, previous.c_str());
    QCOMPARE(comma, std::string(","));
    QCOMPARE(read, 42.5);
    QCOMPARE(readComma, 42.0);
    QCOMPARE(shown, std::string("-1234567.25"));
  }
};

QTEST_APPLESS_MAIN(ConvertTest)
#include "tst_convert.moc"
