/*
 * Checks how reply bytes become numbers, flags, sizes and messages. The rows include timeouts,
 * empty replies and malformed text, because the parsers answer these with an ordinary fallback
 * value such as 0 or -1 that their callers have to know. Most tests are a table and a short slot
 * that makes one call per parser; the message and number formatting at the end is compared
 * directly. No terminal or port is involved and no state passes between the tests.
 */
#include <QTest>

#include "settings/terminalmemory.h"
#include "settings/versioninfo.h"

// How the settings pages read the terminal's replies.
class tst_terminalreplies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chipList_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qlonglong>("max");
        // The result is the highest address, the sum of the sizes less one: 8192 + 4096 - 1 =
        // 12287. A reply without a recognised chip has the sum 0 and so gives -1.
        QTest::newRow("24C64 and 24C32") << QByteArray("24C64,24C32,") << 12287LL;
        QTest::newRow("24C64 without comma") << QByteArray("24C64") << -1LL;
        QTest::newRow("24C16 and unknown") << QByteArray("24C16,24C99,") << 2047LL;
        QTest::newRow("one 24C64") << QByteArray("24C64,") << 8191LL;
        // The comma closes an entry, so the 24C32 behind the last one is not counted and 8192 - 1
        // remains.
        QTest::newRow("text after last comma ignored") << QByteArray("24C64,24C32") << 8191LL;
        QTest::newRow("timeout") << QByteArray("TimeOut") << -1LL;
        QTest::newRow("empty") << QByteArray() << -1LL;
        QTest::newRow("lower case name") << QByteArray("24c64,") << -1LL;
    }
    void chipList()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qlonglong, max);
        QCOMPARE(MaxEESpeicherFromChipList(reply), max);
    }

    void count16_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qlonglong>("count");
        // A negative reply is a 16-bit count printed with a sign, so 65536 is added: -1 becomes
        // 65535 and -32768 becomes 32768. The column is wider than 16 bits to hold these.
        QTest::newRow("minus one") << QByteArray("-1") << 65535LL;
        QTest::newRow("thousand") << QByteArray("1000") << 1000LL;
        QTest::newRow("most negative") << QByteArray("-32768") << 32768LL;
        QTest::newRow("timeout") << QByteArray("TimeOut") << 0LL;
        QTest::newRow("garbage") << QByteArray("x17") << 0LL;
        // Leading blanks are skipped, reading stops at the carriage return and the fraction falls
        // away.
        QTest::newRow("blanks and fraction") << QByteArray("  150.4\r") << 150LL;
    }
    void count16()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qlonglong, count);
        QCOMPARE(Count16FromReply(reply), count);
    }

    void version_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("flash");
        QTest::addColumn<bool>("marker");
        QTest::addColumn<bool>("flash512");
        // The three flags look for different things: a capital F is enough for the first, the
        // second needs the dash before it, and the third needs the 512 as well. The search is case
        // sensitive, so "-f512" sets none of them.
        QTest::newRow("F512") << QByteArray("90512-F512") << 90512.0 << true << true << true;
        QTest::newRow("-F") << QByteArray("2.10-F") << 2.10 << true << true << false;
        QTest::newRow("F without dash") << QByteArray("1.5 F") << 1.5 << true << false << false;
        QTest::newRow("lower f") << QByteArray("1.5-f512") << 1.5 << false << false << false;
        QTest::newRow("no flash") << QByteArray("3.01") << 3.01 << false << false << false;
        QTest::newRow("timeout") << QByteArray("TimeOut") << 0.0 << false << false << false;
    }
    void version()
    {
        QFETCH(QByteArray, reply);
        QFETCH(double, number);
        QFETCH(bool, flash);
        QFETCH(bool, marker);
        QFETCH(bool, flash512);
        // QCOMPARE compares doubles with a relative tolerance, so 2.10 needs no exact binary
        // match, but the 0.0 expected for a timeout is met by zero alone.
        QCOMPARE(VersionNumber(reply), number);
        QCOMPARE(VersionHasFlash(reply), flash);
        QCOMPARE(VersionHasFlashMarker(reply), marker);
        QCOMPARE(VersionHasFlash512(reply), flash512);
    }

    void sysInfo_data()
    {
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // 0 stands for a size that was not adopted. The keyword is found in either case and
        // exactly one character, whichever it is in these rows, stands between it and the digits;
        // with "WIDTH==240" the second "=" is where a digit should be.
        QTest::newRow("240 x 64") << QByteArray("ZEBU WIDTH=240 HEIGHT:64\r\n") << 240 << 64;
        QTest::newRow("lower case") << QByteArray("width 320, height 240") << 320 << 240;
        // The lower limit is exclusive: 20 is refused and 21 is taken. The upper limits of 640 and
        // 480 are inclusive.
        QTest::newRow("width 20 not adopted") << QByteArray("WIDTH=20 HEIGHT=64") << 0 << 64;
        QTest::newRow("21 adopted") << QByteArray("WIDTH=21 HEIGHT=21") << 21 << 21;
        QTest::newRow("limits") << QByteArray("WIDTH=640 HEIGHT=480") << 640 << 480;
        QTest::newRow("beyond limits") << QByteArray("WIDTH=641 HEIGHT=481") << 0 << 0;
        QTest::newRow("too large for 16 bits") << QByteArray("WIDTH=99999 HEIGHT=70000") << 0 << 0;
        QTest::newRow("no height") << QByteArray("WIDTH=128") << 128 << 0;
        QTest::newRow("nothing") << QByteArray() << 0 << 0;
        // The first WIDTH decides even though a later one would also be in range.
        QTest::newRow("first occurrence") << QByteArray("WIDTH=128 WIDTH=240 HEIGHT=64") << 128 << 64;
        QTest::newRow("two separators") << QByteArray("WIDTH==240 HEIGHT=64") << 0 << 64;
    }
    void sysInfo()
    {
        QFETCH(QByteArray, info);
        QFETCH(int, width);
        QFETCH(int, height);
        const SysInfoResolution r = ResolutionFromSysInfo(info);
        // Width and height are judged separately, so a refused width does not cost a usable
        // height.
        QCOMPARE(r.width, width);
        QCOMPARE(r.height, height);
    }

    void typedResolution_data()
    {
        // An empty "corrected" means that the typed text stays as it is. Unlike the size read from
        // the terminal, a typed 20 is allowed. "240px" counts as 240 and is left alone with its
        // ending, while an empty field counts as too small and becomes 20.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("corrected");
        QTest::newRow("5 wide") << "5" << 640 << "20";
        QTest::newRow("20 kept") << "20" << 640 << "";
        QTest::newRow("999 high") << "999" << 480 << "480";
        QTest::newRow("640 kept") << "640" << 640 << "";
        QTest::newRow("641") << "641" << 640 << "640";
        QTest::newRow("trailing text kept") << "240px" << 640 << "";
        QTest::newRow("empty") << "" << 480 << "20";
    }
    void typedResolution()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, corrected);
        QCOMPARE(CorrectTypedResolution(text, max), corrected);
    }

    void eepromReserve_data()
    {
        QTest::addColumn<qlonglong>("bytes");
        QTest::addColumn<qlonglong>("freeBytes");
        QTest::addColumn<bool>("fits");
        // 20 bytes must stay free: 100 - 80 leaves exactly 20, 100 - 81 leaves 19.
        QTest::newRow("reserve left exactly") << 80LL << 100LL << true;
        QTest::newRow("one byte into the reserve") << 81LL << 100LL << false;
        // Even zero bytes do not fit here, since without an answer the reserve itself is missing.
        QTest::newRow("no answer counts 0") << 0LL << 0LL << false;
        // 40000 is more than a signed 16-bit number holds, so the sizes have to be calculated in a
        // wider type; 25535 bytes remain free.
        QTest::newRow("bitmap beyond 16 bits") << 40000LL << 65535LL << true;
    }
    void eepromReserve()
    {
        QFETCH(qlonglong, bytes);
        QFETCH(qlonglong, freeBytes);
        QFETCH(bool, fits);
        QCOMPARE(FitsInEEprom(bytes, freeBytes), fits);
    }

    void failureMessages()
    {
        // "EE/Flash" is replaced by a fixed sentence and the command name is dropped. The third
        // argument picks the Flash wording and is off by default.
        QCOMPARE(AckFailureMessage("EE/Flash", " /  cmdSetConfig"), QStringLiteral("Fehler beim EEPROM"));
        QCOMPARE(AckFailureMessage("EE/Flash", " / cmdClearFlashprom", true), QStringLiteral("Fehler beim Flash"));
        // Other texts are joined to the suffix exactly as passed, including its two blanks.
        QCOMPARE(AckFailureMessage("keine Reaktion", " /  cmdSetConfig"),
                 QStringLiteral("keine Reaktion /  cmdSetConfig"));
        QCOMPARE(AckFailureMessage("unknown 63", " / cmdClearConfig"), QStringLiteral("unknown 63 / cmdClearConfig"));
    }

    void decimalText()
    {
        // Whole numbers must come out without a decimal point or an exponent, while 12.5 keeps its
        // fraction.
        QCOMPARE(DecimalText(327680), QStringLiteral("327680"));
        QCOMPARE(DecimalText(0), QStringLiteral("0"));
        QCOMPARE(DecimalText(-1), QStringLiteral("-1"));
        QCOMPARE(DecimalText(12.5), QStringLiteral("12.5"));
    }
};

QTEST_APPLESS_MAIN(tst_terminalreplies)
#include "tst_terminalreplies.moc"
