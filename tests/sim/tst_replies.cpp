// Every reply layout the program parses, read the way the program reads it.
#include "simtest.h"

#include <QTest>

using namespace zebu;
using simtest::E;
using simtest::getpara;
using simtest::run;
using simtest::val;

// Queries are sent to a Terminal and the answers are taken apart with the string steps of the
// reading program, including its 1-based positions and fixed offsets. A reply that looks right but
// shifts a character therefore fails. For most replies getpara isolates the values and val reads a
// leading number; the expected figures come from the configuration, from commands sent before, or
// from the terminal's own state. The firmware test alone drives feed and poll with its own clock.
class tst_replies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionAndFlash()
    {
        Terminal t;
        const QByteArray v = getpara("?V", run(t, E + "?V"));
        // val stops behind the leading number, so the letters after it do not disturb the version
        // comparison.
        QCOMPARE(val(v), 2.31);
        QVERIFY(v.contains('F'));     // flash present for the version page
        QVERIFY(v.contains("-F512")); // flash functions for the memory page

        TerminalConfig old;
        old.version = "91234";
        Terminal o(old);
        const QByteArray ov = getpara("?V", run(o, E + "?V"));
        QCOMPARE(val(ov), 91234.0);
        // Without an F in the version text the reader takes the terminal to have no flash.
        QVERIFY(!ov.contains('F'));
    }

    void sysInfoWidthHeight_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("default") << QSize(240, 64);
        QTest::newRow("largest") << QSize(640, 480);
        QTest::newRow("small") << QSize(21, 21);
    }
    void sysInfoWidthHeight()
    {
        QFETCH(QSize, size);
        TerminalConfig c;
        c.resolution = size;
        Terminal t(c);
        // Free text without echo or terminator; the program searches the upper-cased text.
        const QByteArray info = run(t, E + "??").toUpper();
        QVERIFY(!info.contains(char(27)));
        const qsizetype pw = info.indexOf("WIDTH");
        const qsizetype ph = info.indexOf("HEIGHT");
        QVERIFY(pw >= 0 && ph >= 0);
        // In 0-based terms this skips the five letters of WIDTH and one separator; HEIGHT has six
        // letters, hence 7.
        QCOMPARE(qRound(val(info.mid(pw + 6))), size.width());  // 1-based p + 6
        QCOMPARE(qRound(val(info.mid(ph + 7))), size.height()); // 1-based p + 7
        // After "!R" the information follows the new size.
        const QByteArray after = run(t, E + "!R320,240,0;" + E + "??");
        QCOMPARE(qRound(val(after.mid(after.indexOf("WIDTH") + 6))), 320);
    }

    void cursorShapeReply_data()
    {
        QTest::addColumn<int>("mode");
        // The meaning depends on the mode: block (1) or underline (0) for the text cursors, a size
        // for the crosshairs.
        QTest::addColumn<int>("param");
        QTest::newRow("text cursor block") << 1 << 1;
        QTest::newRow("text cursor underline") << 2 << 0;
        QTest::newRow("crosshair size 8") << 3 << 8;
        QTest::newRow("crosshair size 120") << 4 << 120;
        QTest::newRow("graphics text cursor block") << 5 << 1;
        QTest::newRow("graphics text cursor underline") << 6 << 0;
    }
    void cursorShapeReply()
    {
        QFETCH(int, mode);
        QFETCH(int, param);
        Terminal t;
        // "!c" sets the shape belonging to a mode and "!C" then selects that mode; "?C" and "?c"
        // below read the two back.
        run(t,
            E + "!c " + QByteArray::number(mode) + "," + QByteArray::number(param) + ";" + E + "!C "
                + QByteArray::number(mode) + ";");
        QCOMPARE(int(val(getpara("?C", run(t, E + "?C")))), mode);
        const QByteArray c = getpara("?c", run(t, E + "?c"));
        if (mode == 1 || mode == 2) {
            QCOMPARE(int(val(c)), param); // the leading number is the shape
        } else if (mode == 5 || mode == 6) {
            // indexOf gives -1 if there is no comma, which becomes 0 here and is caught by the
            // next check.
            const qsizetype p = c.indexOf(',', 1) + 1; // first "," at or after character 2, 1-based
            QVERIFY(p > 0);
            // The -1 turns the 1-based position into an index. With the comma at index 1, p is 2
            // and the character at index 5 is read.
            QCOMPARE(c.mid(p + 4 - 1, 1).toInt(), param); // the character at p + 4
        } else {
            QCOMPARE(int(val(c.mid(c.indexOf(',') + 1))), param); // the size after the first ","
        }
    }

    void positionsAndTextMode()
    {
        Terminal t;
        run(t, E + "TP3,2;" + E + "GP 10, 20;" + E + "TF3;" + E + "TA5;" + E + "TM2;" + E + "TZ4,8;");
        const QByteArray tp = getpara("T?P", run(t, E + "T?P"));
        // toInt accepts nothing but a number, so the part before the comma must be clean; val is
        // used for the second part, where something may follow.
        QCOMPARE(tp.left(tp.indexOf(',')).toInt(), 3);
        QCOMPARE(int(val(tp.mid(tp.indexOf(',') + 1))), 2);
        const QByteArray gp = getpara("G?P", run(t, E + "G?P"));
        QCOMPARE(gp.left(gp.indexOf(',')).toInt(), 10);
        QCOMPARE(int(val(gp.mid(gp.indexOf(',') + 1))), 20);
        QCOMPARE(getpara("T?F", run(t, E + "T?F")).left(1).toInt(), 3);
        QCOMPARE(getpara("T?A", run(t, E + "T?A")).left(1).toInt(), 5);
        QCOMPARE(getpara("T?M", run(t, E + "T?M")).left(1).toInt(), 2);
        const QByteArray z = getpara("T?Z", run(t, E + "T?Z"));
        // The zooms are read at the fixed indexes 0 and 2, as in "4,8". This holds only while the
        // first one has a single digit.
        QCOMPARE(z.mid(0, 1).toInt(), 4);
        QCOMPARE(z.mid(2, 1).toInt(), 8);
        run(t, E + "TH" + E + "GH");
        // The home positions differ: text cells count from 1, graphics pixels from 0.
        QCOMPARE(getpara("T?P", run(t, E + "T?P")), QByteArray("1,1"));
        QCOMPARE(getpara("G?P", run(t, E + "G?P")), QByteArray("0,0"));
    }

    void portAndAddress()
    {
        TerminalConfig c;
        c.address = 3;
        c.inputPort = 200;
        Terminal t(c);
        QCOMPARE(int(val(getpara("?P", run(t, E + "?P")))), 200);
        // The address from the third character on.
        QCOMPARE(int(val(getpara("?A", run(t, E + "?A")).mid(2))), 3);
        // "!P" sets the output port, while "?P" above reported the input port, so the result is
        // read from the terminal directly.
        run(t, E + "!P37;");
        QCOMPARE(t.outputPort(), quint8(37));
    }

    void clock()
    {
        Terminal t;
        run(t, E + "CST9,5,7,0;" + E + "CSD1,1,2001,0;");
        // hour, minute, second each read up to the next ","
        const QByteArrayList tm = getpara("CGT", run(t, E + "CGT")).split(',');
        // At least four parts mean that a comma also follows the seconds, which a reader that
        // stops at commas needs.
        QVERIFY(tm.size() >= 4);
        QCOMPARE(tm[0].toInt(), 9);
        QCOMPARE(tm[1].toInt(), 5);
        QVERIFY(tm[2].toInt() >= 7 && tm[2].toInt() <= 9); // the clock runs on
        const QByteArrayList d = getpara("CGD", run(t, E + "CGD")).split(',');
        QVERIFY(d.size() >= 4); // day, month and year are each followed by ","
        QCOMPARE(d[0].toInt(), 1);
        QCOMPARE(d[1].toInt(), 1);
        QCOMPARE(d[2].toInt(), 2001);
        // 1 January 2001 was a Monday, so weekdays count from 0 at Monday.
        QCOMPARE(d[3].toInt(), 0); // Monday
    }

    void chipListAndFreeBytes_data()
    {
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<int>("total");
        // The total is the sum of the capacities minus 1: 8192 - 1 = 8191, and for the next row
        // 8192 + 4096 - 1 = 12287.
        QTest::newRow("one 24C64") << QStringList{"24C64"} << 8191;
        QTest::newRow("24C64 and 24C32") << QStringList{"24C64", "24C32"} << 12287;
        QTest::newRow("five 24C64: free above 32767") << QStringList(5, "24C64") << 40959;
    }
    void chipListAndFreeBytes()
    {
        QFETCH(QStringList, chips);
        QFETCH(int, total);
        TerminalConfig c;
        c.eepromChips = chips;
        Terminal t(c);
        // GetMaxEESpeicher: names each followed by ","; capacities summed, minus 1.
        QByteArray list = getpara("E??", run(t, E + "E??"));
        int n = 0;
        // A name counts only if a comma follows it, so the last one needs a comma too; otherwise
        // its capacity would be missing from the sum.
        while (!list.isEmpty() && list.contains(',')) {
            const QByteArray name = list.left(list.indexOf(','));
            n += name == "24C16" ? 2048 : name == "24C32" ? 4096 : name == "24C64" ? 8192 : 0;
            list.remove(0, list.indexOf(',') + 1);
        }
        QCOMPARE(n - 1, total);
        // GetEEpromBytes: a negative report r means r + 65536.
        long free = long(val(getpara("E?F", run(t, E + "E?F"))));
        // The count travels as a signed 16-bit number: 40000 free bytes are reported as -25536,
        // and adding 65536 restores them.
        if (free < 0)
            free += 65536;
        QCOMPARE(free, long(t.eeprom().freeBytes()));
        // Makes sure the large configuration really takes the negative path, which the correction
        // above would otherwise hide.
        if (total > 32767)
            QVERIFY(getpara("E?F", run(t, E + "E?F")).startsWith('-'));
    }

    void flashFreeBytes()
    {
        Terminal t;
        const double before = val(getpara("S?F", run(t, E + "S?F")));
        QCOMPARE(before, double(t.flashFree()));
        QCOMPARE(run(t, E + "SE"), QByteArray(1, 6));
        QCOMPARE(val(getpara("S?F", run(t, E + "S?F"))), 327680.0);

        TerminalConfig c;
        // The number equals the default version, so it is the missing flash marking behind it that
        // silences the query.
        c.version = "2.31";
        Terminal none(c);
        QVERIFY(run(none, E + "S?F").isEmpty()); // no flash: no answer
    }

    void eepromClearProgress()
    {
        Terminal t;
        // Stores an entry first, so that the count of 0 at the end shows the clearing worked.
        run(t, E + "EWM1,abc\x03");
        QVERIFY(t.eeprom().contains(Macro, 1));
        // cmdClearEEprom, newer variant: first line the total, lines down to 0, then ACK.
        QByteArray wire = run(t, E + "Ee");
        QList<int> values;
        while (wire.contains('\r')) {
            const qsizetype cr = wire.indexOf('\r');
            values << int(val(wire.left(cr)));
            wire.remove(0, cr + 1);
            // Stopping at the 0 line leaves the rest of the reply in wire, where the ACK is looked
            // for below.
            if (values.last() == 0)
                break;
        }
        QVERIFY(values.size() >= 2);
        // Progress counts in blocks of 32 bytes, so an 8192-byte memory starts at 256.
        QCOMPARE(values.first(), 8192 / 32);
        QCOMPARE(values.last(), 0);
        // Read backwards the values must not fall, which means the progress never rises on its way
        // to 0; repeated values are allowed.
        QVERIFY(std::is_sorted(values.rbegin(), values.rend()));
        QVERIFY(wire.contains(char(6))); // "kein ACK nach löschen" is not shown
        QCOMPARE(t.eeprom().entryCount(), 0);
        // The older variant answers ACK alone.
        QCOMPARE(run(t, E + "EE"), QByteArray(1, 6));
    }

    void entryReadDecodes_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("decoded");
        // The literal is split because the C would otherwise be read as a further hex digit of the
        // escape.
        QTest::newRow("macro with ESC") << QByteArray("AB\x1b"
                                                      "C")
                                        << QByteArray("AB<ESC>C");
        QTest::newRow("one character") << QByteArray("x") << QByteArray("x");
        QTest::newRow("255 characters") << QByteArray(255, 'q') << QByteArray(255, 'q');
    }
    void entryReadDecodes()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, decoded);
        Terminal t;
        QCOMPARE(run(t, E + "EWM7," + stored + "\x03"), QByteArray(1, 6));
        // cmdReadMakro: read up to chr(27) ...
        const QByteArray wire = run(t, E + "E?B3,7;" + E + "!E-" + E + "-");
        QVERIFY(wire.contains(char(27)));
        // Cutting at the first ESC works because stored bytes come as hex digits: the ESC inside
        // the macro is sent as two digits and cannot end the reply early.
        QByteArray reply = wire.left(wire.indexOf(char(27)));
        // The longest macro has 255 characters plus the end character. At 8 reply characters each
        // that is 2048, just inside the limit.
        QVERIFY(reply.size() < 2050);
        // ... drop 4, read two hex digits, drop 4 (the two digits and two more), while 3 remain.
        QVERIFY(reply.size() > 3);
        QByteArray text;
        // One round uses 8 characters: 4 dropped, then 4 more that begin with the two digits just
        // read. Fewer than 3 left over count as the tail.
        while (reply.size() >= 3) {
            reply.remove(0, 4);
            bool ok = false;
            QByteArray digits;
            for (int i = 0; i < 2 && i < reply.size(); ++i) {
                const char c = reply[i];
                if (!QByteArray("0123456789ABCDEFabcdef").contains(c))
                    break;
                digits += c;
            }
            // Where no hex digit is found the code is 0 and reading goes on, so a shifted layout
            // shows up as wrong text in the final comparison.
            const int code = digits.isEmpty() ? 0 : digits.toInt(&ok, 16);
            text += char(code);
            reply.remove(0, 4);
        }
        text.chop(1); // type "Makro": the terminal's end character
        text.replace(char(27), "<ESC>");
        QCOMPARE(text, decoded);
    }

    void entryReadOfAnEmptyNumberStoresNothing()
    {
        Terminal t;
        const QByteArray wire = run(t, E + "E?B3,9;" + E + "!E-" + E + "-");
        // Nothing is stored under number 9. Up to 3 characters before the ESC count as empty,
        // matching the check for more than 3 in the test above.
        QVERIFY(wire.left(wire.indexOf(char(27))).size() <= 3);
    }

    void firmwareProgramming_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("success");
        QTest::newRow("plain text file") << QByteArray(250, 'x') << false << true;
        // The bytes before the checksum add up to E2 hex, and 1E brings the sum to 100 hex, so its
        // low byte is 0. With 1F in the next row it is 1 and the record is refused.
        QTest::newRow("intel hex, good") << QByteArray(":0300300002337A1E\r\n:00000001FF\r\n") << false << true;
        QTest::newRow("intel hex, bad checksum") << QByteArray(":0300300002337A1F\r\n") << false << false;
        QTest::newRow("asked to fail") << QByteArray(100, 'x') << true << false;
        QTest::newRow("empty file") << QByteArray() << false << false;
    }
    void firmwareProgramming()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, fail);
        QFETCH(bool, success);
        Terminal t;
        if (fail)
            t.setFault(Fault::FpError);
        // Time is simulated in milliseconds and passed to each feed and poll, so the two-second
        // wait costs no real time.
        qint64 clock = 0;
        t.feed(E + "FP", clock);
        QVERIFY(!t.takeOutput().isEmpty()); // read and discarded by the program
        // The program waits two seconds before the file follows.
        t.poll(clock += 2000);
        QVERIFY(t.programming());
        // The file goes out in pieces of 100 bytes, 10 ms apart: 250 bytes make 100, 100 and 50.
        // An empty file sends nothing.
        for (qsizetype i = 0; i < file.size(); i += 100)
            t.feed(file.mid(i, 100), clock += 10);
        QVERIFY(t.programming());
        // No bytes are sent here, yet programming must be over afterwards: a plain file has no end
        // mark, so its end has to be recognised without one.
        const QByteArray answer = run(t, {}, &clock);
        QVERIFY(!t.programming());
        // TransmitFile: empty or containing "ERROR" (any case) is a failure.
        const bool judgedOk = !answer.isEmpty() && !answer.toUpper().contains("ERROR");
        QCOMPARE(judgedOk, success);
        // Only a successful transfer raises the count; a bad checksum, a set fault and an empty
        // file leave it at 0.
        QCOMPARE(t.firmwareUpdates(), success ? 1 : 0);
    }
};

QTEST_APPLESS_MAIN(tst_replies)
#include "tst_replies.moc"
