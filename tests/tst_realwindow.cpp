// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the real program on an X server and looks at it from outside, as a player would.
#include <QtTest>

#include "real_window.h"

using namespace controls;

class RealWindowTest : public QObject {
  Q_OBJECT

  RealWindow game;

 private slots:
  void init() { QVERIFY2(game.Start(QStringLiteral(TARVINA_BINARY)), qPrintable(game.failure)); }
  void cleanup() { game.Stop(); }

  void windowLooksAsLaidOut() {
    QCOMPARE(RealWindow::Run("xdotool", {"getwindowname", game.Id()}), QStringLiteral("Гра \"Тарвіна\""));
    QCOMPARE(game.Geometry(), QRect(215, 154, 593, 460));  // centred on 1024 × 768

    QVERIFY(game.Property("_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM).contains(RealWindow::Atom("_NET_WM_WINDOW_TYPE_UTILITY")));
    QVERIFY(game.Property("_NET_WM_STATE", XCB_ATOM_ATOM).contains(RealWindow::Atom("_NET_WM_STATE_SKIP_TASKBAR")));

    const QImage shot = game.Shot();
    QCOMPARE(shot.size(), QSize(593, 460));
    QCOMPARE(shot.pixelColor(kCommand1.left() + 6, kCommand1.center().y()), QColor(255, 255, 128));
    QVERIFY(RealWindow::CountColour(shot, kLabel3, qRgb(192, 0, 0)) > 200);  // the minutes "00"
    QCOMPARE(RealWindow::CountColour(shot, kLabel2, qRgb(255, 0, 0)), 0);
  }

  void aGameStartsAndTheCloseBoxEndsIt() {
    game.Click(kCommand1);
    QVERIFY2(game.WaitForColour(kLabel2, qRgb(255, 0, 0), 20), "no prompt appeared");
    game.Click(kCommand2);
    QVERIFY2(game.WaitForColour(kList1, qRgb(0, 0, 255), 20), "no row appeared in the history");
    game.SendCloseRequest();
    QVERIFY(game.process.waitForFinished(5000));
    QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.process.exitCode(), 0);
  }

  void giveUpEndsTheProgram() {
    game.Click(kCommand1);
    QVERIFY(game.WaitForColour(kLabel2, qRgb(255, 0, 0), 20));
    game.Click(kCmdend);
    QVERIFY(game.process.waitForFinished(5000));
    QCOMPARE(game.process.exitCode(), 0);
  }
};

QTEST_MAIN(RealWindowTest)
#include "tst_realwindow.moc"
