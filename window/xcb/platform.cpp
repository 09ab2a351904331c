// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's X11 platform (xcb): the fonts read while Qt connects to the X server,
// and what the window asks of the window manager beyond what Qt asks for it.

#include "window/platform.h"

#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

std::thread fontConfiguration;

// xcb's replies and events are malloc'd.
struct Free {
  void operator()(void* block) const { std::free(block); }
};
template <class Reply>
using Owned = std::unique_ptr<Reply, Free>;

template <class Reply>
Owned<Reply> Own(Reply* reply) {
  return Owned<Reply>(reply);
}

xcb_connection_t* Connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// All the names in one round trip.
template <std::size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* connection, const char* const (&names)[N]) {
  std::array<xcb_intern_atom_cookie_t, N> cookies;
  for (std::size_t i = 0; i < N; ++i) {
    cookies[i] = xcb_intern_atom(connection, 0, std::strlen(names[i]), names[i]);
  }
  std::array<xcb_atom_t, N> atoms;
  for (std::size_t i = 0; i < N; ++i) {
    const auto reply = Own(xcb_intern_atom_reply(connection, cookies[i], nullptr));
    atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  return atoms;
}

// A property of 32-bit values, or no values.
template <class Value>
std::vector<Value> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                            xcb_atom_t type) {
  const auto reply = Own(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const Value*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// Ends `wait` when the window manager has set `window`'s frame extents, as Qt's
// event loop hands on the X events it reads, for as long as it lives.
class ExtentsWatch final : public QAbstractNativeEventFilter {
 public:
  ExtentsWatch(xcb_window_t window, xcb_atom_t extents, QEventLoop& wait)
      : window_(window), extents_(extents), wait_(wait) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~ExtentsWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  ExtentsWatch(const ExtentsWatch&) = delete;
  ExtentsWatch& operator=(const ExtentsWatch&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window == window_ && notify->atom == extents_) wait_.quit();
    return false;
  }

 private:
  xcb_window_t window_;
  xcb_atom_t extents_;
  QEventLoop& wait_;
};

}  // namespace

// Reading the system's font configuration takes longer than connecting to the
// display, and the two do not depend on each other. The window's first text
// would wait for it anyway.
void StartPlatformSetUp() { fontConfiguration = std::thread([] { FcInit(); }); }

void FinishPlatformSetUp() {
  if (fontConfiguration.joinable()) fontConfiguration.join();
}

// The layout was drawn for Debian's fontconfig defaults: glyphs hinted
// vertically only, anti-aliased in grey. Desktops publish font settings of their
// own as X resources (Xft.hintstyle, Xft.rgba), which Qt 6.4 takes before
// fontconfig's on GNOME, Unity and Xfce only, and Qt 6.8 on every desktop but
// KDE, LXQt and UKUI: there full hinting sets the text at other widths and
// subpixel order colours its edges. So the text asks for the defaults itself.
// On a screen that scales Qt hints nothing whatever is asked, and that stays.
void FixTextRendering(QFont& font) {
  if (qFuzzyCompare(qApp->devicePixelRatio(), qreal(1))) font.setHintingPreference(QFont::PreferVerticalHinting);
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoSubpixelAntialias));
}

void SkipTaskbar(QWidget* window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  const auto [state, skipTaskbar, skipPager] =
      Atoms(connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  const xcb_atom_t states[] = {skipTaskbar, skipPager};
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window->winId()), state,
                      XCB_ATOM_ATOM, 32, 2, states);
  xcb_flush(connection);
}

QMargins FrameExtents(QWidget* window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return {};
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const auto [supported, request, extents] =
      Atoms(connection, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});

  // Only a window manager that says it answers is asked; with none, nothing says so.
  const std::vector<xcb_atom_t> offered = Property<xcb_atom_t>(connection, root, supported, XCB_ATOM_ATOM);
  if (std::find(offered.begin(), offered.end(), request) == offered.end()) return {};

  // The answer is a change of the window's properties, which Qt's window
  // already listens for: it comes in among Qt's own events, on the connection
  // to the display Qt was started on. Qt's event loop runs until it does, or
  // the time is up, leaving the player's input for later.
  QEventLoop wait;
  const ExtentsWatch watch(id, extents, wait);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  QTimer::singleShot(std::chrono::milliseconds(200), &wait, &QEventLoop::quit);

  // The property may be there from before.
  std::vector<std::uint32_t> value = Property<std::uint32_t>(connection, id, extents, XCB_ATOM_CARDINAL);
  if (value.size() != 4) {
    wait.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    value = Property<std::uint32_t>(connection, id, extents, XCB_ATOM_CARDINAL);
  }
  if (value.size() != 4) return {};
  return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

// Qt's AT-SPI bridge passes the news's show event on, and AT-SPI has one description.
void TellNewsShown(QAccessibleInterface*) {}
void DescribeTwice(QWidget*) {}
