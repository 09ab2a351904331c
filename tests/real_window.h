// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Starts a real program on the current X server and looks at its window from
// outside, as a player would: xdotool for the pointer and keys, the server's own
// pixels and properties for what is shown.
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "window/layout.h"

// A control's rectangle in pixels of the window's inside at scale 1, as laid out.
inline QRect Place(layout::Row control) {
  using layout::Pixels;
  return QRect(Pixels(control->left), Pixels(control->top), Pixels(control->width), Pixels(control->height));
}

class RealWindow {
 public:
  ~RealWindow() { Stop(); }

  static QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  }

  // Starts `program` and waits until its window shows, painted in the window's
  // green; false, with the reason and what the program printed in `failure`,
  // when it does not. A first start on a fresh machine, built with the
  // sanitizers and sharing the processors with other tests, has been seen to
  // take over ten seconds, so the window gets a minute. A program that draws its
  // own frame inside its X window (wine with no window manager) is `framed`: its
  // inside is then where the green is.
  bool Start(const QString& program, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
             const QStringList& arguments = {}, bool framed = false) {
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) return Fail("the program did not start");
    QElapsedTimer waited;
    waited.start();
    const QDeadlineTimer deadline(kAppearWithinMs);
    for (;;) {
      window = Run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(process.processId())})
                   .section('\n', 0, 0)
                   .toUInt();
      if (window) break;
      if (process.state() == QProcess::NotRunning) return Fail("the program ended without a window", waited);
      if (deadline.hasExpired()) return Fail("the program's window did not appear", waited);
      QTest::qWait(50);
    }
    if (framed && !FindInside()) return Fail("the window was not painted green", waited);
    if (!WaitForColour(QRect(0, 0, 8, 8), qRgb(128, 255, 128), 64, deadline)) {
      return Fail("the window was not painted green", waited);
    }
    return true;
  }
  void Stop() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
    window = 0;
    inside = QRect();
  }

  // What the window's inside shows.
  QImage Shot() const {
    const QImage whole = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
    return inside.isNull() ? whole : whole.copy(inside);
  }

  static int CountColour(const QImage& image, const QRect& rect, QRgb colour) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) {
        count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
      }
    }
    return count;
  }
  // Waits until the window shows `colour` at least `atLeast` times inside `rect`.
  bool WaitForColour(const QRect& rect, QRgb colour, int atLeast = 1,
                     QDeadlineTimer deadline = QDeadlineTimer(kChangeWithinMs)) const {
    for (;;) {
      if (CountColour(Shot(), rect, colour) >= atLeast) return true;
      if (deadline.hasExpired()) return false;
      QTest::qWait(50);
    }
  }

  // A click at the centre of `control`, in the window's pixels.
  void Click(const QRect& control, int button = 1) const {
    const QPoint centre = control.center() + inside.topLeft();
    Run("xdotool", {"mousemove", "--window", Id(), QString::number(centre.x()), QString::number(centre.y()), "click",
                    QString::number(button)});
  }
  // A key pressed as the X server delivers it: to whichever window has the focus.
  static void Key(const QString& key) { Run("xdotool", {"key", key}); }

  static xcb_connection_t* Connection() {
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  }
  static xcb_atom_t Atom(const char* name) {
    const auto cookie = xcb_intern_atom(Connection(), 0, std::strlen(name), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(Connection(), cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
  }
  // The 32-bit values of a property of the window.
  QList<quint32> Property(const char* property, xcb_atom_t type) const {
    const auto cookie = xcb_get_property(Connection(), 0, window, Atom(property), type, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(Connection(), cookie, nullptr);
    QList<quint32> values;
    if (reply && reply->format == 32) {
      const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
      values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
  }
  // The window's inside, in the screen's pixels.
  QRect Geometry() const {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), window), nullptr);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        Connection(), xcb_translate_coordinates(Connection(), window, root, 0, 0), nullptr);
    const QRect rect = size && place ? QRect(place->dst_x, place->dst_y, size->width, size->height) : QRect();
    std::free(size);
    std::free(place);
    return rect;
  }
  void SendCloseRequest() const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(Connection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(Connection());
  }
  QString Id() const { return QString::number(window); }

  QProcess process;
  xcb_window_t window = 0;
  // The inside within the X window, when the program draws a frame of its own.
  QRect inside;
  QString failure;

  static constexpr int kAppearWithinMs = 60000;
  // For what a click or a key changes in a window already shown.
  static constexpr int kChangeWithinMs = 10000;

 private:
  // The bounding box of the window's green, once the program has painted it.
  bool FindInside() {
    QRect previous;
    for (int i = 0; i < 100; ++i) {
      const QImage whole = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
      int left = whole.width(), top = whole.height(), right = -1, bottom = -1;
      for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
          if ((whole.pixel(x, y) & 0xFFFFFF) != 0x80FF80) continue;
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
      }
      // The same twice running: painted, not being painted.
      const QRect found = right >= 0 ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
      if (!found.isNull() && found == previous) {
        inside = found;
        return true;
      }
      previous = found;
      QTest::qWait(50);
    }
    return false;
  }
  bool Fail(const char* why, const QElapsedTimer& waited = {}) {
    failure = QString::fromUtf8(why);
    if (waited.isValid()) failure += QStringLiteral(" (after %1 s)").arg(waited.elapsed() / 1000.0, 0, 'f', 1);
    const QByteArray output = process.readAll();
    failure += output.isEmpty() ? QStringLiteral("; the program printed nothing")
                                : "; the program printed:\n" + QString::fromLocal8Bit(output).trimmed();
    return false;
  }
};
