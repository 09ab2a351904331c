// Starts the real program on an X server and looks at it from outside, as a player would.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QtTest>
#include <cstdlib>
#include <cstring>

namespace {

QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(10000);
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QRect Control(int left, int top, int width, int height) { return QRect(left, top, width, height); }

// Rectangles of a few controls, in pixels.
const QRect kCommand1 = Control(16, 104, 185, 41);
const QRect kCommand2 = Control(416, 232, 161, 89);
const QRect kCmdend = Control(416, 328, 161, 41);
const QRect kList1 = Control(216, 56, 185, 312);
const QRect kLabel2 = Control(240, 16, 313, 33);
const QRect kLabel3 = Control(24, 16, 65, 73);

int CountColour(const QImage& image, const QRect& rect, QRgb colour) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  }
  return count;
}

}  // namespace

class RealWindowTest : public QObject {
  Q_OBJECT

  QProcess game;
  QString window;

  QImage Shot() {
    return QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
  }
  // Waits until the window shows `colour` at least `atLeast` times inside `rect`.
  bool WaitForColour(const QRect& rect, QRgb colour, int atLeast = 1) {
    for (int i = 0; i < 100; ++i) {
      if (CountColour(Shot(), rect, colour) >= atLeast) return true;
      QTest::qWait(50);
    }
    return false;
  }
  void Click(const QRect& control) {
    const QPoint centre = control.center();
    Run("xdotool", {"mousemove", "--window", window, QString::number(centre.x()), QString::number(centre.y()),
                    "click", "1"});
  }
  xcb_connection_t* Connection() {
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  }
  xcb_atom_t Atom(const char* name) {
    const auto cookie = xcb_intern_atom(Connection(), 0, std::strlen(name), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(Connection(), cookie, nullptr);
    const xcb_atom_t result = reply->atom;
    std::free(reply);
    return result;
  }
  // The atoms a property of the window lists.
  QList<xcb_atom_t> AtomList(const char* property) {
    const auto cookie = xcb_get_property(Connection(), 0, window.toUInt(), Atom(property), XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(Connection(), cookie, nullptr);
    QList<xcb_atom_t> atoms;
    if (reply) {
      const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      atoms = QList<xcb_atom_t>(values, values + xcb_get_property_value_length(reply) / 4);
      std::free(reply);
    }
    return atoms;
  }
  void SendCloseRequest() {
    xcb_connection_t* connection = Connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.toUInt();
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
  }

 private slots:
  void init() {
    game.start(QStringLiteral(TARVINA_BINARY), {});
    QVERIFY(game.waitForStarted());
    for (int i = 0; i < 100 && window.isEmpty(); ++i) {
      window = Run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(game.processId())})
                   .section('\n', 0, 0);
      if (window.isEmpty()) QTest::qWait(50);
    }
    QVERIFY2(!window.isEmpty(), "the game's window did not appear");
    QVERIFY2(WaitForColour(QRect(0, 0, 8, 8), qRgb(128, 255, 128), 64), "the window was not painted green");
  }
  void cleanup() {
    if (game.state() != QProcess::NotRunning) {
      game.kill();
      game.waitForFinished();
    }
    window.clear();
  }

  void windowLooksAsLaidOut() {
    QCOMPARE(Run("xdotool", {"getwindowname", window}), QStringLiteral("Гра \"Тарвіна\""));
    const QString geometry = Run("xdotool", {"getwindowgeometry", "--shell", window});
    QVERIFY2(geometry.contains("WIDTH=593\nHEIGHT=460"), qPrintable(geometry));
    QVERIFY2(geometry.contains("X=215\nY=154"), qPrintable(geometry));  // centred on 1024 × 768

    QVERIFY(AtomList("_NET_WM_WINDOW_TYPE").contains(Atom("_NET_WM_WINDOW_TYPE_UTILITY")));
    QVERIFY(AtomList("_NET_WM_STATE").contains(Atom("_NET_WM_STATE_SKIP_TASKBAR")));

    const QImage shot = Shot();
    QCOMPARE(shot.size(), QSize(593, 460));
    QCOMPARE(shot.pixelColor(kCommand1.left() + 6, kCommand1.center().y()), QColor(255, 255, 128));
    QVERIFY(CountColour(shot, kLabel3, qRgb(192, 0, 0)) > 200);  // the minutes "00"
    QCOMPARE(CountColour(shot, kLabel2, qRgb(255, 0, 0)), 0);
  }

  void aGameStartsAndTheCloseBoxEndsIt() {
    Click(kCommand1);
    QVERIFY2(WaitForColour(kLabel2, qRgb(255, 0, 0), 20), "no prompt appeared");
    Click(kCommand2);
    QVERIFY2(WaitForColour(kList1, qRgb(0, 0, 255), 20), "no row appeared in the history");
    SendCloseRequest();
    QVERIFY(game.waitForFinished(5000));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
  }

  void giveUpEndsTheProgram() {
    Click(kCommand1);
    QVERIFY(WaitForColour(kLabel2, qRgb(255, 0, 0), 20));
    Click(kCmdend);
    QVERIFY(game.waitForFinished(5000));
    QCOMPARE(game.exitCode(), 0);
  }
};

QTEST_MAIN(RealWindowTest)
#include "tst_realwindow.moc"
