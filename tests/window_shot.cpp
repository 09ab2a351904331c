// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The screenshots the README shows: the real program's window on the current X
// server, grabbed once it has painted and holds still.
//   window_shot PROGRAM SCALE OUT.png              writes it
//   window_shot PROGRAM SCALE --compare REF.png    fails when REF differs from it
//                                                  by more than anti-aliasing noise
//   window_shot ... --desktop-fonts                the same with the font settings a
//                                                  desktop publishes as X resources
// scripts/screenshot.sh writes docs/screenshot.png and docs/screenshot-scale2.png
// this way; the tests compare them.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "real_window.h"

namespace {

int Fail(const QString& why) {
  std::fprintf(stderr, "%s\n", qPrintable(why));
  return 1;
}

// Two shots in a row that agree: nothing is still being drawn.
QImage SteadyShot(const RealWindow& game) {
  QImage shot = game.Shot();
  for (int i = 0; i < 50; ++i) {
    QTest::qWait(100);
    QImage next = game.Shot();
    if (next == shot) return shot;
    shot = next;
  }
  return {};
}

// A pixel differs when a channel is off by more than anti-aliasing moves it.
bool Differs(QRgb a, QRgb b) {
  return qAbs(qRed(a) - qRed(b)) > 48 || qAbs(qGreen(a) - qGreen(b)) > 48 || qAbs(qBlue(a) - qBlue(b)) > 48;
}

}  // namespace

// Font settings as a desktop publishes them to X programs in the root window's
// resources (as xrdb does): full hinting, and the screen's subpixel order for
// coloured anti-aliasing. What the window's text looks like must not depend on them.
bool PublishDesktopFontSettings() {
  const QByteArray resources = "Xft.antialias:\t1\nXft.hinting:\t1\nXft.hintstyle:\thintfull\nXft.rgba:\trgb\n";
  xcb_connection_t* connection = RealWindow::Connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_generic_error_t* error = xcb_request_check(
      connection, xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER,
                                              XCB_ATOM_STRING, 8, uint32_t(resources.size()), resources.constData()));
  std::free(error);
  return !error;
}

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  QStringList arguments = app.arguments();
  if (arguments.last() == QLatin1String("--desktop-fonts")) {
    arguments.removeLast();
    if (!PublishDesktopFontSettings()) return Fail(QStringLiteral("cannot set the X server's resources"));
  }
  const bool compare = arguments.size() == 5 && arguments[3] == QLatin1String("--compare");
  if (arguments.size() != 4 && !compare) {
    return Fail(QStringLiteral("usage: window_shot PROGRAM SCALE OUT.png | PROGRAM SCALE --compare REF.png [--desktop-fonts]"));
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), arguments[2]);

  RealWindow game;
  if (!game.Start(arguments[1], environment)) return Fail(arguments[1] + QStringLiteral(": ") + game.failure);
  const QImage shot = SteadyShot(game).convertToFormat(QImage::Format_RGB32);
  if (shot.isNull()) return Fail(QStringLiteral("the window never held still"));
  if (!compare) {
    if (!shot.save(arguments[3])) return Fail(QStringLiteral("cannot write ") + arguments[3]);
    std::printf("Wrote %s\n", qPrintable(arguments[3]));
    return 0;
  }

  const QString remake = QStringLiteral("; remake it with scripts/screenshot.sh") +
                         (arguments[2] == QLatin1String("1") ? QString() : QStringLiteral(" ") + arguments[2]);
  const QImage committed = QImage(arguments[4]).convertToFormat(QImage::Format_RGB32);
  if (committed.size() != shot.size()) {
    return Fail(QStringLiteral("%1 is %2×%3, the window %4×%5%6")
                    .arg(arguments[4]).arg(committed.width()).arg(committed.height())
                    .arg(shot.width()).arg(shot.height()).arg(remake));
  }
  QRect changed;
  qsizetype count = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if (Differs(shot.pixel(x, y), committed.pixel(x, y))) {
        changed |= QRect(x, y, 1, 1);
        ++count;
      }
    }
  }
  // Up to one pixel in a thousand may move: a font's hinting, not a change of the window.
  if (count > shot.width() * shot.height() / 1000) {
    return Fail(QStringLiteral("%1 is out of date: %2 pixels differ, within %3,%4 %5×%6%7")
                    .arg(arguments[4]).arg(count).arg(changed.x()).arg(changed.y())
                    .arg(changed.width()).arg(changed.height()).arg(remake));
  }
  std::printf("%s is current (%lld pixels differ)\n", qPrintable(arguments[4]), static_cast<long long>(count));
  return 0;
}
