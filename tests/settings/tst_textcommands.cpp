/*
 * Checks the text commands built from the settings for cursor and text mode, and the functions
 * that read such settings back from replies. The builders take a whole group of values and return
 * several commands in one byte array, so the order of the commands is part of what is compared.
 * The readers return an optional that is empty when the reply can't be used; the tests replace
 * that with a number that is no valid result. The last test covers the zoom captions, which are
 * stepped as text. Nothing is shared between the tests.
 */
#include <QTest>

#include "settings/cursorcommand.h"
#include "settings/textmode.h"

using namespace TextSettings;

// The cursor and text-mode commands of the page "Text" and the parsing of the replies.
class tst_textcommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createCursor_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QByteArray>("expected");
        // The second number of the first command depends on the mode. Mode 3 sends the size and
        // ignores underline; modes 1, 2 and 6 send the shape, 0 for underline and 1 for block. The
        // position follows as text position TP for modes 1 and 2 and as graphics position GP for 3
        // and 6.
        QTest::newRow("crosshair size 8 at 10/20") << 3 << true << "8"
                                                   << "10"
                                                   << "20" << QByteArray("<ESC>!c 3,8;<ESC>!C 3;<ESC>GP10,20;");
        // Mode 0 sends a fixed 0 as second number and ignores the size 5, and the coordinates 7
        // and 9 are left out.
        QTest::newRow("off: no position") << 0 << false << "5"
                                          << "7"
                                          << "9" << QByteArray("<ESC>!c 0,0;<ESC>!C 0;");
        QTest::newRow("blinking block at text position") << 1 << false << ""
                                                         << "1"
                                                         << "1" << QByteArray("<ESC>!c 1,1;<ESC>!C 1;<ESC>TP1,1;");
        QTest::newRow("steady underline at text position") << 2 << true << ""
                                                           << "3"
                                                           << "4" << QByteArray("<ESC>!c 2,0;<ESC>!C 2;<ESC>TP3,4;");
        QTest::newRow("text cursor at graphics position") << 6 << false << ""
                                                          << "0"
                                                          << "63" << QByteArray("<ESC>!c 6,1;<ESC>!C 6;<ESC>GP0,63;");
        // A number from 0 up has a blank where the sign would stand, so "!c 3" becomes "!c-1" here
        // without one. The shape is missing but the position is still sent, as GP.
        QTest::newRow("no mode: no shape, sign form kept") << -1 << true << "8"
                                                           << "1"
                                                           << "2" << QByteArray("<ESC>!c-1;<ESC>!C-1;<ESC>GP1,2;");
    }
    void createCursor()
    {
        QFETCH(int, mode);
        QFETCH(bool, underline);
        QFETCH(QString, size);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QByteArray, expected);
        // The braces fill the settings by position, so the order has to match the fields of the
        // structure.
        QCOMPARE(CreateCursor({mode, underline, size, x, y}), expected);
    }

    void createTextMode()
    {
        // These commands have no blank before the number, unlike the cursor commands.
        QCOMPARE(CreateTextMode({3, 0, 0, "1", "2"}), QByteArray("<ESC>TF3;<ESC>TA0;<ESC>TM0;<ESC>TZ1,2;"));
        QCOMPARE(CreateTextMode({9, 7, 3, "4", "8"}), QByteArray("<ESC>TF9;<ESC>TA7;<ESC>TM3;<ESC>TZ4,8;"));
        // Design values: nothing selected, captions "-".
        QCOMPARE(CreateTextMode({}), QByteArray("<ESC>TF-1;<ESC>TA-1;<ESC>TM-1;<ESC>TZ-,-;"));
    }

    void cursorMode_data()
    {
        // The number at the start of the reply counts and text without one counts as 0, so a
        // timeout reads as mode 0. A number outside 0 to 6 gives an empty optional.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("mode"); // -1 = read ends
        QTest::newRow("plain") << QByteArray("3") << 3;
        QTest::newRow("with rest") << QByteArray("5,1") << 5;
        QTest::newRow("timeout gives 0") << QByteArray("TimeOut") << 0;
        QTest::newRow("outside 0..6") << QByteArray("7") << -1;
        QTest::newRow("negative") << QByteArray("-1") << -1;
        // The range has to be checked before the conversion to int, because converting a double
        // that large is undefined in C++.
        QTest::newRow("overflow") << QByteArray("1e300") << -1;
    }
    void cursorMode()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, mode);
        QCOMPARE(CursorModeFromReply(reply).value_or(-1), mode);
    }

    void cursorShape_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("shape"); // -2 = read ends, -1 = mode without a shape
        // For modes 1 and 2 the shape stands at the start of the reply. For 5 and 6 it is the
        // fourth character behind the comma: in "5,08,1" that comma is followed by "0", "8", ","
        // and then "1".
        QTest::newRow("mode 1 underline") << 1 << QByteArray("0,8") << 0;
        QTest::newRow("mode 2 block") << 2 << QByteArray("1,8") << 1;
        QTest::newRow("mode 2 shape 3") << 2 << QByteArray("3,8") << -2;
        QTest::newRow("mode 5: fourth behind the comma") << 5 << QByteArray("5,08,1") << 1;
        QTest::newRow("mode 6 underline") << 6 << QByteArray("6,12,0") << 0;
        // The search for the comma begins at the second character. Starting from the one in front,
        // the fourth character would be the 8 and the read would end.
        QTest::newRow("mode 5: comma in first place ignored") << 5 << QByteArray(",5,08,1") << 1;
        QTest::newRow("mode 5 too short") << 5 << QByteArray("5,08") << -2;
        QTest::newRow("mode 6 no comma") << 6 << QByteArray("TimeOut") << -2;
        QTest::newRow("mode 6 letter") << 6 << QByteArray("6,08,x") << -2;
        // A mode without a shape gives -1 as a real value and does not look at the reply, so even
        // a timeout is no failure there.
        QTest::newRow("mode 3 none") << 3 << QByteArray("3,8") << -1;
        QTest::newRow("mode 0 none") << 0 << QByteArray("TimeOut") << -1;
    }
    void cursorShape()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, reply);
        QFETCH(int, shape);
        // -2 marks the empty optional, because -1 is already a valid result.
        QCOMPARE(CursorShapeFromReply(mode, reply).value_or(-2), shape);
    }

    void cursorSizeAndPosition()
    {
        QCOMPARE(CursorSizeFromReply("3,8"), QString("8"));
        QCOMPARE(CursorSizeFromReply("3,x"), QString("0"));
        QCOMPARE(CursorSizeFromReply("12"), QString("12")); // no comma: the whole reply

        const auto p = CursorPositionFromReply("10,20");
        // QVERIFY leaves the test on failure, so the optional is not dereferenced below when it is
        // empty.
        QVERIFY(p);
        QCOMPARE(p->x, QString("10"));
        QCOMPARE(p->y, QString("20"));
        // The leading blank is skipped and the second number ends at the semicolon.
        QCOMPARE(CursorPositionFromReply(" 7,3;x")->y, QString("3"));
        // All four replies are refused as a whole: no comma, letters or nothing before it, or a
        // number that is too large. No half position is returned.
        QVERIFY(!CursorPositionFromReply("TimeOut"));
        QVERIFY(!CursorPositionFromReply("ab,3"));
        QVERIFY(!CursorPositionFromReply(",3"));
        QVERIFY(!CursorPositionFromReply("99999,3"));
    }

    void textReplies()
    {
        QCOMPARE(ListIndexFromReply("3", FontCount).value_or(-1), 3);
        QCOMPARE(ListIndexFromReply("92", FontCount).value_or(-1), 9); // first character only
        // A first character that is no digit, or none at all, counts as index 0; an index past the
        // end of the list is refused instead.
        QCOMPARE(ListIndexFromReply("TimeOut", FontCount).value_or(-1), 0);
        QCOMPARE(ListIndexFromReply("", AttributeCount).value_or(-1), 0);
        QVERIFY(!ListIndexFromReply("8", AttributeCount));
        QVERIFY(!ListIndexFromReply("4", DrawModeCount));

        // The second argument is the place of the character counted from 1, so in "2,7" place 1 is
        // the 2 and place 3 is the 7.
        QCOMPARE(ZoomFromReply("2,7", 1), QString("2"));
        QCOMPARE(ZoomFromReply("2,7", 3), QString("7"));
        QCOMPARE(ZoomFromReply("2", 3), QString("0")); // too short
    }

    void zoomSteps()
    {
        // The limits are inclusive, 4 for x and 8 for y, and a caption already there stays. "-"
        // counts as 0, so the first step up gives "1".
        QCOMPARE(ZoomUp("4", ZoomXLimit), QString("4"));
        QCOMPARE(ZoomUp("3", ZoomXLimit), QString("4"));
        QCOMPARE(ZoomUp("7", ZoomYLimit), QString("8"));
        QCOMPARE(ZoomUp("8", ZoomYLimit), QString("8"));
        QCOMPARE(ZoomUp("-", ZoomXLimit), QString("1"));
        QCOMPARE(ZoomDown("1"), QString("1"));
        // 1 is the lowest zoom, and a caption of 0 is lifted to it instead of going below zero.
        QCOMPARE(ZoomDown("0"), QString("1"));
        QCOMPARE(ZoomDown("5"), QString("4"));
        QVERIFY(FontHasFixedZoom(4) && FontHasFixedZoom(9) && !FontHasFixedZoom(3));
    }
};

QTEST_APPLESS_MAIN(tst_textcommands)
#include "tst_textcommands.moc"
