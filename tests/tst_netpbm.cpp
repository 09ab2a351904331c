// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The embedded-image reader, on the program's own images and on broken bytes,
// without a window.
#include <QResource>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "window/netpbm_image.h"

class NetpbmTest : public QObject {
  Q_OBJECT

 private slots:
  // Four-channel pixels are read a 32-bit word at a time, so they must lie on word
  // boundaries; elsewhere only x86 forgives it.
  void embeddedIconsAreReadFromAlignedMemory_data() {
    QTest::addColumn<QString>("resource");
    QTest::newRow("icon") << ":/assets/cup.pam";
    QTest::newRow("double-size icon") << ":/assets/cup@2x.pam";
  }
  void embeddedIconsAreReadFromAlignedMemory() {
    QFETCH(QString, resource);
    const QImage icon = NetpbmImage(resource);
    QCOMPARE(icon.format(), QImage::Format_RGBA8888);
    QCOMPARE(reinterpret_cast<quintptr>(icon.constBits()) % alignof(quint32), quintptr{0});
    QCOMPARE(icon.bytesPerLine() % 4, 0);
  }

  // Three-channel pictures are shown from the program's own bytes, wherever they lie, never from a copy.
  void embeddedPicturesAreReadInPlace_data() {
    QTest::addColumn<QString>("resource");
    for (const char* name : {"chips.ppm", "chips@2x.ppm", "banknotes.ppm", "banknotes@2x.ppm"}) {
      QTest::newRow(name) << QStringLiteral(":/assets/") + QLatin1StringView(name);
    }
  }
  void embeddedPicturesAreReadInPlace() {
    QFETCH(QString, resource);
    const QResource file(resource);
    const QImage picture = NetpbmImage(resource);
    QVERIFY(!picture.isNull());
    const auto* bits = reinterpret_cast<const char*>(picture.constBits());
    QVERIFY2(bits >= reinterpret_cast<const char*>(file.data()) &&
                 bits < reinterpret_cast<const char*>(file.data()) + file.size(),
             "the picture was copied");
  }

  // Only the program's own images are read, but a broken one must give a null
  // image, never a read past its bytes.
  void netpbmBytesAreReadOrRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("first");
    const QByteArray rgb = QByteArray("\x10\x20\x30").repeated(4);
    const QByteArray rgba("\x10\x20\x30\x80", 4);
    const QByteArray p7 = "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    const QSize refused(0, 0);  // a null image's
    QTest::newRow("P6") << "P6\n2 2\n255\n" + rgb << QSize(2, 2) << QColor(0x10, 0x20, 0x30);
    QTest::newRow("P6, tabs and CRs") << "P6\r\n2\t2  255\n" + rgb << QSize(2, 2) << QColor(0x10, 0x20, 0x30);
    QTest::newRow("P7") << p7 + rgba << QSize(1, 1) << QColor(0x10, 0x20, 0x30, 0x80);
    QTest::newRow("nothing") << QByteArray() << refused << QColor();
    QTest::newRow("P5") << "P5\n2 2\n255\n" + rgb << refused << QColor();
    QTest::newRow("P6 header cut short") << QByteArray("P6\n2 2") << refused << QColor();
    QTest::newRow("P6 header cut short after a blank") << QByteArray("P6\n2 2\n") << refused << QColor();
    QTest::newRow("P6 header and no blank after it") << QByteArray("P6\n2 2\n255") << refused << QColor();
    QTest::newRow("P6 16-bit") << "P6\n2 2\n65535\n" + rgb + rgb << refused << QColor();
    QTest::newRow("P6 a byte short") << "P6\n2 2\n255\n" + rgb.chopped(1) << refused << QColor();
    QTest::newRow("P6 no width") << "P6\n0 2\n255\n" + rgb << refused << QColor();
    QTest::newRow("P6 negative height") << "P6\n2 -2\n255\n" + rgb << refused << QColor();
    QTest::newRow("P6 width past an int") << "P6\n4294967298 2\n255\n" + rgb << refused << QColor();
    QTest::newRow("P6 sizes whose bytes overflow") << "P6\n2147483647 2147483647\n255\n" + rgb << refused << QColor();
    QTest::newRow("P7 without ENDHDR") << p7.chopped(7) + rgba << refused << QColor();
    QTest::newRow("P7 three channels") << QByteArray(p7).replace("DEPTH 4", "DEPTH 3") + rgba << refused << QColor();
    QTest::newRow("P7 16-bit") << QByteArray(p7).replace("MAXVAL 255", "MAXVAL 65535") + rgba + rgba << refused
                               << QColor();
    QTest::newRow("P7 whose pixels spell ENDHDR") << QByteArray(p7).replace("HEIGHT 1", "HEIGHT 2") + "\nENDHDR\n"
                                                  << QSize(1, 2) << QColor(10, 69, 78, 68);
  }
  void netpbmBytesAreReadOrRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QColor, first);
    // In a heap block of exactly their length, so that AddressSanitizer sees a read past it.
    const auto block = std::make_unique_for_overwrite<char[]>(std::size_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), block.get());
    const QImage image = NetpbmImageFromBytes(QByteArrayView(block.get(), bytes.size()));
    QCOMPARE(image.size(), size);
    if (!image.isNull()) QCOMPARE(image.pixelColor(0, 0), first);
  }
};

QTEST_APPLESS_MAIN(NetpbmTest)
#include "tst_netpbm.moc"
