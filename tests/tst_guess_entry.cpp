// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The guess entry in the real window, offscreen. It takes up its own font only
// once it is first needed, and must look all along as a plain line edit of
// the same font, colours and size does: untouched, with the focus and its
// cursor, and holding text, however the text came.
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include "window_driver.h"

class GuessEntryTest : public QObject, private WindowDriver {
  Q_OBJECT

  QLineEdit* Entry() { return Find<QLineEdit>("entry"); }

  // A plain line edit dressed as the window dresses the entry, in the window
  // beside it, holding the entry's text and, when the entry has it, the
  // focus, as it draws itself.
  QImage AsAPlainLineEdit() {
    QLineEdit plain(form.get());
    plain.setFont(Entry()->font());
    plain.setPalette(Entry()->palette());
    plain.setAlignment(Entry()->alignment());
    plain.resize(Entry()->size());
    plain.setText(Entry()->text());
    plain.show();
    if (Entry()->hasFocus()) plain.setFocus();
    return plain.grab().toImage();
  }

 private slots:
  void init() {
    OpenWindow();
    QVERIFY(ShowActive());
  }
  void cleanup() { form.reset(); }

  void itIsDrawnAsAPlainLineEdit_data() {
    QTest::addColumn<QString>("focus");  // how it gets the focus, if it does
    QTest::addColumn<QString>("text");   // what is typed, or given without the focus
    QTest::newRow("untouched") << "" << "";
    QTest::newRow("focused by a click") << "click" << "";
    QTest::newRow("focused by Tab") << "tab" << "";
    QTest::newRow("typed after a click") << "click" << "8";
    QTest::newRow("typed after Tab") << "tab" << "8";
    QTest::newRow("given without the focus") << "" << "8";
  }
  void itIsDrawnAsAPlainLineEdit() {
    QFETCH(QString, focus);
    QFETCH(QString, text);
    if (focus == "click") QTest::mouseClick(Entry(), Qt::LeftButton);
    // The focus starts on level 1, and the entry is the next stop.
    if (focus == "tab") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (focus.isEmpty()) {
      Entry()->setText(text);
    } else {
      QCOMPARE(QApplication::focusWidget(), Entry());
      QTest::keyClicks(Entry(), text);
    }
    const QImage drawn = Entry()->grab().toImage();
    QCOMPARE(drawn, AsAPlainLineEdit());
  }
};

QTEST_MAIN(GuessEntryTest)
#include "tst_guess_entry.moc"
