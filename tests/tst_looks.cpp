// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window looks like, offscreen: the window itself, each control's place
// and font, the frames, texts and pictures as drawn, the focus marks, and Qt's
// own menus in Ukrainian. Its layout, frames and pictures are checked again at
// other scales (CTest's tst_looks_scale*).
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include "window/layout.h"
#include "window/netpbm_image.h"
#include "window/picture_box.h"
#include "printing.h"
#include "window_driver.h"

namespace {

bool HasCyrillic(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

}  // namespace

class LooksTest : public QObject, private WindowDriver {
  Q_OBJECT

  QFont desktopFont;

 private slots:
  void initTestCase() { desktopFont = QApplication::font(); }
  void init() { OpenWindow(); }
  void cleanup() { form.reset(); }

  void windowIsAFixedToolWindow() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Гра \"Тарвіна\""));
    QCOMPARE(form->size(), QSize(593, 460));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(form->palette().color(QPalette::Window), QColor(128, 255, 128));
    QVERIFY(!form->windowIcon().isNull());
    QCOMPARE(QApplication::font(), desktopFont);  // menus keep the desktop's font
    QCOMPARE(form->windowIcon().availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
  }

  // The idle window as drawn, control by control, is the README's screenshot
  // of the real program (scripts/screenshot.sh), at scales 1 and 2: each
  // control where it stands, in its colours, fonts and texts. Each is compared
  // as the screenshot test compares the whole, anti-aliasing's noise aside.
  void drawnAsTheScreenshotShows_data() {
    QTest::addColumn<QString>("control");
    for (const layout::Control& control : layout::kControls) QTest::newRow(control.name) << control.name;
  }
  void drawnAsTheScreenshotShows() {
    QFETCH(QString, control);
#ifndef TARVINA_SCREENSHOTS
    QSKIP("the screenshots are of the Linux build, whose fonts this build draws otherwise");
#else
    const qreal scale = form->devicePixelRatioF();
    if (scale != 1 && scale != 2) QSKIP("the README has screenshots at scales 1 and 2 only");
    const QString file = QStringLiteral(TARVINA_SCREENSHOTS "/screenshot%1.png").arg(scale == 1 ? "" : "-scale2");
    const QImage screenshot = QImage(file).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!screenshot.isNull(), qPrintable(file));
    QVERIFY(ShowActive());
    const QImage drawn = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), screenshot.size());

    const QWidget* widget = Find(control);
    if (widget->isHidden()) QSKIP("hidden in the idle window");
    const QRect where((QRectF(widget->geometry()).topLeft() * scale).toPoint(), (QSizeF(widget->size()) * scale).toSize());
    const auto differs = [](QRgb a, QRgb b) {
      return qAbs(qRed(a) - qRed(b)) > 48 || qAbs(qGreen(a) - qGreen(b)) > 48 || qAbs(qBlue(a) - qBlue(b)) > 48;
    };
    int count = 0;
    QRect changed;
    for (int y = where.top(); y <= where.bottom(); ++y) {
      for (int x = where.left(); x <= where.right(); ++x) {
        if (differs(drawn.pixel(x, y), screenshot.pixel(x, y))) {
          ++count;
          changed |= QRect(x, y, 1, 1);
        }
      }
    }
    QVERIFY2(count <= where.width() * where.height() / 1000,
             qPrintable(QStringLiteral("%1 pixels differ from %2, within %3,%4 %5×%6")
                            .arg(count).arg(file).arg(changed.x()).arg(changed.y()).arg(changed.width()).arg(changed.height())));
