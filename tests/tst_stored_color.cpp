// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The colours as the layout stores them, read without a window.
#include <QColor>
#include <QtTest>

#include "window/stored_color.h"

// Checks StoredColor against known colours: Qt Test calls the _data method first, then the test
// method once for each row it added.
class StoredColorTest : public QObject {
  Q_OBJECT

 private slots:
  void storedColoursAreBlueGreenRed_data() {
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<QColor>("colour");
    // Red and blue are both 0x80 here, so swapping them would go unnoticed; the rows below catch
    // it.
    QTest::newRow("window green") << 0x0080FF80u << QColor(128, 255, 128);
    QTest::newRow("light yellow") << 0x0080FFFFu << QColor(255, 255, 128);
    QTest::newRow("blue") << 0x00FF0000u << QColor(0, 0, 255);
    QTest::newRow("red") << 0x000000FFu << QColor(255, 0, 0);
    QTest::newRow("dark red") << 0x000000C0u << QColor(192, 0, 0);
  }
  void storedColoursAreBlueGreenRed() {
    QFETCH(quint32, stored);
    QFETCH(QColor, colour);
    QCOMPARE(StoredColor(stored), colour);
  }
};

// Creates no application object, since plain QColor values need none.
QTEST_APPLESS_MAIN(StoredColorTest)
#include "tst_stored_color.moc"
