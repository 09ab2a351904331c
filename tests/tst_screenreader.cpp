// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A blind player's game: the built program with Orca listening (started by
// tests/with_orca.sh), played with the keyboard alone and judged only by what
// Orca said. Besides, the window as AT-SPI shows it to any screen reader.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include "real_window.h"

namespace {

// For one utterance after a key: generous for a loaded machine, where Orca and
// speech-dispatcher are Python and sub-processes, and the game, built with the
// sanitizers, is slow. tests/with_orca.sh starts the test once Orca is ready.
constexpr int kSpeechDeadline = 30000;
// What Orca says first when the focus reaches a control.
const QString kFocusReached = QStringLiteral("^(Рівень|Здаюсь|Історія ходів|Грати|Стоси|Пачки|Ваше).*");

// What Orca said, one utterance a line, read from where the last wait stopped.
class Speech {
 public:
  Speech() : file_(qEnvironmentVariable("TARVINA_SPEECH_LOG")) {}

  // Waits for an utterance matching `pattern` and returns its match; every
  // utterance before it is heard and passed over. When none comes in time,
  // Failure() says what was awaited, for how long, and what was heard.
  QRegularExpressionMatch WaitFor(const QString& pattern, int deadline = kSpeechDeadline) {
    const QRegularExpression expression(pattern);
    const qsizetype from = next_;
    QElapsedTimer clock;
    clock.start();
    while (true) {
      Read();
      for (; next_ < lines_.size(); ++next_) {
        const QRegularExpressionMatch match = expression.match(lines_[next_]);
        if (match.hasMatch()) {
          ++next_;
          return match;
        }
      }
      if (clock.elapsed() > deadline) {
        failure_ = QStringLiteral("waited %1 s for Orca to say something matching «%2»; it said since:\n%3")
                       .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
                       .arg(pattern, HeardSince(from).join('\n'))
                       .toUtf8();
        return {};
      }
      QTest::qWait(50);
    }
  }
  // Waits for a notification and returns what it told, or an empty string.
  // Orca 43 says the role and the text as one utterance, «сповіщення Введи
  // число від 1 до 100.»; Orca 48 says the role apart, then the text.
  QString WaitForNews() {
    const QRegularExpressionMatch told = WaitFor(QStringLiteral("^сповіщення(?: (.+))?$"));
    if (!told.hasMatch()) return {};
    if (told.hasCaptured(1)) return told.captured(1);
    return WaitFor(QStringLiteral("^.+$")).captured(0);
  }
  const char* Failure() const { return failure_.constData(); }
  QStringList Heard() const { return lines_; }
  QStringList HeardSince(qsizetype line) const { return lines_.mid(line); }
  qsizetype Position() const { return next_; }

 private:
  void Read() {
    if (!file_.isOpen() && !file_.open(QIODevice::ReadOnly)) return;
    partial_ += file_.readAll();
    const qsizetype end = partial_.lastIndexOf('\n');
    if (end < 0) return;
    for (const QByteArray& line : partial_.left(end).split('\n')) lines_ << QString::fromUtf8(line).trimmed();
    partial_.remove(0, end + 1);
  }

  QFile file_;
  QByteArray partial_;
  QStringList lines_;
  qsizetype next_ = 0;
  QByteArray failure_;
};

// A reference to an accessible object on the accessibility bus.
struct Reference {
  QString service;
  QString path;
};

}  // namespace

class ScreenReaderTest : public QObject {
  Q_OBJECT

  RealWindow game;
  Speech speech;
  QDBusConnection bus{QString()};
  QStringList removals;  // "remove" children-changed events, by the parent's path

 public slots:
  void ChildrenChanged(const QDBusMessage& message) {
    if (message.arguments().value(0).toString() == QLatin1String("remove")) removals << message.path();
  }

 private:
  static void Key(const QString& key) { RealWindow::Run("xdotool", {"key", "--delay", "60", key}); }
  static void Type(const QString& text) { RealWindow::Run("xdotool", {"type", "--delay", "60", text}); }

