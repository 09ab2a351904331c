// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the Windows build of the game under wine on an X server and looks at it
// from outside, as a player would. Run by tests/under_wine.sh, which sets up
// the wine prefix (TARVINA_WINE names wine's loader); TARVINA_EXE is the .exe.
// Wine draws a tool window's frame itself, inside its X window, with no window
// manager as under openbox (tst_winewindow_openbox), so the X window is the
// whole window, frame and all. The pointer starts away from the window.
// Without a window manager the X server hands the keys to the window under the
// pointer: wine sets the X focus itself only of windows it does not hand to a
// window manager, and it hands over the game's, which has a caption, whether
// one runs or not. There the keyboard tests bring the pointer over the window
// first, without a click, which moves no focus of Windows' own.
#include <QtTest>
#include <cstdlib>

#include "real_window.h"


namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

}  // namespace

class WineWindowTest : public QObject {
  Q_OBJECT

  RealWindow game;
  // The display scale wine gives the program (TARVINA_SCALE, 1 unless set).
  const int scale = qEnvironmentVariableIsSet("TARVINA_SCALE") ? qEnvironmentVariableIntValue("TARVINA_SCALE") : 1;
  QRect At(const QRect& control) const { return {control.topLeft() * scale, control.size() * scale}; }

  // The window's whole rectangle on the screen, frame included.
  QRect Outer() const { return game.Geometry(); }
  int RedIn(const QRect& rect) const { return RealWindow::CountColour(game.Shot(), rect, kRed); }
  // Waits until the entry shows some text (typed) or none (taken by a guess).
  bool WaitForEntry(bool filled) const {
    for (int i = 0; i < 200; ++i) {
      if ((RedIn(At(Place("entry"))) > 0) == filled) return true;
      QTest::qWait(20);
    }
    return false;
  }
  // The picture box as it was at the start: the chips.
  QImage chips;
  bool ShowsChips() const { return game.Shot().copy(At(Place("chipsPicture"))) == chips; }

  // Whether a window manager runs on the X server, as it announces itself.
  static bool WindowManagerRuns() {
    xcb_connection_t* connection = RealWindow::Connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, RealWindow::Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const bool runs = reply && xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    return runs;
  }
  // Where no window manager gives the game the keys, the pointer over the
  // window's own green (no control, so nothing lights up) takes them there.
  void KeysToTheWindow() const {
    if (WindowManagerRuns()) return;
    const QPoint green = game.inside.topLeft() + QPoint(4, 4) * scale;
    RealWindow::Run("xdotool", {"mousemove", "--window", game.Id(), QString::number(green.x()), QString::number(green.y())});
  }

  // Guesses 1, 2, 3… until the game is won, typing each guess and pressing Play
  // with the keyboard or the mouse; returns the number of guesses, 0 if not won.
  int PlayLevel1(bool keyboard) {
    for (int guess = 1; guess <= 100; ++guess) {
      if (!keyboard) game.Click(At(Place("entry")));
      RealWindow::Run("xdotool", {"type", QString::number(guess)});
      if (!WaitForEntry(true)) return 0;
      if (keyboard) {
        RealWindow::Key(QStringLiteral("Tab"));
        RealWindow::Key(QStringLiteral("space"));
      } else {
        game.Click(At(Place("playButton")));
      }
      if (!WaitForEntry(false)) return 0;
      if (!ShowsChips()) return guess;
    }
    return 0;
  }

 private slots:
  void init() {
    const QString wine = qEnvironmentVariable("TARVINA_WINE");
    const QString exe = qEnvironmentVariable("TARVINA_EXE");
    QVERIFY2(!wine.isEmpty() && !exe.isEmpty(), "run by under_wine.sh, with TARVINA_EXE set");
    // The pointer in the screen's corner, away from where the window opens.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    RealWindow::Run("xdotool", {"mousemove", QString::number(screen.right()), QString::number(screen.bottom())});
    QVERIFY2(game.Start(wine, QProcessEnvironment::systemEnvironment(), {exe}, true), qPrintable(game.failure));
    chips = game.Shot().copy(At(Place("chipsPicture")));
  }
  void cleanup() { game.Stop(); }

