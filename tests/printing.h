// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Lets QCOMPARE print the standard strings and row lists the game deals in, and
// compare numbers bit for bit.
#include <QtTest>
#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

// A double that equals only the very same double: -0 is not 0, and one step
// (ulp) apart is apart. QCOMPARE on plain doubles allows a relative error of 1e-12.
struct Exactly {
  double value;
  friend bool operator==(Exactly a, Exactly b) {
    return std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value);
  }
};

namespace QTest {
template <>
inline char* toString(const std::string& text) {
  return QTest::toString(QString::fromStdString(text));
}
template <>
inline char* toString(const std::u16string& text) {
  return QTest::toString(QString::fromStdU16String(text));
}
template <>
inline char* toString(const std::vector<std::string>& rows) {
  QStringList list;
  for (const std::string& row : rows) list << QString::fromStdString(row);
  return QTest::toString(list.join(QStringLiteral("\n  ")).prepend(QStringLiteral("\n  ")));
}
// In full: the shortest digits that read back as the same double, and its bits in hexadecimal.
template <>
inline char* toString(const Exactly& number) {
  // Either form of a double takes at most 24 characters.
  const auto written = [](std::to_chars_result result) {
    if (result.ec != std::errc{}) qFatal("a number did not fit its text");
    return result.ptr;
  };
  char text[128];
  char* end = written(std::to_chars(text, text + 60, number.value));
  end = std::copy_n(" (", 2, end);
  end = written(std::to_chars(end, text + 120, number.value, std::chars_format::hex));
  *end++ = ')';
  *end = '\0';
  return qstrdup(text);
}
}  // namespace QTest
