// Several terminals on one line: selection, collisions and the checksum after a transmission,
// judged the way the bus search and the multi-terminal transmission judge them.
#include "simtest.h"

#include <QTest>

using namespace zebu;
using simtest::E;
using simtest::getpara;
using simtest::run;

namespace {

QList<TerminalConfig> at(const QList<int>& addresses)
{
    QList<TerminalConfig> list;
    for (int a : addresses) {
        TerminalConfig c;
        c.address = a;
        list << c;
    }
    return list;
}

// ComputeChecksum: the running sum wraps to a signed 16-bit value.
qint16 computeChecksum(const QByteArray& text)
{
    int sum = 0;
    for (char c : text) {
        sum += quint8(c);
        if (sum > 32767)
            sum -= 65536;
    }
    return qint16(sum);
}

// "&H" + reply: up to four hexadecimal digits read as a signed 16-bit number; no number is 0.
qint16 hexReply(const QByteArray& reply)
{
    bool ok = false;
    const uint v = reply.toUInt(&ok, 16);
    return ok ? qint16(quint16(v)) : qint16(0);
}

QByteArray expand(QByteArray text) { return text.replace("<ESC>", E); }

// One address of the bus search: "ok", "nicht vorhanden" or "Fehler/Kollision".
QByteArray probe(Bus& bus, int a)
{
    run(bus, E + "!A" + QByteArray::number(a) + ";");
    const QByteArray wire = run(bus, E + "?A");
    if (!wire.contains(';'))
        return "nicht vorhanden";
    const QByteArray reply = getpara("?A", wire);
    if (int(simtest::val(reply.mid(2))) != a)
        return "Fehler/Kollision";
    const QByteArray v = getpara("?V", run(bus, E + "?V"));
    return v.isEmpty() ? "Fehler/Kollision" : "ok";
}

} // namespace

class tst_bus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyTheSelectedTerminalAnswers()
    {
        Bus bus(at({1, 2, 3}));
        run(bus, E + "!A2;");
        QCOMPARE(getpara("?A", run(bus, E + "?A")), QByteArray("A=2"));
        QVERIFY(!bus.terminal(0).listening() && bus.terminal(1).listening() && !bus.terminal(2).listening());
        run(bus, E + "!A254;");
        QCOMPARE(run(bus, E + "?V"), QByteArray()); // nobody listens: the program times out
        // Commands for others are framed but not obeyed, also inside macro text.
        run(bus, E + "!A3;" + E + "EWM4," + E + "!A1;" + E + "GC\x03");
        QVERIFY(bus.terminal(2).eeprom().contains(Macro, 4));
        QVERIFY(!bus.terminal(0).eeprom().contains(Macro, 4));
        QVERIFY(bus.terminal(2).listening());
        QVERIFY(!bus.terminal(0).listening());
        run(bus, E + "!A255;");
        for (int i = 0; i < 3; ++i)
            QVERIFY(bus.terminal(i).listening());
    }

    void searchFindsTerminalsAndCollisions()
    {
        Bus bus(at({1, 3, 3}));
        const QByteArrayList expected{"nicht vorhanden", "ok", "nicht vorhanden", "Fehler/Kollision",
                                      "nicht vorhanden"};
        for (int a = 0; a < expected.size(); ++a)
            QCOMPARE(probe(bus, a), expected[a]);
    }

    void everyoneAnsweringGarbles()
    {
        Bus bus(at({1, 2}));
        run(bus, E + "!A255;");
        const QByteArray wire = run(bus, E + "?A");
        QVERIFY(!wire.startsWith(E + "?A"));
        QVERIFY(wire != E + "?AA=1;" && wire != E + "?AA=2;");
        QCOMPARE(Bus::garble({"abc"}), QByteArray("abc"));
    }

    void foundAddressIsShownByThatTerminalOnly()
    {
        QList<TerminalConfig> cfg = at({1, 2});
        for (auto& c : cfg)
            c.resolution = {320, 240};
        Bus bus(cfg);
        run(bus,
            E + "!A2;" + E + "GC" + E + "GP50,150;" + E + "GF8;" + E + "GZ3,3;" + E + "GA0;" + E + "GT Adresse : " + E
                + "GP130,90;" + E + "GT" + "2");
        QCOMPARE(bus.terminal(0).display().blackCount(), 0);
        QVERIFY(bus.terminal(1).display().blackCount() > 100);
    }

    void checksumAfterBroadcast()
    {
        Bus bus(at({1, 2, 3}));
        // Payload: clear, cursor off, a drawing with a bitmap, a text with umlauts, a touch key.
        const QByteArray P = "<ESC>GC<ESC>!C0;<ESC>GP 0, 63;<ESC>GL 239, 0;<ESC>GB10,10,-16,2,FFFF8001;"
                             "<ESC>GP10,10;<ESC>GF3;<ESC>GZ1,1;<ESC>GA0;<ESC>GT\xc4rger\xfc\x04"
                             "<ESC>PK0,50,14,109,43,1B,2;<ESC>PE1;<ESC>PH1;"
            + QByteArray(3000, 'x');
        run(bus, expand("<ESC>!A255;<ESC>C!"));
        run(bus, expand(P));
        run(bus, expand("<ESC>!A254;"));
        // E = checksum of P followed by "!A254;" and ESC "C?", with ESC expanded.
        const qint16 expected = computeChecksum(expand(P + "<ESC>!A254;") + E + "C?");
        for (int a = 1; a <= 3; ++a) {
            run(bus, E + "!A" + QByteArray::number(a) + ";");
            const QByteArray reply = getpara("C?", run(bus, E + "C?"));
            QCOMPARE(hexReply(reply), expected);
        }
        QVERIFY(bus.terminal(0).display().blackCount() > 0);
    }

    void checksumOneByOne()
    {
        Bus bus(at({1, 2, 3}));
        const QByteArray P = "<ESC>GC<ESC>!C0;<ESC>GP 50, 33;<ESC>GfR 10, 58;" + QByteArray(200, char(0xFF));
        const qint16 expected = computeChecksum(expand(P) + E + "C?");
        for (int a : {1, 3}) {
            run(bus, expand("<ESC>!A" + QByteArray::number(a) + ";<ESC>C!"));
            run(bus, expand(P));
            QCOMPARE(hexReply(getpara("C?", run(bus, E + "C?"))), expected);
        }
        run(bus, expand("<ESC>!A254;"));
        QVERIFY(!bus.terminal(1).checksumRunning());
        // A lost byte shows as a mismatch.
        run(bus, expand("<ESC>!A2;<ESC>C!"));
        run(bus, expand(P).left(expand(P).size() - 1));
        QVERIFY(hexReply(getpara("C?", run(bus, E + "C?"))) != expected);
    }
};

QTEST_APPLESS_MAIN(tst_bus)
#include "tst_bus.moc"
