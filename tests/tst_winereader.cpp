// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Windows build as a screen reader meets it, through UI Automation, under
// wine and openbox on an X server of the test's own. Wine's own core cannot
// serve: it tells Qt no client listens, so Qt raises nothing. A stand-in
// (tests/uia_core.cpp), put in the wine prefix and loaded by the game alone,
// records what a reader would be handed; a knock from a second program
// (tests/uia_knock.cpp) starts it, as a reader's first question does. The test
// plays by what the record says alone, never by what the screen shows.
// Run by tests/under_wine.sh (TARVINA_WINE, WINEPREFIX); TARVINA_EXE is the
// game, TARVINA_UIA_CORE and TARVINA_UIA_KNOCK the stand-in and the knock.
#include <QtTest>
#include <algorithm>

#include "real_window.h"

namespace {

// An element as the record gives it (uia_core.cpp): what a reader announces.
struct Element {
  QString type, name, states, description, help, value;
};

QString Unescaped(const QString& field) {
  QString text;
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] != u'\\' || i + 1 == field.size()) {
      text += field[i];
      continue;
    }
    const QChar next = field[++i];
    text += next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
  }
  return text;
}

Element ElementAt(const QStringList& fields, qsizetype from) {
  const auto at = [&](qsizetype i) { return from + i < fields.size() ? fields[from + i] : QString(); };
  return {at(0), at(1), at(2), at(3), at(4), at(5)};
}

// Each of the record's lines, as its fields.
using Record = QList<QStringList>;

}  // namespace

class WineReaderTest : public QObject {
  Q_OBJECT

  RealWindow game;
  QTemporaryDir folder;
  QString record;  // the stand-in's record, as the host names it