  QDBusMessage Call(const Reference& object, const char* interface, const char* method,
                    const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(object.service, object.path, QString::fromLatin1(interface),
                                                       QString::fromLatin1(method));
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, 10000);
  }
  QString Name(const Reference& object) {
    const QDBusMessage reply = Call(object, "org.freedesktop.DBus.Properties", "Get",
                                    {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")});
    return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
  }
  uint Role(const Reference& object) { return Call(object, "org.a11y.atspi.Accessible", "GetRole").arguments().value(0).toUInt(); }
  QList<Reference> Children(const Reference& object) {
    const QDBusMessage reply = Call(object, "org.a11y.atspi.Accessible", "GetChildren");
    QList<Reference> children;
    if (reply.arguments().isEmpty()) return children;
    const auto argument = reply.arguments().at(0).value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
      Reference child;
      QDBusObjectPath path;
      argument.beginStructure();
      argument >> child.service >> path;
      argument.endStructure();
      child.path = path.path();
      children << child;
    }
    argument.endArray();
    return children;
  }
  // The state bits, as AT-SPI numbers them.
  quint64 States(const Reference& object) {
    const QDBusMessage reply = Call(object, "org.a11y.atspi.Accessible", "GetState");
    quint64 states = 0;
    if (reply.arguments().isEmpty()) return states;
    const auto argument = reply.arguments().at(0).value<QDBusArgument>();
    argument.beginArray();
    for (int word = 0; !argument.atEnd(); ++word) {
      uint bits = 0;
      argument >> bits;
      states |= quint64(bits) << (32 * word);
    }
    argument.endArray();
    return states;
  }
  // The game's top-level window, found through the registry's list of applications.
  Reference Frame() {
    for (const Reference& application :
         Children({QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root")})) {
      if (Name(application) != QLatin1String("tarvina")) continue;
      const QList<Reference> windows = Children(application);
      if (!windows.isEmpty()) return windows.first();
    }
    return {};
  }

  // One guess typed, Tab to Play and Space, as the player hears it: the
  // history's new row as Orca read it out, or an empty string.
  QString Play(int guess) {
    Type(QString::number(guess));
    Key("Tab");
    if (!speech.WaitFor(QStringLiteral("^Грати ")).hasMatch()) return {};
    Key("space");
    return speech.WaitForNews();
  }

 private slots:
  void initTestCase() {
    // tests/with_orca.sh starts the test once Orca listens and has greeted.
    QVERIFY2(speech.WaitFor(QStringLiteral("."), 0).hasMatch(), speech.Failure());
    const QDBusMessage address = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
        QStringLiteral("GetAddress")));
    bus = QDBusConnection::connectToBus(address.arguments().value(0).toString(), QStringLiteral("a11y"));
    QVERIFY2(bus.isConnected(), "no accessibility bus");
    QVERIFY(bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                        QStringLiteral("ChildrenChanged"), this, SLOT(ChildrenChanged(QDBusMessage))));
    QVERIFY2(game.Start(QStringLiteral(TARVINA_BINARY)), qPrintable(game.failure));
  }
  void cleanupTestCase() {
    game.Stop();
    qInfo().noquote() << "What Orca said:\n" + speech.Heard().join('\n');
  }

  // Orca reads the window and the focused level button when the game opens.
  void theWindowIsReadWhenItOpens() {
    QVERIFY2(speech.WaitFor(QStringLiteral("^Рівень1 Від 1 до 100 ")).hasMatch(), speech.Failure());
    QVERIFY2(speech.WaitFor(QStringLiteral("^Почати гру з числом від 1 до 100")).hasMatch(), speech.Failure());
  }

  void theWindowIsAFrameWithItsControlsInReadingOrder() {
    const Reference frame = Frame();
    QVERIFY2(!frame.path.isEmpty(), "the game is not among the accessible applications");
    QCOMPARE(Role(frame), 23u);  // ATSPI_ROLE_FRAME
    QCOMPARE(Name(frame), QStringLiteral("Гра \"Тарвіна\""));
    QStringList names;
    QList<uint> roles;
    for (const Reference& child : Children(frame)) {
      names << Name(child);
      roles << Role(child);
    }
    QCOMPARE(names, (QStringList{"00", ":", "00", "", "Рівень1 Від 1 до 100", "Рівень 2 Від 1  до 1000",
                                 "Рівень 3 Від 1 до 10000", "Рівень 4 Від 1 до 100000", "Рівень 5 Від 1 до 1000000",
                                 "Історія ходів", "Ваше число", "Стоси фішок казино", "Пачки банкнот", "Грати",
                                 "Здаюсь", "", "Гра Тарвіна, вгадай задумане число за якнайменше ходів", ""}));
    // labels, buttons, the list, the entry, pictures, the status bar and the notification
    QCOMPARE(roles, (QList<uint>{29, 29, 29, 29, 43, 43, 43, 43, 43, 31, 61, 27, 27, 43, 43, 54, 29, 101}));
    constexpr quint64 kShowing = quint64(1) << 25;
    const Reference news = Children(frame).last();
    QVERIFY(!(States(news) & kShowing));  // no news before the first move
  }

  // A level-1 game from the focused level button, won by halving the range on
  // what Orca says of each guess. The first guess is above the range, too high
  // whatever the secret, so the history holds two rows at least even when the
  // first halving wins.
  void aGameIsWonByEar() {
    const qsizetype start = speech.Position();
    Key("space");
    const QString prompt = speech.WaitForNews();
    QVERIFY2(QRegularExpression(QStringLiteral("^Введи число від 1 до 100\\.?$")).match(prompt).hasMatch(),
             prompt.isEmpty() ? speech.Failure() : qPrintable(prompt));
    int low = 1, high = 100, moves = 0;
    QString row;
    const QRegularExpression verdict(QStringLiteral("^ ?(-?\\d+) (Багато|Мало|Отримай виграш)\\. Кількість ходів -(\\d+)\\. "
                                                    "Час виконання: -\\d+- хвилин, \\d+- секунд"));
    while (moves < 9) {
      const int guess = moves == 0 ? 101 : (low + high) / 2;
      row = Play(guess);
      ++moves;
      QVERIFY2(!row.isEmpty(), speech.Failure());
      const QRegularExpressionMatch match = verdict.match(row);
      QVERIFY2(match.hasMatch(), qPrintable(speech.HeardSince(start).join('\n')));
      QCOMPARE(match.captured(1).toInt(), guess);
      QCOMPARE(match.captured(3).toInt(), moves);
      if (match.captured(2) == QStringLiteral("Отримай виграш")) break;
      if (match.captured(2) == QStringLiteral("Багато")) {
        high = guess - 1;
      } else {
        low = guess + 1;
      }
    }
    QVERIFY2(row.contains(QStringLiteral(" Отримай виграш. ")), qPrintable(speech.HeardSince(start).join('\n')));
    QVERIFY2(row.contains(QStringLiteral("секунд. Фішки змінилися на пачки банкнот")), qPrintable(row));
    // Each piece of news once: the winning row is not followed by the win's message again.
    QCOMPARE(row.count(QStringLiteral("Отримай виграш")), 1);
    // The focus stayed in the entry, and a reader is told so.
    constexpr quint64 kFocused = quint64(1) << 12;
    const QList<Reference> controls = Children(Frame());
    QVERIFY(controls.size() > 10);
    QCOMPARE(Name(controls[10]), QStringLiteral("Ваше число"));
    QVERIFY(States(controls[10]) & kFocused);
    // What was spoken is the notification's own name, and it is showing.
    constexpr quint64 kShowing = quint64(1) << 25;
    const Reference news = controls.last();
    QCOMPARE(Role(news), 101u);  // ATSPI_ROLE_NOTIFICATION
    QVERIFY2(!Name(news).isEmpty() && row.trimmed().startsWith(Name(news).trimmed()), qPrintable(Name(news)));
    QVERIFY(States(news) & kShowing);
  }

  // Orca's commands for the window's title and its status bar.
  void theTitleAndTheStatusLineAreReadOnRequest() {
    Key("Insert+KP_Enter");
    QVERIFY2(speech.WaitFor(QStringLiteral("^Гра \"?Тарвіна\"?")).hasMatch(), speech.Failure());
    // Pressed twice, the same keys read the status bar.
    RealWindow::Run("xdotool", {"key", "--delay", "100", "Insert+KP_Enter", "Insert+KP_Enter"});
    QVERIFY2(speech.WaitFor(QStringLiteral("^Кількість ходів -\\d+\\. Час виконання: -\\d+- хвилин, \\d+- секунд")).hasMatch(),
             speech.Failure());
  }

  // Tab to the history and read its rows with Up and Down.
  void theHistoryIsReadRowByRow() {
    for (int i = 0; i < 6; ++i) {
      Key("Tab");
      if (speech.WaitFor(kFocusReached).captured(0).startsWith(QStringLiteral("Історія ходів"))) break;
    }
    Key("Down");
    QVERIFY2(speech.WaitFor(QStringLiteral("^ ?101 Багато")).hasMatch(), speech.Failure());
    Key("Down");
    QVERIFY2(speech.WaitFor(QStringLiteral("^ ?50 (Багато|Мало|Отримай виграш)")).hasMatch(), speech.Failure());
    Key("Up");
    QVERIFY2(speech.WaitFor(QStringLiteral("^ ?101 Багато")).hasMatch(), speech.Failure());
  }

  // A new game empties the history, and readers are told its rows are gone.
  void aNewGameTellsTheRowsAreGone() {
    const Reference frame = Frame();
    const QList<Reference> children = Children(frame);
    QVERIFY(children.size() > 9);
    const QString list = children[9].path;
    QCOMPARE(Name(children[9]), QStringLiteral("Історія ходів"));
    const qsizetype rows = Children(children[9]).size();
    QVERIFY(rows > 0);
    removals.clear();
    // Back to level 1: Shift+Tab through give-up and level 2, past the locked Play and the entry.
    for (int i = 0; i < 8; ++i) {
      Key("shift+Tab");
      if (speech.WaitFor(kFocusReached).captured(0).startsWith(QStringLiteral("Рівень1 "))) break;
    }
    Key("space");
    const QString prompt = speech.WaitForNews();
    QVERIFY2(prompt.startsWith(QStringLiteral("Введи число від 1 до 100")), prompt.isEmpty() ? speech.Failure() : qPrintable(prompt));
    QTRY_COMPARE_WITH_TIMEOUT(removals.count(list), rows, kSpeechDeadline);
    QCOMPARE(Children(children[9]).size(), 0);
  }
};

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  ScreenReaderTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_screenreader.moc"
