// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the real program on an X server and looks at it from outside, as a player would.
#include <QFontMetrics>
#include <QtTest>
#include <optional>

#include "real_window.h"

namespace {

// The history's font, as the window sets it; on the same X server it measures the same.
QFont HistoryFont() {
  const layout::Font laidOut = layout::Row("history")->font;
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(laidOut.points);
  font.setBold(laidOut.bold);
  return font;
}

// The columns of `rect` that hold some of the blue text.
QPair<int, int> InkColumns(const QImage& image, const QRect& rect) {
  int left = rect.right() + 1, right = rect.left() - 1;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (qRed(image.pixel(x, y)) < 160) left = std::min(left, x), right = std::max(right, x);
    }
  }
  return {left, right};
}

}  // namespace

class RealWindowTest : public QObject {
  Q_OBJECT

  RealWindow game;

  // Starts level 2 and finds its secret by halving, reading each verdict off the
  // width of the row it adds; the winning row says the search was right.
  std::optional<int> FirstSecret() {
    const QFontMetrics metrics(HistoryFont());
    game.Click(Place("level2Button"));
    if (!game.WaitForColour(Place("prompt"), qRgb(255, 0, 0), 20)) {
      QTest::qFail("no prompt appeared", __FILE__, __LINE__);
      return {};
    }
    int low = 1, high = 1000;
    for (int move = 0; move < 10; ++move) {
      const int guess = (low + high) / 2;
      game.Click(Place("entry"));
      RealWindow::Run("xdotool", {"type", "--delay", "0", QString::number(guess)});
      game.Click(Place("playButton"));
      // Inside the history's one-pixel frame.
      const QRect row(Place("history").topLeft() + QPoint(1, 1 + move * metrics.height()),
                      QSize(Place("history").width() - 2, metrics.height()));
      QDeadlineTimer deadline(RealWindow::kChangeWithinMs);
      QPair<int, int> ink = InkColumns(game.Shot(), row);
      for (QPair<int, int> before; ink.first > ink.second || ink != before; QTest::qWait(50)) {
        if (deadline.hasExpired()) {
          QTest::qFail(qPrintable(QStringLiteral("no row %1 appeared for %2").arg(move + 1).arg(guess)), __FILE__,
                       __LINE__);
          return {};
        }
        before = ink;
        ink = InkColumns(game.Shot(), row);
      }
      // The verdict whose row is nearest in width to the one drawn.
      const QStringList verdicts{" Мало", " Багато", " Отримай виграш"};
      const int width = ink.second - ink.first + 1;
      int nearest = 0;
      for (int i = 1; i < verdicts.size(); ++i) {
        const auto off = [&](int v) { return qAbs(metrics.tightBoundingRect(QString::number(guess) + verdicts[v]).width() - width); };
        if (off(i) < off(nearest)) nearest = i;
      }
      if (nearest == 2) return guess;
      if (nearest == 1) high = guess - 1;
      if (nearest == 0) low = guess + 1;
    }
    QTest::qFail(qPrintable(QStringLiteral("ten halvings of 1 to 1000 did not win (%1 to %2 left)").arg(low).arg(high)),
                 __FILE__, __LINE__);
    return {};
  }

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
    QCOMPARE(shot.pixelColor(Place("level1Button").left() + 6, Place("level1Button").center().y()), QColor(255, 255, 128));
    QVERIFY(RealWindow::CountColour(shot, Place("clockMinutes"), qRgb(192, 0, 0)) > 200);  // the minutes "00"
    QCOMPARE(RealWindow::CountColour(shot, Place("prompt"), qRgb(255, 0, 0)), 0);
  }

  void aGameStartsAndTheCloseBoxEndsIt() {
    game.Click(Place("level1Button"));
    QVERIFY2(game.WaitForColour(Place("prompt"), qRgb(255, 0, 0), 20), "no prompt appeared");
    game.Click(Place("playButton"));
    QVERIFY2(game.WaitForColour(Place("history"), qRgb(0, 0, 255), 20), "no row appeared in the history");
    game.SendCloseRequest();
    QVERIFY(game.process.waitForFinished(5000));
    QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.process.exitCode(), 0);
  }

  // Each launch seeds afresh: a launch's first secret at level 2, found by halving
  // the range through the window, is not the same in every one of up to four
  // launches. A right game fails this once in a billion runs.
  void launchesDrawDifferentFirstSecrets() {
    QList<int> secrets;
    for (int launch = 0; launch < 4; ++launch) {
      if (launch > 0) {
        game.Stop();
        QVERIFY2(game.Start(QStringLiteral(TARVINA_BINARY)), qPrintable(game.failure));
      }
      const std::optional<int> secret = FirstSecret();
      if (QTest::currentTestFailed()) return;
      QVERIFY(secret);
      secrets << *secret;
      qInfo("first secret of launch %d: %d", launch + 1, *secret);
      if (secrets.last() != secrets.first()) return;
    }
    QFAIL(qPrintable(QStringLiteral("four launches all drew %1 first").arg(secrets.first())));
  }

  void giveUpEndsTheProgram() {
    game.Click(Place("level1Button"));
    QVERIFY(game.WaitForColour(Place("prompt"), qRgb(255, 0, 0), 20));
    game.Click(Place("giveUpButton"));
    QVERIFY(game.process.waitForFinished(5000));
    QCOMPARE(game.process.exitCode(), 0);
  }
};

QTEST_MAIN(RealWindowTest)
#include "tst_realwindow.moc"