  Record Read() const {
    QFile file(record);
    Record lines;
    if (!file.open(QIODevice::ReadOnly)) return lines;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
      QStringList fields = line.split(u'\t');
      for (QString& field : fields) field = Unescaped(field);
      lines << fields;
    }
    return lines;
  }
  // Waits until the record holds a line past `from` that `wanted` accepts, and
  // gives its index; -1 after the deadline.
  template <typename Wanted>
  qsizetype WaitFor(qsizetype from, Wanted wanted, int withinMs = RealWindow::kChangeWithinMs) const {
    const QDeadlineTimer deadline(withinMs);
    for (;;) {
      const Record lines = Read();
      for (qsizetype i = from; i < lines.size(); ++i) {
        if (wanted(lines[i])) return i;
      }
      if (deadline.hasExpired()) return -1;
      QTest::qWait(20);
    }
  }
  // The Nth walk of the tree, waited for: each element with its depth.
  QList<QPair<int, Element>> Walk(int number) const {
    const QString n = QString::number(number);
    const qsizetype end = WaitFor(0, [&](const QStringList& line) { return line == QStringList{"end", n}; });
    QList<QPair<int, Element>> elements;
    if (end < 0) return elements;
    const Record lines = Read();
    qsizetype i = lines.indexOf(QStringList{"tree", n});
    while (++i < end) {
      if (lines[i].value(0) == "element") elements << qMakePair(lines[i].value(1).toInt(), ElementAt(lines[i], 2));
    }
    return elements;
  }
  // Asks the stand-in for another walk of the tree, as a reader asks anew.
  QList<QPair<int, Element>> WalkAgain(int number) const {
    QFile ask(record + ".ask");
    if (!ask.open(QIODevice::WriteOnly)) return {};
    ask.close();
    return Walk(number);
  }
  static Element Find(const QList<QPair<int, Element>>& tree, const QString& type, const QString& name) {
    for (const auto& [depth, element] : tree) {
      if (element.type == type && element.name == name) return element;
    }
    return {};
  }

 private slots:
  // One game for the whole test, the won level last: the tree as the window
  // opened stays in the record.
  void initTestCase() {
    for (const char* name : {"TARVINA_WINE", "TARVINA_EXE", "TARVINA_UIA_CORE", "TARVINA_UIA_KNOCK", "WINEPREFIX"}) {
      QVERIFY2(qEnvironmentVariableIsSet(name), qPrintable(QStringLiteral("run by under_wine.sh, with %1 set").arg(name)));
    }
    QVERIFY(folder.isValid());
    // Qt loads the core from the system folder by its full name, so the
    // stand-in lies there: the game's overrides ask for it, every other
    // program's for wine's own (under_wine.sh).
    const QString installed = qEnvironmentVariable("WINEPREFIX") + "/drive_c/windows/system32/uiautomationcore.dll";
    QFile::remove(installed);
    QVERIFY(QFile::copy(qEnvironmentVariable("TARVINA_UIA_CORE"), installed));

    record = folder.filePath(QStringLiteral("uia.log"));
    // The pointer away from where the window opens: the keys reach the game by
    // its focus alone.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    RealWindow::Run("xdotool", {"mousemove", QString::number(screen.right()), QString::number(screen.bottom())});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINEDLLOVERRIDES",
                       environment.value("WINEDLLOVERRIDES").replace("uiautomationcore=b", "uiautomationcore=n"));
    environment.insert("TARVINA_UIA_LOG", "Z:" + record);
    QVERIFY2(game.Start(qEnvironmentVariable("TARVINA_WINE"), environment, {qEnvironmentVariable("TARVINA_EXE")}, true),
             qPrintable(game.failure));
    QProcess knock;
    knock.start(qEnvironmentVariable("TARVINA_WINE"), {qEnvironmentVariable("TARVINA_UIA_KNOCK")});
    QVERIFY2(knock.waitForFinished(60000), "the knock did not end within a minute");
    QVERIFY2(knock.exitCode() == 0, "no window of Qt's answered the knock");
  }
  void cleanupTestCase() { game.Stop(); }
  // What the record holds, where a test failed on it.
  void cleanup() {
    if (!QTest::currentTestFailed()) return;
    for (const QStringList& line : Read()) qInfo().noquote() << line.join(QStringLiteral(" | "));
  }

  // The stand-in was loaded into the game and into nothing it started: a
  // program that took over the game's overrides would have its record's name
  // too, and say so in the record.
  void theCoreIsTheGamesAlone() {
    QVERIFY(!Walk(1).isEmpty());
    const QString exe = "Z:" + QString(qEnvironmentVariable("TARVINA_EXE")).replace(u'/', u'\\');
    int loaded = 0;
    for (const QStringList& line : Read()) {
      if (line.value(0) != "loaded") continue;
      ++loaded;
      QCOMPARE(line.value(1), exe);
    }
    QCOMPARE(loaded, 1);
  }

  // The tree as the window opens, in reading order: each element's control
  // type, name, states and description, its help text the same, no value.
  // The news has not been shown, nor the banknotes.
  void theTreeIsWhatTheGameGives_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("description");
    int index = 0;
    const auto row = [&index](const char* type, const char* name, const char* states, const char* description) {
      QTest::addRow("%d %s %s", index, type, name) << index << type << QString::fromUtf8(name) << states
                                                  << QString::fromUtf8(description);
      ++index;
    };
    row("window", "Гра \"Тарвіна\"", "focusable,focused", "");
    row("text", "00", "", "Хвилини годинника гри");
    row("text", ":", "", "Роздільник хвилин і секунд");
    row("text", "00", "", "Секунди годинника гри");
    row("text", "", "", "Підказка, в яких межах число, а після виграшу повідомлення про виграш");
    row("button", "Рівень1 Від 1 до 100", "focusable,focused", "Почати гру з числом від 1 до 100");
    row("button", "Рівень 2 Від 1  до 1000", "focusable", "Почати гру з числом від 1 до 1000");
    row("button", "Рівень 3 Від 1 до 10000", "focusable", "Почати гру з числом від 1 до 10000");
    row("button", "Рівень 4 Від 1 до 100000", "focusable", "Почати гру з числом від 1 до 100000");
    row("button", "Рівень 5 Від 1 до 1000000", "focusable", "Почати гру з числом від 1 до 1000000");
    row("list", "Історія ходів", "focusable", "Ваші числа і відповіді гри, по рядку на хід");
    row("edit", "Ваше число", "focusable", "Поле, куди вводять число");
    row("image", "Стоси фішок казино", "focusable", "Ставка у грі, фішки казино до вгаданого числа");
    row("button", "Грати", "disabled,focusable", "Перевірити число з поля введення");
    row("button", "Здаюсь", "focusable", "Здатися і закрити гру");
    row("status bar", "", "", "Рядок стану з кількістю ходів і часом гри");
    row("text", "Гра Тарвіна, вгадай задумане число за якнайменше ходів", "", "Про гру");
  }
  void theTreeIsWhatTheGameGives() {
    QFETCH(int, index);
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QString, states);
    QFETCH(QString, description);
    const QList<QPair<int, Element>> tree = Walk(1);
    QCOMPARE(tree.size(), 17);
    const auto& [depth, element] = tree[index];
    QCOMPARE(depth, index == 0 ? 0 : 1);
    QCOMPARE(element.type, type);
    QCOMPARE(element.name, name);
    QCOMPARE(element.states, states);
    QCOMPARE(element.description, description);
    QCOMPARE(element.help, description);
    QCOMPARE(element.value, QString());
  }

  // Level 1 won by the keys alone, halving on the verdicts the notifications
  // told: each move's news told once, without the focus moving to it, and the
  // controls the focus reaches announced with their names, roles and
  // descriptions. Then the tree once more: the win as the window shows it.
  void aLevelIsWonByEarAlone() {
    QVERIFY(!Walk(1).isEmpty());
    const auto notification = [](const QStringList& line) { return line.value(0) == "notification"; };
    const auto focusOn = [](const char* type, const QString& name) {
      return [type, name](const QStringList& line) {
        return line.value(0) == "event" && line.value(1) == "focus" && line.value(2) == type && line.value(3) == name;
      };
    };
    qsizetype mark = Read().size();
    RealWindow::Key(QStringLiteral("space"));  // the focus is on level 1 as the window opens
    qsizetype told = WaitFor(mark, notification);
    QVERIFY2(told >= 0, "no news after Space on level 1");
    QCOMPARE(Read()[told].mid(1, 3), (QStringList{"other", "important most recent", "Введи число від 1 до 100"}));
    const qsizetype entry = WaitFor(mark, focusOn("edit", "Ваше число"));
    QVERIFY2(entry >= 0, "the focus did not move to the entry");
    QCOMPARE(ElementAt(Read()[entry], 2).description, QStringLiteral("Поле, куди вводять число"));

    int low = 1, high = 100, moves = 0;
    QStringList rows;
    QString news;
    for (;;) {
      QVERIFY2(++moves <= 7, "not won by halving within 7 moves");
      const int guess = (low + high) / 2;
      mark = Read().size();
      RealWindow::Run("xdotool", {"type", QString::number(guess)});
      // The entry holds the guess, as its own events tell.
      QVERIFY2(WaitFor(mark, [guess](const QStringList& line) {
                 return line.value(2) == "edit" && line.value(7) == QString::number(guess);
               }) >= 0,
               qPrintable(QStringLiteral("the entry never held %1").arg(guess)));
      // Every event since the last move's news: no second telling of it.
      const Record since = Read().mid(told + 1);
      QCOMPARE(std::count_if(since.begin(), since.end(), notification), 0);

      RealWindow::Key(QStringLiteral("Tab"));
      const qsizetype play = WaitFor(mark, focusOn("button", "Грати"));
      QVERIFY2(play >= 0, "Tab from the entry did not reach Грати");
      const Element button = ElementAt(Read()[play], 2);
      QCOMPARE(button.states, QStringLiteral("focusable,focused"));
      QCOMPARE(button.description, QStringLiteral("Перевірити число з поля введення"));
      QCOMPARE(button.help, button.description);

      mark = Read().size();
      RealWindow::Key(QStringLiteral("space"));
      told = WaitFor(mark, notification);
      QVERIFY2(told >= 0, qPrintable(QStringLiteral("no news of the guess %1").arg(guess)));
      news = Read()[told].value(3);
      const QString status = QStringLiteral("Кількість ходів -%1. Час виконання: ").arg(moves);
      QVERIFY2(news.contains(". " + status), qPrintable(news));
      // The focus is back in the entry for the next guess, and never on the news.
      QVERIFY(WaitFor(mark, focusOn("edit", "Ваше число")) >= 0);
      rows << news.section(QStringLiteral(". "), 0, 0);
      const QString said = QStringLiteral(" %1 ").arg(guess);
      if (news.startsWith(said + "Мало")) {
        low = guess + 1;
      } else if (news.startsWith(said + "Багато")) {
        high = guess - 1;
      } else {
        QVERIFY2(news.startsWith(said + "Отримай виграш"), qPrintable(news));
        QVERIFY2(news.endsWith(". Фішки змінилися на пачки банкнот"), qPrintable(news));
        break;
      }
    }
    // What a reader was told in the game, the edits' own events left out.
    for (const QStringList& line : Read()) {
      if (line.value(0) == "event" && line.value(1) == "focus") QVERIFY2(line.value(2) != "custom", "the focus moved to the news");
      if (line.value(0) == "notification" || (line.value(0) == "event" && line.value(1) == "focus")) {
        qInfo().noquote() << line.mid(0, 7).join(QStringLiteral(" | "));
      }
    }

    const QList<QPair<int, Element>> tree = WalkAgain(2);
    QVERIFY2(!tree.isEmpty(), "no second walk of the tree");
    // The win's news told once too, up to the walk.
    const Record afterWin = Read().mid(told + 1);
    QCOMPARE(std::count_if(afterWin.begin(), afterWin.end(), notification), 0);
    QCOMPARE(Find(tree, "text", "Отримай виграш").description,
             QStringLiteral("Підказка, в яких межах число, а після виграшу повідомлення про виграш"));
    QCOMPARE(Find(tree, "button", "Грати").states, QStringLiteral("disabled,focusable"));
    QCOMPARE(Find(tree, "button", "Рівень1 Від 1 до 100").states, QStringLiteral("focusable"));
    QCOMPARE(Find(tree, "button", "Рівень 5 Від 1 до 1000000").states, QStringLiteral("focusable"));
    QCOMPARE(Find(tree, "edit", "Ваше число").states, QStringLiteral("focusable,focused"));
    QCOMPARE(Find(tree, "image", "Пачки банкнот").description, QStringLiteral("Виграш, пачки банкнот після вгаданого числа"));
    QCOMPARE(Find(tree, "image", "Стоси фішок казино").type, QString());
    QCOMPARE(Find(tree, "custom", news).type, QStringLiteral("custom"));
    // The history's rows, one a move, under the list.
    QStringList listed;
    bool inHistory = false;
    for (const auto& [depth, element] : tree) {
      if (depth == 1) inHistory = element.type == "list";
      if (inHistory && depth == 2) {
        QCOMPARE(element.type, QStringLiteral("list item"));
        listed << element.name;
      }
    }
    QCOMPARE(listed, rows);
  }
};

QTEST_MAIN(WineReaderTest)
#include "tst_winereader.moc"
