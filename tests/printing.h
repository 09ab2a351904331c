#pragma once

// Lets QCOMPARE print the standard strings and row lists the game deals in.
#include <QtTest>
#include <string>
#include <vector>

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
}  // namespace QTest
