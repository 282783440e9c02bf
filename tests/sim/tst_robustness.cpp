// Bad input: truncated commands, overlong numbers, binary garbage and floods leave the
// terminal answering, with its buffers bounded.
#include "simtest.h"

#include <QRandomGenerator>
#include <QTest>

using namespace zebu;
using simtest::E;
using simtest::run;

namespace {
// Whatever the terminal says to the abort is dropped, so only the reply to the version query
// counts. That reply must match exactly, with the version from the terminal's own configuration;
// leftover output in front of it fails the test.
void expectAlive(Terminal& t)
{
    // The abort sequence of the Reset button ends whatever was half received.
    run(t, QByteArray(";\x03\x04"));
    QCOMPARE(run(t, E + "?V"), E + "?V" + t.config().version + ";");
}
} // namespace

class tst_robustness : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("truncated parameters") << E + "GP 10, ";
        QTest::newRow("truncated mnemonic") << E + "E?";
        // No \x03 follows, so the terminal is still collecting the macro body when the input ends.
        QTest::newRow("macro never ended") << E + "EWM5," + QByteArray(100000, 'a');
        QTest::newRow("bitmap never ended") << E + "GB0,0,-640,480," + QByteArray(200000, 'F');
        QTest::newRow("EEPROM bitmap larger than the EEPROM") << E + "EWB1,80,480," + QByteArray(80000, 'A') + ";";
        QTest::newRow("overlong number") << E + "GP" + QByteArray(3000, '9') + ",1;" + E + "GL-" + QByteArray(50, '9')
                + ";";
        QTest::newRow("graphics text flood") << E + "GF9;" + E + "GZ8,8;" + E + "GT" + QByteArray(100000, 'W');
        QTest::newRow("second interface flood") << E + "2O" + QByteArray(300000, 'z');
        QTest::newRow("ESC flood") << QByteArray(100000, char(27));
        QTest::newRow("unknown commands") << (E + "XYZ;").repeated(10000);
        QTest::newRow("huge ellipse and bitmap header")
            << E + "GP 32767,-32768;" + E + "GfE 32767,32767;" + E + "GB-32768,-32768,-32768,32767,FF;";
        QTest::newRow("entry read without end marker") << E + "E?B3,1;";
        // Macro 1 plays macro 2 and macro 2 plays macro 1, so the final ECM1 would go round
        // forever unless the terminal cuts it off.
        QTest::newRow("recursive macros")
            << E + "EWM1," + E + "ECM2;\x03" + E + "EWM2," + E + "ECM1;\x03" + E + "ECM1;";
    }
    void badInput()
    {
        QFETCH(QByteArray, input);
        Terminal t;
        qint64 clock = 0;
        run(t, input, &clock);
        // Nothing here takes the bytes sent to the second interface, so without a limit the 300000
        // bytes of its flood would all pile up.
        QVERIFY(t.com2Output().size() <= Terminal::maxCom2Out);
        QVERIFY(t.eeprom().usedBytes() <= t.eeprom().capacity());
        expectAlive(t);
    }

    void randomGarbage()
    {
        // The fixed seed gives the same junk in each run, so a failure can be repeated.
        QRandomGenerator rng(4711);
        Terminal t;
        Bus bus({TerminalConfig{}, TerminalConfig{}});
        qint64 clock = 0;
        for (int round = 0; round < 200; ++round) {
            QByteArray junk(int(rng.bounded(1, 2000)), Qt::Uninitialized);
            for (char& c : junk) {
                // Mostly command-like bytes, so that deep states are reached.
                const quint32 r = rng.bounded(100);
                // r runs from 0 to 99: 15 % ESC, 45 % a character from the list, 40 % any byte.
                // The list has 31 characters, so bounded(31) gives 0 to 30 and stays off the
                // closing zero.
                c = r < 15   ? char(27)
                    : r < 60 ? "GPLRfEBTCMA?!;,0123456789-WKcVF"[rng.bounded(31)]
                             : char(rng.bounded(256));
            }
            run(t, junk, &clock);
            run(bus, junk, &clock);
            clock += 1000;
        }
        // The junk can contain ESC !R, which changes the display size.
        QVERIFY(t.display().width() <= FrameBuffer::maxWidth);
        t.powerCycle(); // whatever was selected or pending, the terminal starts afresh
        expectAlive(t);
    }
};

QTEST_APPLESS_MAIN(tst_robustness)
#include "tst_robustness.moc"