#endif
  }

  // Run at every scale the window is checked at (1, and through CTest 1.25, 1.5,
  // 1.75 and 2). Each box shows the top-left of its bitmap, cut off at its
  // inside: at scale 1 the small bitmap pixel for pixel, at every larger scale
  // the double-size one, pixel for pixel at 2 and drawn down smoothly below it.
  // The bitmap leaves the two-pixel sunken border as a bare box draws it.
  void picturesShowTheirBitmapFromTheTopLeft_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("bitmap");
    QTest::addColumn<QSize>("size");
    QTest::newRow("chips") << "chipsPicture" << "chips" << QSize(170, 139);
    QTest::newRow("banknotes") << "banknotesPicture" << "banknotes" << QSize(180, 136);
  }
  void picturesShowTheirBitmapFromTheTopLeft() {
    QFETCH(QString, box);
    QFETCH(QString, bitmap);
    QFETCH(QSize, size);
    QVERIFY(ShowActive());
    auto* picture = Find<PictureBox>(box);
    QCOMPARE(picture->contentsRect(), QRect(2, 2, 157, 117));
    QCOMPARE(NetpbmImage(":/assets/" + bitmap + ".ppm").size(), size);

    const qreal scale = form->devicePixelRatioF();
    const bool large = scale > 1;
    QImage drawn = NetpbmImage(":/assets/" + bitmap + (large ? "@2x.ppm" : ".ppm"));
    QCOMPARE(drawn.size(), size * (large ? 2 : 1));
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), (QSizeF(161, 121) * scale).toSize());
    const QRectF exact(QPointF(2, 2) * scale, QSizeF(157, 117) * scale);
    const QRect inside(QPoint(qCeil(exact.left()), qCeil(exact.top())),
                       QPoint(qFloor(exact.right()) - 1, qFloor(exact.bottom()) - 1));

    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    expected.setDevicePixelRatio(scale);
    {
      QPainter painter(&expected);
      painter.setClipRect(QRect(2, 2, 157, 117));
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      drawn.setDevicePixelRatio(large ? 2 : 1);
      painter.drawImage(QPoint(2, 2), drawn);
    }
    if (scale == 1 || scale == 2) {  // there the bitmap's own pixels, untouched
      QCOMPARE(expected.copy(inside), drawn.copy(QRect(QPoint(0, 0), inside.size())).convertToFormat(QImage::Format_RGB32));
    }
    QCOMPARE(shown.copy(inside), expected.copy(inside));

    PictureBox bare(nullptr);
    bare.setPalette(picture->palette());
    bare.resize(picture->size());
    const QImage frame = bare.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(frame.pixel(0, 0) != frame.pixel(inside.center()));  // there is a border to keep
    // Where the scale is a fraction, the screen pixels the inside only partly
    // covers are shared by the picture and the border's inner line.
    const QRect touched(QPoint(qFloor(exact.left()), qFloor(exact.top())),
                        QPoint(qCeil(exact.right()) - 1, qCeil(exact.bottom()) - 1));
    int changed = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) changed += !touched.contains(x, y) && shown.pixel(x, y) != frame.pixel(x, y);
    }
    QCOMPARE(changed, 0);
  }

  // Run at every scale too. Each framed control, as the window paints it, has its frame
  // whole on all four sides: its outermost line of screen pixels is frame, not
  // the control's fill, and none of the window's green shows anywhere inside it.
  void framesAreWholeAtEveryScale_data() {
    QTest::addColumn<QString>("control");
    for (const char* name : {"history", "entry", "chipsPicture", "level1Button", "level2Button", "level3Button", "level4Button", "level5Button",
                             "playButton", "giveUpButton"}) {
      QTest::newRow(name) << name;
    }
  }
  void framesAreWholeAtEveryScale() {
    QFETCH(QString, control);
    QVERIFY(ShowActive());
    QWidget* widget = Find(control);
    widget->setEnabled(true);  // Play too, so that every face is the yellow
    Find("prompt")->setFocus();  // no focus mark anywhere
    const QImage shown = form->grab().toImage();
    const qreal scale = form->devicePixelRatioF();
    QCOMPARE(shown.size(), form->size() * scale);
    const QRectF exact(QRectF(widget->geometry()).topLeft() * scale, QRectF(widget->geometry()).size() * scale);
    // The screen pixels the control covers whole.
    const QRect covered(QPoint(qCeil(exact.left()), qCeil(exact.top())),
                        QPoint(qFloor(exact.right()) - 1, qFloor(exact.bottom()) - 1));
    const QRgb green = qRgb(128, 255, 128);
    const QRgb fill = qobject_cast<PictureBox*>(widget) ? widget->palette().color(QPalette::Window).rgb() : qRgb(255, 255, 128);
    // The entry's frame has rounded corners, outside which the green shows.
    const int corner = qCeil(2 * scale);
    int greenInside = RealCount(shown, covered, green);
    for (const QPoint& at : {covered.topLeft(), covered.topRight() - QPoint(corner - 1, 0),
                             covered.bottomLeft() - QPoint(0, corner - 1), covered.bottomRight() - QPoint(corner - 1, corner - 1)}) {
      greenInside -= RealCount(shown, QRect(at, QSize(corner, corner)), green);
    }
    QCOMPARE(greenInside, 0);
    // The control's own fill is there, to be told from its frame: most of what
    // a bare face holds (a picture covers its own).
    if (!qobject_cast<PictureBox*>(widget)) {
      const int filled = RealCount(shown, covered, fill);
      QVERIFY2(filled * 2 > covered.width() * covered.height(),
               qPrintable(QStringLiteral("%1 of %2 pixels are fill").arg(filled).arg(covered.width() * covered.height())));
    }
    const QList<QPair<const char*, QRect>> sides{
        {"top", QRect(covered.topLeft(), QSize(covered.width(), 1))},
        {"bottom", QRect(covered.bottomLeft(), QSize(covered.width(), 1))},
        {"left", QRect(covered.topLeft(), QSize(1, covered.height()))},
        {"right", QRect(covered.topRight(), QSize(1, covered.height()))}};
    for (const auto& [side, line] : sides) {
      const int plain = RealCount(shown, line, fill);
      QVERIFY2(plain * 10 < line.width() * line.height(),
               qPrintable(QStringLiteral("%1 of %2 pixels of the %3 side are fill").arg(plain).arg(line.width() * line.height()).arg(side)));
    }
  }

  // A button held down is drawn sunk in, lit from the other side, and springs
  // back when let go.
  void aHeldButtonLooksPressed() {
    QVERIFY(ShowActive());
    QWidget* button = Find("level1Button");
    const auto edges = [button] {
      const QImage shown = button->grab().toImage();
      const int middle = shown.height() / 2;
      return qMakePair(qGray(shown.pixel(0, middle)), qGray(shown.pixel(shown.width() - 1, middle)));
    };
    const QImage up = button->grab().toImage();
    const auto [left, right] = edges();
    QVERIFY2(left > right, "a button standing out is lit from the top left");
    QTest::mousePress(button, Qt::LeftButton);
    const auto [pressedLeft, pressedRight] = edges();
    QVERIFY2(pressedLeft < pressedRight, "a pressed button is lit from the bottom right");
    QVERIFY(button->grab().toImage() != up);
    QTest::mouseRelease(button, Qt::LeftButton);  // starts the level, which locks the button
    QVERIFY2(edges().first > edges().second, "the button stands out again");
  }

  // Where each text stands inside its control, as drawn: centred or at the left
  // edge, and in its colour. The minutes' "00" fills its label, so it cannot
  // show its alignment.
  void textsStandAsAligned_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QColor>("colour");  // invalid: the toolkit's own
    const QColor red(255, 0, 0), darkRed(192, 0, 0);
    QTest::newRow("entry") << "entry" << true << red;
    QTest::newRow("clock colon") << "clockColon" << true << darkRed;
    QTest::newRow("clock seconds") << "clockSeconds" << true << darkRed;
    QTest::newRow("prompt") << "prompt" << true << red;
    QTest::newRow("status line") << "statusLine" << false << red;
    QTest::newRow("credits") << "credits" << false << QColor();
    QTest::newRow("give-up button") << "giveUpButton" << true << QColor();
  }
  void textsStandAsAligned() {
    QFETCH(QString, control);
    QFETCH(bool, centred);
    QFETCH(QColor, colour);
    QVERIFY(ShowActive());
    Click("level1Button");
    Guess(QStringLiteral("7"));
    QTest::keyClicks(Find("entry"), QStringLiteral("7"));
    Find("playButton")->setFocus();  // no text cursor in the entry

    QWidget* widget = Find(control);
    const QImage shown = widget->grab().toImage();
    // Labels show the window's green around their text; the entry and the
    // buttons their yellow, inside their frames.
    const bool framed = qobject_cast<QLineEdit*>(widget) || qobject_cast<QPushButton*>(widget);
    const QRect area = framed ? widget->rect().adjusted(3, 3, -3, -3) : widget->rect();
    const QRgb blank = framed ? qRgb(255, 255, 128) : qRgb(128, 255, 128);
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (shown.pixel(x, y) != blank) ink |= QRect(x, y, 1, 1);
      }
    }
    QVERIFY2(!ink.isEmpty(), "no text is drawn");
    // The strokes' insides, whole pixels of text, are in the text's colour.
    const QColor text = colour.isValid() ? colour : widget->palette().color(widget->foregroundRole());
    QVERIFY2(RealCount(shown, area, text.rgb()) > 0, qPrintable(text.name()));
    const int left = ink.left() - area.left(), right = area.right() - ink.right();
    const QString where = QStringLiteral("%1 px free on the left, %2 px on the right").arg(left).arg(right);
    if (centred) {
      QVERIFY2(qAbs(left - right) <= 2, qPrintable(where));
    } else {
      QVERIFY2(left <= 3 && right > left + 6, qPrintable(where));
    }
  }

  // Every stop of the tab order shows where the focus is, on what is drawn: Tab
  // to it, and it looks different from when Tab takes the focus on; the mark
  // spans the control (the history's, its first row, is checked on its own).
  void everyFocusStopShowsTheFocus_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("game");  // "idle", "playing" or "won"
    QTest::addColumn<bool>("byKey");    // false: focused by a click, before any key
    QTest::addColumn<bool>("inside");   // the mark lies inside the control's border, clear of it
    for (const char* name : {"level1Button", "entry", "level2Button", "giveUpButton", "level3Button", "level4Button", "level5Button", "chipsPicture"}) {
      QTest::addRow("%s, idle", name) << name << "idle" << true << (QByteArray(name) != "entry");
    }
    QTest::newRow("Play, playing") << "playButton" << "playing" << true << true;
    QTest::newRow("banknotes, won") << "banknotesPicture" << "won" << true << true;
    QTest::newRow("chips clicked") << "chipsPicture" << "idle" << false << true;
  }
  void everyFocusStopShowsTheFocus() {
    QFETCH(QString, control);
    QFETCH(QString, game);
    QFETCH(bool, byKey);
    QFETCH(bool, inside);
    QVERIFY(ShowActive());
    if (game != "idle") Click("level1Button");
    if (game == "won") Guess(QStringLiteral("42"));
    QWidget* widget = Find(control);
    const QImage before = Painted(widget);
    if (byKey) {
      // Reached by Tab, which is when the style shows the focus: round the order if it is there already.
      if (widget->hasFocus()) QTest::keyClick(widget, Qt::Key_Tab);
      QVERIFY(TabTo(control.toLatin1().constData()));
    } else {
      QTest::mouseClick(widget, Qt::LeftButton);
      QVERIFY(widget->hasFocus());
    }
    const QImage focused = Painted(widget);
    if (byKey) {
      QTest::keyClick(widget, Qt::Key_Tab);
      QVERIFY(!widget->hasFocus());
    }
    const QImage unfocused = byKey ? Painted(widget) : before;
    const QRect changed = Changed(focused, unfocused);
    const QString where = QStringLiteral("the focus mark spans %1,%2 %3×%4 of %5×%6")
                              .arg(changed.x()).arg(changed.y()).arg(changed.width()).arg(changed.height())
                              .arg(focused.width()).arg(focused.height());
    if (!byKey) {
      // As with the buttons, a click shows no mark until the keyboard is used.
      QVERIFY2(changed.isEmpty(), qPrintable(where));
      return;
    }
    QVERIFY2(changed.width() > focused.width() / 2 && changed.height() > focused.height() / 2, qPrintable(where));
    if (inside) QVERIFY2(focused.rect().adjusted(3, 3, -3, -3).contains(changed), qPrintable(where));
  }

  // Qt's own menus: the entry's context menu and the history scroll bar's.
  void qtsOwnMenusAreUkrainian_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("entry") << "entry";
    QTest::newRow("history scroll bar") << "history";
  }
  void qtsOwnMenusAreUkrainian() {
    QFETCH(QString, control);
    QVERIFY(ShowActive());
    QVERIFY2(StartLevel1(), "Play is not enabled after a level start");
    for (int i = 0; i < 40; ++i) Guess(QStringLiteral("1"));
    QCOMPARE(Find<HistoryList>("history")->RowCount(), 40);
    QWidget* target = Find(control);
    if (auto* list = qobject_cast<HistoryList*>(target)) target = list->verticalScrollBar();
    QTRY_VERIFY(target->isVisible());

    QStringList items;
    // The scroll bar's menu runs its own event loop, so it is read from inside it.
    QTimer::singleShot(0, this, [&items] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) items << action->text().section('\t', 0, 0).remove('&');
      }
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->rect().center(), target->mapToGlobal(target->rect().center()));
    QApplication::sendEvent(target, &event);
    QTRY_VERIFY(!items.isEmpty());
    for (const QString& item : items) {
      QVERIFY2(HasCyrillic(item), qPrintable(item));
      QVERIFY2(std::none_of(item.begin(), item.end(), [](QChar c) { return c.script() == QChar::Script_Latin; }),
               qPrintable(item));
    }
  }
};

TARVINA_WINDOW_TEST_MAIN(LooksTest)
#include "tst_looks.moc"
