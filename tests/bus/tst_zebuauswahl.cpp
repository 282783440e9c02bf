// The multi-terminal transmission's rules and the order of what it puts on the bus, against a
// scripted line.
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "bus/zebuauswahl.h"
#include "link/variablen.h"
#include "platform/database.h"

using namespace bus;

namespace {

// Records every call; answers queries from a list; can cancel after a given call.
class ScriptedLine final : public BusLine {
public:
    // Sends, queries, waits and finished rows share one list, so a single comparison proves their
    // order across the different calls.
    QStringList log;
    QList<QByteArray> replies;
    int cancelAfter = -1; // number of logged calls after which cancelled() turns true

    // The text is logged as it was passed, so expected entries must carry the same ESC marker that
    // the command functions put in.
    void send(const QByteArray& text) override { log << QStringLiteral("send ") + QString::fromLatin1(text); }
    QByteArray query(const QByteArray& text) override
    {
        log << QStringLiteral("query ") + QString::fromLatin1(text);
        // Replies are used up in the order of the queries. Once the list is empty the line acts
        // like a silent terminal, so a test need not script a missing answer.
        return replies.isEmpty() ? QByteArray("TimeOut") : replies.takeFirst();
    }
    // The duration is logged and not slept, which keeps the tests fast and lets them check the
    // exact milliseconds.
    void wait(int ms) override { log << QStringLiteral("wait %1").arg(ms); }
    void rowDone(int index, const ZebuRow&) override { log << QStringLiteral("row %1").arg(index); }
    // Finished rows count as logged calls too. The log only grows, so a cancel stays in force once
    // its number is reached; -1 switches it off.
    bool cancelled() const override { return cancelAfter >= 0 && log.size() >= cancelAfter; }
};

// The detour through quint16 gives the bit pattern instead of a minus sign: -1 becomes "FFFF",
// which ReadChecksum turns back into -1.
QByteArray hex(qint16 v) { return QByteArray::number(quint16(v), 16).toUpper(); }

// The row starts with its colour Unchanged, so a colour seen later was set by the transmission.
ZebuRow row(int address, bool checksum, bool checked = true)
{
    return {QStringLiteral("T%1").arg(address), address, checksum, checked, RowColour::Unchanged};
}

} // namespace

// The tests share one temporary database, opened before the first and closed after the last. What
// a test leaves in table ZEBU is therefore visible to the following ones.
class tst_zebuauswahl : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    // With what Payload puts in front, this makes 47 characters, so the waits are 8 ms for a
    // broadcast (47 / 6, rounded up) and 16 ms one by one (47 / 3).
    const QByteArray sequence = "<ESC>GP 50, 33;<ESC>GfR 10, 58;";