  void windowLooksAsLaidOut() {
    QCOMPARE(RealWindow::Run("xdotool", {"getwindowname", game.Id()}), QStringLiteral("Гра \"Тарвіна\""));
    QCOMPARE(game.inside.size(), QSize(593, 460) * scale);
    // Centred on the screen, frame and all, to the pixel (an odd size cannot be
    // centred more closely).
    const QPoint off = Outer().center() - QGuiApplication::primaryScreen()->geometry().center();
    QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1, qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));
    QVERIFY(game.Property("_NET_WM_STATE", XCB_ATOM_ATOM).contains(RealWindow::Atom("_NET_WM_STATE_SKIP_TASKBAR")));

    const QImage shot = game.Shot();
    QCOMPARE(shot.pixelColor(At(Place("level1Button")).left() + 6, At(Place("level1Button")).center().y()), QColor(255, 255, 128));
    QCOMPARE(shot.pixelColor(At(Place("history")).left() + 6, At(Place("history")).top() + 6), QColor(255, 255, 128));
    QVERIFY(RealWindow::CountColour(shot, At(Place("clockMinutes")), qRgb(192, 0, 0)) > 200);  // the minutes "00"
    QCOMPARE(RealWindow::CountColour(shot, At(Place("prompt")), kRed), 0);
  }

  // The keyboard's keys go to the game from the start: Space presses level 1,
  // which has the focus. Under a window manager (tst_winewindow_openbox) with
  // the pointer away from the window; without one, once the pointer is over it.
  void theWindowHasTheFocusWhenItOpens() {
    KeysToTheWindow();
    RealWindow::Key(QStringLiteral("space"));
    QVERIFY2(game.WaitForColour(At(Place("prompt")), kRed, 20), "Space right after the window opened started no level");
  }

  void aGameStartsAndTheCloseBoxEndsIt() {
    const QImage seconds = game.Shot().copy(At(Place("clockSeconds")));
    game.Click(At(Place("level1Button")));
    QVERIFY2(game.WaitForColour(At(Place("prompt")), kRed, 20), "no prompt appeared");
    // The clock runs: its seconds move on from "00".
    bool ticked = false;
    for (int i = 0; i < 100 && !ticked; ++i) {
      ticked = game.Shot().copy(At(Place("clockSeconds"))) != seconds;
      if (!ticked) QTest::qWait(50);
    }
    QVERIFY2(ticked, "the clock did not run");
    game.Click(At(Place("playButton")));
    QVERIFY2(game.WaitForColour(At(Place("history")), kBlue, 20), "no row appeared in the history");
    // Wine's close box, at the right of the caption bar above the inside.
    const QPoint closeBox(game.inside.right() - 8 * scale, game.inside.top() / 2);
    RealWindow::Run("xdotool", {"mousemove", "--window", game.Id(), QString::number(closeBox.x()),
                                QString::number(closeBox.y()), "click", "1"});
    QVERIFY(game.process.waitForFinished(5000));
    QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.process.exitCode(), 0);
  }

  // On a screen that scales, the text is drawn at the screen's resolution, not
  // drawn at scale 1 and blown up: in the clock's minutes, many 2 × 2 blocks of
  // pixels are not all one colour.
  void textIsDrawnAtTheScreensResolution() {
    if (scale == 1) QSKIP("drawn at scale 1");
    const QImage minutes = game.Shot().copy(At(Place("clockMinutes")));
    int mixed = 0;
    for (int y = 0; y + 1 < minutes.height(); y += 2) {
      for (int x = 0; x + 1 < minutes.width(); x += 2) {
        const QRgb first = minutes.pixel(x, y);
        mixed += minutes.pixel(x + 1, y) != first || minutes.pixel(x, y + 1) != first || minutes.pixel(x + 1, y + 1) != first;
      }
    }
    QVERIFY2(mixed > 50, qPrintable(QString::number(mixed)));
  }

  void giveUpEndsTheProgram() {
    game.Click(At(Place("level1Button")));
    QVERIFY(game.WaitForColour(At(Place("prompt")), kRed, 20));
    game.Click(At(Place("giveUpButton")));
    QVERIFY(game.process.waitForFinished(5000));
    QCOMPARE(game.process.exitCode(), 0);
  }

  // A whole game, twice: from the keyboard alone (Space on level 1, then each
  // guess typed, Tab to Play, Space), and with the mouse.
  void aWholeGameIsWon_data() {
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("keyboard") << true;
    QTest::newRow("mouse") << false;
  }
  void aWholeGameIsWon() {
    QFETCH(bool, keyboard);
    if (keyboard) {
      KeysToTheWindow();
      RealWindow::Key(QStringLiteral("space"));  // the focus starts on level 1
    } else {
      game.Click(At(Place("level1Button")));
    }
    QVERIFY2(game.WaitForColour(At(Place("prompt")), kRed, 20), "no prompt appeared");
    const int guesses = PlayLevel1(keyboard);
    QVERIFY2(guesses > 0, "the game was not won");
    // Won: the banknotes stay, and the levels can be chosen again.
    QVERIFY(!ShowsChips());
    game.Click(At(Place("level1Button")));
    bool chipsAgain = false;
    for (int i = 0; i < 100 && !chipsAgain; ++i) {
      chipsAgain = ShowsChips();
      if (!chipsAgain) QTest::qWait(50);
    }
    QVERIFY2(chipsAgain, "no new game started");
  }
};

QTEST_MAIN(WineWindowTest)
#include "tst_winewindow.moc"
