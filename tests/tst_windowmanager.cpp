// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game under a window manager (openbox, see with_openbox.sh), on a screen
// of 1280 × 1024: the real program takes the keyboard focus when it opens and
// its frame is centred; the entry's own menu speaks Ukrainian.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include "real_window.h"
#include "window/game_window.h"
#include "window/qt_texts.h"

namespace {

bool IsUkrainian(const QString& text) {
  const bool latin = std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Latin; });
  const bool cyrillic =
      std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
  return cyrillic && !latin;
}

// An X server of the test's own, with no window manager, ended with the test by
// its process id.
class BareServer {
 public:
  ~BareServer() {
    if (xvfb.state() != QProcess::NotRunning) {
      xvfb.kill();
      xvfb.waitForFinished();
    }
  }
  // Xvfb names its display on the descriptor given, here its output, once it is ready.
  bool Start() {
    xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    const QDeadlineTimer deadline(10000);
    while (!xvfb.canReadLine() && xvfb.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    if (!xvfb.canReadLine()) {
      failure = "the second X server did not start: " + QString::fromLocal8Bit(xvfb.readAllStandardError());
      return false;
    }
    display = ':' + QString::fromLatin1(xvfb.readLine()).trimmed();
    return true;
  }

  QProcess xvfb;
  QString display, failure;
};

}  // namespace

class WindowManagerTest : public QObject {
  Q_OBJECT

  RealWindow game;

 private slots:
  void initTestCase() {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(RealWindow::Connection())).data->root;
    RealWindow desktop;
    desktop.window = root;
    QTRY_VERIFY2_WITH_TIMEOUT(!desktop.Property("_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).isEmpty(),
                              "no window manager took over the screen", 10000);
  }
  void cleanup() { game.Stop(); }

  void theWindowHasTheFocusWhenItOpens() {
    QVERIFY2(game.Start(QStringLiteral(TARVINA_BINARY)), qPrintable(game.failure));
    RealWindow::Key(QStringLiteral("space"));
    QVERIFY2(game.WaitForColour(Place("prompt"), qRgb(255, 0, 0), 20), "Space right after the window opened started no level");
  }

  // Also when the game is told its display by Qt's -display option while
  // DISPLAY names another, where no window manager runs: the one asked about
  // the frame is the one that puts it there.
  void theFrameIsCentredOnTheScreen_data() {
    QTest::addColumn<bool>("option");
    QTest::newRow("DISPLAY") << false;
    QTest::newRow("-display, with DISPLAY elsewhere") << true;
  }
  void theFrameIsCentredOnTheScreen() {
    QFETCH(bool, option);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QStringList arguments;
    BareServer elsewhere;
    if (option) {
      QVERIFY2(elsewhere.Start(), qPrintable(elsewhere.failure));
      arguments = {QStringLiteral("-display"), environment.value(QStringLiteral("DISPLAY"))};
      environment.insert(QStringLiteral("DISPLAY"), elsewhere.display);
    }
    QVERIFY2(game.Start(QStringLiteral(TARVINA_BINARY), environment, arguments), qPrintable(game.failure));
    QList<quint32> extents;  // left, right, top, bottom
    QTRY_VERIFY((extents = game.Property("_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL)).size() == 4);
    QVERIFY2(extents[2] > 0, "the window manager put no title bar on the window");
    const QRect frame = game.Geometry().marginsAdded(QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint off = (frame.topLeft() - screen.topLeft()) - (screen.bottomRight() - frame.bottomRight());
    QVERIFY2(qAbs(off.x()) <= 4 && qAbs(off.y()) <= 4,
             qPrintable(QStringLiteral("the frame %1,%2 %3×%4 is not centred on %5×%6")
                            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                            .arg(screen.width()).arg(screen.height())));
  }

  void theProgramLoadsQtsUkrainianTexts() {
    QVERIFY2(game.Start(QStringLiteral(TARVINA_BINARY)), qPrintable(game.failure));
    QFile maps(QStringLiteral("/proc/%1/maps").arg(game.process.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(maps.readAll().contains("/qtbase_uk.qm"));
  }

  // In this process, so that the menu's items can be read; the click is a real one.
  void rightClickingTheEntryOpensAUkrainianMenu() {
    UseUkrainianQtTexts();
    GameWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* entry = form.findChild<QLineEdit*>(QStringLiteral("entry"));
    QCOMPARE(QApplication::focusWidget(), form.findChild<QWidget*>(QStringLiteral("level1Button")));
    const QPoint centre = entry->mapToGlobal(entry->rect().center());
    RealWindow::Run("xdotool", {"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "3"});
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    int items = 0;
    for (const QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      const QString text = action->text().section('\t', 0, 0).remove('&');
      QVERIFY2(IsUkrainian(text), qPrintable(text));
      ++items;
    }
    QVERIFY(items >= 5);
    menu->close();
  }
};

QTEST_MAIN(WindowManagerTest)
#include "tst_windowmanager.moc"