private Q_SLOTS:
    void initTestCase()
    {
        // Commands are built with a readable marker instead of the control byte, so the logged
        // texts can be compared as plain strings. The checksum still counts the marker as the
        // single byte 27.
        Variablen::sESC = "<ESC>";
        // Must come before the open, so that the database is created in the temporary directory
        // and not in the user's own data.
        qputenv("VARNU_HOME", home.path().toUtf8());
        Database::open();
    }
    void cleanupTestCase() { Database::close(); }

    void checksumReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("value");
        QTest::newRow("hex") << QByteArray("1C3") << qint64(0x1C3);
        QTest::newRow("lower case") << QByteArray("7f") << qint64(127);
        // Up to four digits are read as a signed 16-bit number, matching the qint16 of
        // ExpectedChecksum. From five digits on the value is 32 bits wide, so 1FFFF stays positive
        // while FFFFFFFF is -1 again.
        QTest::newRow("FFFF is -1") << QByteArray("FFFF") << qint64(-1);
        QTest::newRow("8000 is the smallest") << QByteArray("8000") << qint64(-32768);
        QTest::newRow("7FFF") << QByteArray("7FFF") << qint64(32767);
        QTest::newRow("five digits are 32-bit") << QByteArray("1FFFF") << qint64(0x1FFFF);
        QTest::newRow("eight digits") << QByteArray("FFFFFFFF") << qint64(-1);
        QTest::newRow("leading blank") << QByteArray(" 1A") << qint64(26);
        QTest::newRow("stops at a non-digit") << QByteArray("12;") << qint64(18);
        // T is no hex digit, so reading stops at once with 0.
        QTest::newRow("TimeOut reads as 0") << QByteArray("TimeOut") << qint64(0);
        QTest::newRow("empty") << QByteArray() << qint64(0);
    }
    void checksumReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, value);
        QCOMPARE(ReadChecksum(reply), value);
    }

    void overlongReplyNeverMatches()
    {
        // Nine digits give a value above the 32-bit range, which no 16-bit expected sum can equal.
        const qint64 v = ReadChecksum("123456789");
        QVERIFY(v > std::numeric_limits<qint32>::max());
    }

    // The terminal counts what it got and the query, ESC included; the sum wraps to 16 bits.
    void expectedChecksum()
    {
        // The query alone adds 27 + 67 + 63 = 157, the constant in the lines below.
        QCOMPARE(ExpectedChecksum(""), qint16(27 + 'C' + '?'));
        QCOMPARE(ExpectedChecksum("abc"), qint16(294 + 157));
        // Bytes count as unsigned: 200 * 255 = 51000, which wraps to 51000 - 65536 = -14536. Taken
        // as signed characters they would add up to -200.
        QCOMPARE(ExpectedChecksum(QByteArray(200, char(0xFF))), qint16(-14536 + 157));
        QCOMPARE(ExpectedChecksum("<ESC>GC"), qint16(27 + 'G' + 'C' + 157));
    }

    void waitLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("broadcast");
        QTest::addColumn<int>("oneByOne");
        QTest::newRow("empty") << 0 << 0 << 0;
        QTest::newRow("one character") << 1 << 1 << 1;
        QTest::newRow("exact") << 6000 << 1000 << 2000;
        // A fraction of a millisecond is rounded up, so the wait does not fall short: 6001 / 6 is
        // 1000.17 and gives 1001, 6001 / 3 is 2000.33 and gives 2001.
        QTest::newRow("rounded up") << 6001 << 1001 << 2001;
    }
    void waitLengths()
    {
        QFETCH(int, length);
        QFETCH(int, broadcast);
        QFETCH(int, oneByOne);
        QCOMPARE(BroadcastWaitMs(length), broadcast);
        QCOMPARE(OneByOneWaitMs(length), oneByOne);
    }

    void commandTexts()
    {
        QCOMPARE(Payload("<ESC>GL 1,2;"), QByteArray("<ESC>GC<ESC>!C0;<ESC>GL 1,2;"));
        QCOMPARE(SelectAndStart(255), QByteArray("<ESC>!A255;<ESC>C!"));
        QCOMPARE(Select(7), QByteArray("<ESC>!A7;"));
        QCOMPARE(EndOfTransmission(), QByteArray("<ESC>!A254;"));
    }

    // Every row checked: one broadcast, one query per capable terminal after L / 6000 s.
    void broadcast()
    {
        QList<ZebuRow> rows{row(1, true), row(2, false), row(3, true), row(4, true)};
        // The end command belongs in the sum, because in a broadcast it goes out before the
        // terminals are queried.
        QByteArray P = Payload(sequence) + EndOfTransmission();
        const qint16 e = ExpectedChecksum(P);
        ScriptedLine line;
        // One reply each for addresses 1, 3 and 4: right, off by one, and none. Address 2 cannot
        // do checksums and uses up no reply.
        line.replies = {hex(e), hex(qint16(e + 1)), "TimeOut"};
        const TransmitResult r = SendRS485(rows, sequence, line);
        const QString p = QString::fromLatin1(Payload(sequence));
        // The wait is reckoned from the payload without the end command. Each capable terminal is
        // selected before its query, and row numbers count from 0 while addresses start at 1.
        QCOMPARE(line.log,
                 (QStringList{"send <ESC>!A255;<ESC>C!", "send " + p, "send <ESC>!A254;",
                              QStringLiteral("wait %1").arg(BroadcastWaitMs(P.size())), "send <ESC>!A1;", "query C?",
                              "row 0", "row 1", "send <ESC>!A3;", "query C?", "row 2", "send <ESC>!A4;", "query C?",
                              "row 3", "send <ESC>!A254;"}));
        QVERIFY(r.mismatch);
        QVERIFY(!r.cancelled);
        QCOMPARE(rows[0].colour, RowColour::Green);
        QVERIFY(!rows[0].checked);
        QCOMPARE(rows[1].colour, RowColour::Unchanged); // never asked, never failed
        QVERIFY(!rows[1].checked);
        QCOMPARE(rows[2].colour, RowColour::Red);
        QVERIFY(rows[2].checked);
        QCOMPARE(rows[3].colour, RowColour::Red); // no answer
        QVERIFY(rows[3].checked);
    }

    // Not all checked: each checked terminal gets its own "C!", the drawing and, when it can,
    // the query after L / 3000 s; unchecked rows are skipped.
    void oneByOne()
    {
        // One unchecked row is enough to rule out the broadcast, which would reach that terminal
        // as well.
        QList<ZebuRow> rows{row(1, true), row(2, true, false), row(3, false), row(5, true)};
        const QByteArray P = Payload(sequence);
        // No end command in this sum: here it is sent once, after the last query.
        const qint16 e = ExpectedChecksum(P);
        ScriptedLine line;
        line.replies = {hex(e), hex(e)};
        const TransmitResult r = SendRS485(rows, sequence, line);
        const QString p = "send " + QString::fromLatin1(P);
        const QString w = QStringLiteral("wait %1").arg(OneByOneWaitMs(P.size()));
        // Address 3 cannot do checksums, so its row is done right after the drawing, without wait
        // or query.
        QCOMPARE(line.log,
                 (QStringList{"send <ESC>!A1;<ESC>C!", p, w, "query C?", "row 0", "send <ESC>!A3;<ESC>C!", p, "row 2",
                              "send <ESC>!A5;<ESC>C!", p, w, "query C?", "row 3", "send <ESC>!A254;"}));
        QVERIFY(!r.mismatch);
        QCOMPARE(rows[1], row(2, true, false)); // untouched
        QCOMPARE(rows[3].colour, RowColour::Green);
        QVERIFY(std::none_of(rows.cbegin(), rows.cend(), [](const ZebuRow& x) { return x.checked; }));
    }

    // A mismatched row stays checked, so a repeat goes to it alone.
    void repeatGoesToTheFailedRowOnly()
    {
        QList<ZebuRow> rows{row(1, true), row(2, true), row(3, true)};
        const qint16 broadcastSum = ExpectedChecksum(Payload(sequence) + EndOfTransmission());
        ScriptedLine first;
        // The second terminal answers 0, which differs from the positive sum of this short text.
        first.replies = {hex(broadcastSum), "0", hex(broadcastSum)};
        QVERIFY(SendRS485(rows, sequence, first).mismatch);
        ScriptedLine again;
        // The first pass unchecked rows 0 and 2, so the repeat runs one by one and the sum no
        // longer contains the end command.
        again.replies = {hex(ExpectedChecksum(Payload(sequence)))};
        QVERIFY(!SendRS485(rows, sequence, again).mismatch);
        QCOMPARE(again.log.first(), QStringLiteral("send <ESC>!A2;<ESC>C!"));
        QCOMPARE(again.log.count(QStringLiteral("query C?")), 1);
        QCOMPARE(rows[1].colour, RowColour::Green);
    }

    // A cancel seen after a wait ends the transmission there, still deselecting every terminal.
    void cancelEndsAtTheNextLook_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("broadcast") << true;
        QTest::newRow("one by one") << false;
    }
    void cancelEndsAtTheNextLook()
    {
        QFETCH(bool, all);
        QList<ZebuRow> rows{row(1, true), row(2, true, all)};
        ScriptedLine line;
        // The broadcast logs select, payload, end command and wait, four calls; one by one there
        // is no end command before the wait, so three.
        line.cancelAfter = all ? 4 : 3; // just after the wait
        const TransmitResult r = SendRS485(rows, sequence, line);
        QVERIFY(r.cancelled);
        QCOMPARE(line.log.last(), QStringLiteral("send <ESC>!A254;"));
        QVERIFY(!line.log.contains(QStringLiteral("query C?")));
        QCOMPARE(rows[0].colour, RowColour::Unchanged);
    }

    void rowsFromTheRegistry()
    {
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec("DELETE FROM ZEBU"));
        // An empty table gives a single row for address 255, so there is still something to send
        // to.
        QCOMPARE(LoadRows(), QList<ZebuRow>{StandardRow()});
        QCOMPARE(StandardRow(), (ZebuRow{"Standard", 255, false, true, RowColour::Unchanged}));
        QVERIFY(q.exec("INSERT INTO ZEBU (Adresse, Bezeichnung, aktiv, Checksum) VALUES "
                       "(7, 'Halle', 1, 0), (2, 'Tor', 0, 1), (4, 'Kasse', 1, 1)"));
        // Rows come back ordered by address, not as inserted. aktiv becomes the check mark and
        // Checksum the capability, which stand in the opposite order in ZebuRow.
        QCOMPARE(LoadRows(),
                 (QList<ZebuRow>{{"Tor", 2, true, false, RowColour::Unchanged},
                                 {"Kasse", 4, true, true, RowColour::Unchanged},
                                 {"Halle", 7, false, true, RowColour::Unchanged}}));
        // A source that cannot be read gives the fallback.
        QCOMPARE(LoadRows("select * from KeineTabelle"), QList<ZebuRow>{StandardRow()});
        // Empties the table again, since the database is shared by the whole class.
        QVERIFY(q.exec("DELETE FROM ZEBU"));
    }
};

QTEST_GUILESS_MAIN(tst_zebuauswahl)
#include "tst_zebuauswahl.moc"
