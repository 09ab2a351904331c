// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// With no screen reader listening, playing makes no accessible interfaces for
// the history's rows: a long game would otherwise keep one for every row. A
// reader that asks later still finds every row, and the news showing only
// while the window is.
#include <QAccessible>
#include <QApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QtTest>

#include "window/news.h"
#include "window_driver.h"

namespace {

// Qt's accessibility cache logs each interface it takes in, by its id, once
// the interface is there to be looked at.
int rowInterfacesMade = 0;
QtMessageHandler qtHandler = nullptr;

void CountRowInterfaces(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (qstrcmp(context.category, "qt.accessibility.cache") != 0) return qtHandler(type, context, message);
  static const QRegularExpression inserted(QStringLiteral("^insert - id: (\\d+)"));
  if (const QRegularExpressionMatch match = inserted.match(message); match.hasMatch()) {
    const QAccessibleInterface* made = QAccessible::accessibleInterface(match.captured(1).toUInt());
    rowInterfacesMade += made && made->role() == QAccessible::ListItem;
  }
}

}  // namespace

class NoReaderTest : public QObject, private WindowDriver {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(!QAccessible::isActive());
    QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.cache.debug=true"));
    qtHandler = qInstallMessageHandler(CountRowInterfaces);
  }
  void cleanupTestCase() { qInstallMessageHandler(qtHandler); }
  void init() {
    OpenWindow();
    QVERIFY(ShowActive());
  }
  void cleanup() { form.reset(); }

  // From the window's first showing on, whatever the player does.
  void playingMakesNoRowInterfaces_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("guesses") << "guesses";
    QTest::newRow("arrow keys in the history") << "keys";
    QTest::newRow("the win and a new game") << "new game";
  }
  void playingMakesNoRowInterfaces() {
    QFETCH(QString, step);
    rowInterfacesMade = 0;
    Click("level1Button");
    for (int i = 1; i <= 20; ++i) Guess(QString::number(i));
    if (step == "keys") {
      auto* list = Find<HistoryList>("history");
      list->setFocus();
      for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_Up, Qt::Key_Home}) {
        QTest::keyClick(list, key);
      }
    } else if (step == "new game") {
      Guess(QStringLiteral("42"));
      Click("level2Button");
      Guess(QStringLiteral("1"));
    }
    QCOMPARE(rowInterfacesMade, 0);
  }

  // The rows of a game played unheard, as a reader that starts now reads them;
  // their two interfaces are counted, which shows that the count the test above
  // relies on works.
  // When the window then closes, the cache's log reads each row as it deletes
  // it, which must find the history still whole (the sanitizers and wine see to
  // that).
  void rowsMadeUnheardAreReadWhenAsked() {
    Click("level1Button");
    Guess(QStringLiteral("50"));
    Guess(QStringLiteral("7"));
    rowInterfacesMade = 0;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Find("history"));
    QCOMPARE(list->childCount(), 2);
    const QStringList shown{" 50 Багато", " 7 Мало"};
    for (int i = 0; i < 2; ++i) {
      QAccessibleInterface* row = list->child(i);
      QVERIFY(row && row->isValid());
      QCOMPARE(row->role(), QAccessible::ListItem);
      QCOMPARE(row->text(QAccessible::Name), shown[i]);
    }
    QCOMPARE(rowInterfacesMade, 2);
  }

  // The browser's page, for one, hides the window when the game ends.
  void theNewsShowsOnlyWithTheWindow() {
    Click("level1Button");
    const QAccessibleInterface* news = form->TheNews().Interface();
    QVERIFY(news->isValid());
    QVERIFY(!news->state().invisible);
    form->hide();
    QVERIFY(news->isValid());
    QVERIFY(news->state().invisible);
    form->show();
    QVERIFY(!news->state().invisible);
  }
};

int main(int argc, char* argv[]) {
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication app(argc, argv);
  NoReaderTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_noreader.moc"
