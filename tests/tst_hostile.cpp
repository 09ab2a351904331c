// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whatever a player types or pastes, and however long they play, the window keeps working.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "window_driver.h"

namespace {

// The largest finite double as the history prints it. An entry beyond the range of a double is
// held to this value, with its sign, so it still counts as an ordinary move.
const QString kLargest = QStringLiteral("1.7976931348623157e+308");

// A surrogate left without its partner does not survive the trip to UTF-8 and back, so the
// comparison catches a character cut in half as well as one already replaced.
bool WellFormed(const QString& text) {
  return !text.contains(QChar::ReplacementCharacter) && QString::fromUtf8(text.toUtf8()) == text;
}

}  // namespace

class HostileTest : public QObject, private WindowDriver {
  Q_OBJECT

  void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(Find("entry"), Qt::Key_V, Qt::ControlModifier);
  }

 private slots:
  void init() {
    OpenWindow();
    QVERIFY(ShowActive());
    Click("level1Button");
  }
  void cleanup() { form.reset(); }

  void anyEntryIsAMove_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("row");
    // The secret is 42. What the rules make of an entry is tested with them;
    // here, what reaches the real entry by the clipboard.
    QTest::newRow("Cyrillic") << "сорок два" << " 0 Мало";
    QTest::newRow("emoji") << "😀42" << " 0 Мало";
    QTest::newRow("emoji after digits") << "42😀" << " 42 Отримай виграш";
    QTest::newRow("megabyte of digits") << QString(1 << 20, u'9') << " " + kLargest + " Багато";
    QTest::newRow("megabyte of letters") << QString(1 << 20, u'x') << " 0 Мало";
  }
  void anyEntryIsAMove() {
    QFETCH(QString, entry);
    QFETCH(QString, row);
    Paste(entry);
    QCOMPARE(Find<QLineEdit>("entry")->text().size(), entry.size());  // nothing cut off
    Click("playButton");

    QCOMPARE(Rows(), QStringList{row});
    const QString status = Text("statusLine");
    QVERIFY2(status.startsWith(QStringLiteral("Кількість ходів -1. Час виконання: -")), qPrintable(status));
    QVERIFY(WellFormed(status));
    QCOMPARE(Find<QLineEdit>("entry")->text(), QString());

    // The game goes on as usual.
    if (!row.endsWith(QStringLiteral("виграш"))) {
      Guess(QStringLiteral("42"));
      QCOMPARE(Rows().last(), QStringLiteral(" 42 Отримай виграш"));
      QVERIFY(Text("statusLine").startsWith(QStringLiteral("Кількість ходів -2.")));
    }
    QVERIFY(!Find("playButton")->isEnabled());
    QVERIFY(Find("level1Button")->isEnabled());
  }

  void aHundredThousandGuessesInOneGame() {
    auto* entry = Find<QLineEdit>("entry");
    auto* play = Find<QPushButton>("playButton");
    constexpr int kGuesses = 100000;
    for (int i = 0; i < kGuesses; ++i) {
      entry->setText(QString::number(i % 41));
      play->click();
    }
    auto* list = Find<HistoryList>("history");
    QCOMPARE(list->RowCount(), kGuesses);
    for (const int i : {0, 1, 40, 41, 99999}) QCOMPARE(list->RowText(i), QStringLiteral(" %1 Мало").arg(i % 41));
    QVERIFY(Text("statusLine").startsWith(QStringLiteral("Кількість ходів -100000.")));
    QVERIFY(Find("playButton")->isEnabled());

    // The view stayed at the top, and still scrolls to the very last row.
    QCOMPARE(list->FirstVisibleRow(), 0);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCOMPARE(list->FirstVisibleRow() + list->VisibleRows(), kGuesses);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->CurrentRow(), kGuesses - 1);

    // The longest status line is wider than its label: it breaks at a blank, and
    // the second line shows as far as the label reaches.
    QVERIFY(Tick(3599));
    Guess(QStringLiteral("1"));
    QCOMPARE(Text("statusLine"), QStringLiteral("Кількість ходів -100001. Час виконання: -59- хвилин, 59- секунд"));
    auto* status = Find<QLabel>("statusLine");
    const QImage shown = status->grab().toImage();
    int secondLine = 0;  // inked pixels below the first line
    for (int y = status->fontMetrics().lineSpacing(); y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) secondLine += shown.pixel(x, y) != qRgb(128, 255, 128);
    }
    QVERIFY2(secondLine > 0, "the status line does not break onto a second line");

    Guess(QStringLiteral("42"));
    QCOMPARE(list->RowText(kGuesses + 1), QStringLiteral(" 42 Отримай виграш"));
  }
};

int main(int argc, char* argv[]) {
  // Set before the application is constructed, so the desktop's own style is never taken up.
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication app(argc, argv);
  HostileTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_hostile.moc"
