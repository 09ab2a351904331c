// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Lets QCOMPARE print the standard strings and row lists the game deals in, and
// compare numbers bit for bit.
#include <QtTest>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// A double that equals only the very same double: -0 is not 0, and one step
// (ulp) apart is apart. QCOMPARE on plain doubles allows a relative error of 1e-12.
struct Exactly {
  double value;
  friend bool operator==(Exactly a, Exactly b) {
    return std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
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
// In full: enough digits to tell any two doubles apart, and its bits in
// hexadecimal (through the C library, which every build's standard library has).
template <>
inline char* toString(const Exactly& number) {
  char text[128];
  std::snprintf(text, sizeof text, "%.17g (%a)", number.value, number.value);
  return qstrdup(text);
}
}  // namespace QTest
