/*
 * The checks run two static text functions of Main on table rows: each _data slot fills named
 * rows, and the slot of the same name fetches one row at a time and compares. No port, database or
 * event loop takes part.
 */
#include <QTest>

#include "link/main.h"

// The pure text rules of the transport: placeholder expansion and the bus checksum.
class tst_wiretext : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void expandEsc_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("wire");
        // The literal is split because C is a hex digit: written together, \x1bC0 would be read as
        // one long escape.
        QTest::newRow("two commands") << QByteArray("<ESC>R<ESC>C0;")
                                      << QByteArray("\x1bR\x1b"
                                                    "C0;");
        QTest::newRow("lower case stays") << QByteArray("<esc>R<Esc>R") << QByteArray("<esc>R<Esc>R");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("back to back") << QByteArray("<ESC><ESC>") << QByteArray("\x1b\x1b");
        QTest::newRow("inside brackets") << QByteArray("<<ESC>>") << QByteArray("<\x1b>");
        QTest::newRow("cut placeholder") << QByteArray("<ESC") << QByteArray("<ESC");
        QTest::newRow("8-bit kept") << QByteArray("<ESC>\xfc\xe4") << QByteArray("\x1b\xfc\xe4");
    }
    void expandEsc()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, wire);
        QCOMPARE(Main::ExpandEsc(text), wire);
    }

    void computeChecksum_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("sum");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("abc") << QByteArray("abc") << 294;
        // The sum is read as a signed 16-bit number: 200 x 255 = 51000, and 51000 - 65536 =
        // -14536.
        QTest::newRow("200 x 255 wraps") << QByteArray(200, char(255)) << -14536;
        QTest::newRow("128 x 255 stays positive") << QByteArray(128, char(255)) << 32640;
        QTest::newRow("just past 32767") << QByteArray(129, char(255)) << 32895 - 65536;
        // 600 x 255 = 153000; taking off 65536 twice leaves 21928, which is positive again.
        QTest::newRow("wraps twice") << QByteArray(600, char(255)) << 600 * 255 - 2 * 65536;
        QTest::newRow("ESC counts 27") << QByteArray("\x1b") << 27;
    }
    void computeChecksum()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, sum);
        QCOMPARE(int(Main::ComputeChecksum(text)), sum);
    }
};

QTEST_APPLESS_MAIN(tst_wiretext)
#include "tst_wiretext.moc"
