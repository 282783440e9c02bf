// Commands that store something: ACK when it is kept, NAK when it does not fit or is refused,
// and the free bytes that follow.
#include "simtest.h"

#include <QTest>

using namespace zebu;
using simtest::E;
using simtest::run;

namespace {
const QByteArray ACK(1, 6);
const QByteArray NAK(1, 21);

// The answer carries the count as a signed 16-bit number, so more than 32767 free bytes arrive as
// a negative value. Adding 65536 undoes that: -5536 means 60000.
int freeBytes(Terminal& t)
{
    long v = long(simtest::val(simtest::getpara("E?F", run(t, E + "E?F"))));
    return int(v < 0 ? v + 65536 : v);
}
} // namespace

class tst_stores : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An index of -1 means that the EEPROM must still be empty afterwards, whatever the answer
    // was.
    void acknowledgements_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("index"); // entry expected afterwards, -1: none
        QTest::newRow("macro") << E + "EWM5,AB" + E + "C\x03" << ACK << int(Macro) << 5;
        QTest::newRow("autostart macro") << E + "EWM0," + E + "!A1;\x03" << ACK << int(Macro) << 0;
        QTest::newRow("macro 256 refused") << E + "EWM256,x\x03" << NAK << int(Macro) << -1;
        // Together with the next row this pins the limit: 1023 characters are kept, 1024 are
        // refused.
        QTest::newRow("macro of 1024 characters refused")
            << E + "EWM3," + QByteArray(1024, 'x') + "\x03" << NAK << int(Macro) << -1;
        QTest::newRow("macro of 1023 characters")
            << E + "EWM3," + QByteArray(1023, 'x') + "\x03" << ACK << int(Macro) << 3;
        QTest::newRow("configuration") << E + "EWC" << ACK << int(Configuration) << 0;
        QTest::newRow("matrix table") << E + "EWK4,90,41,41,41,41,41,41,41,41,FF,FF,FF,FF,FF,FF,FF,FF;" << ACK
                                      << int(KeyTable) << 4;
        QTest::newRow("AT table") << E + "EWK2,61,62,62,64;" << ACK << int(KeyTable) << 2;
        // 6G is no hex number. The good code 61 before it must not leave a partial table behind.
        QTest::newRow("table with a bad code") << E + "EWK2,61,6G;" << NAK << int(KeyTable) << -1;
        QTest::newRow("bitmap") << E + "EWB5,2,2,80000000;" << ACK << int(Bitmap) << 5;
        // The same 2 by 2 bitmap was accepted with eight hex digits; six are too few.
        QTest::newRow("bitmap with data missing") << E + "EWB5,2,2,800000;" << NAK << int(Bitmap) << -1;
        QTest::newRow("touch calibration") << E + "EWP" << ACK << int(Calibration) << 0;
        // Acknowledged although nothing is stored, so ACK goes with -1 here.
        QTest::newRow("start calibration") << E + "PC" << ACK << int(Calibration) << -1;
    }
    void acknowledgements()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, answer);
        QFETCH(int, type);
        QFETCH(int, index);
        Terminal t;
        const int before = freeBytes(t);
        QCOMPARE(run(t, command), answer);
        if (index >= 0) {
            QVERIFY(t.eeprom().contains(type, index));
            QVERIFY(freeBytes(t) < before);
        } else {
            // Counts entries of all types, so an entry filed under a wrong type or index is
            // noticed too. This relies on a new terminal starting with an empty EEPROM.
            QCOMPARE(t.eeprom().entryCount(), 0);
            QCOMPARE(freeBytes(t), before);
        }
    }

    void deletesGiveSpaceBack()
    {
        Terminal t;
        const int empty = freeBytes(t);
        run(t, E + "EWM5,hello\x03" + E + "EWK2,61,62;" + E + "EWC");
        QVERIFY(freeBytes(t) < empty);
        QCOMPARE(run(t, E + "EDM5;"), ACK);
        QCOMPARE(run(t, E + "EDK2;"), ACK);
        QCOMPARE(run(t, E + "EDC"), ACK);
        // Equal to the byte, so whatever an entry costs beyond its text must come back as well.
        QCOMPARE(freeBytes(t), empty);
        // Overwriting an entry costs only the difference.
        run(t, E + "EWM5,abc\x03");
        const int one = freeBytes(t);
        run(t, E + "EWM5,abcdef\x03");
        // The text grows from 3 to 6 characters, so exactly 3 more bytes go; a second entry for
        // macro 5 would cost more.
        QCOMPARE(freeBytes(t), one - 3);
    }

    void nakWhenItDoesNotFit()
    {
        TerminalConfig c;
        c.eepromChips = {QStringLiteral("24C16")};
        Terminal t(c);
        int stored = 0;
        QByteArray answer;
        // Ends at 255 because a higher macro number is refused for its number, and that NAK would
        // look like a full EEPROM.
        for (int n = 1; n <= 255; ++n) {
            answer = run(t, E + "EWM" + QByteArray::number(n) + "," + QByteArray(1000, 'm') + "\x03");
            if (answer != ACK)
                break;
            ++stored;
        }
        QCOMPARE(answer, NAK);
        // Two macros would need 2000 of the 2048 bytes for their text alone, leaving 48 for
        // everything else.
        QCOMPARE(stored, 1); // 2048 bytes less the system area hold one such macro
        QVERIFY(freeBytes(t) < 1000);
    }

    void faultsOnRequest()
    {
        Terminal t;
        // The count covers two answers: both stores below get NAK, and the third is acknowledged
        // again.
        t.setFault(Fault::Nak, 2);
        QCOMPARE(run(t, E + "EWC"), NAK);
        QCOMPARE(run(t, E + "EWM1,a\x03"), NAK);
        QCOMPARE(run(t, E + "EWC"), ACK);
        t.setFault(Fault::NoAnswer);
        QCOMPARE(run(t, E + "EWC"), QByteArray());
        t.setFault(Fault::WrongChar);
        QCOMPARE(run(t, E + "EWC"), QByteArray("?")); // the program reports "unknown 63"
        t.setFault(Fault::Garbage);
        const QByteArray g = run(t, E + "EWC");
        // The real ACK still comes, but last, after at least one stray byte whose value is left
        // open.
        QVERIFY(g.size() > 1 && g.endsWith(ACK));
        // A count of -1 keeps the fault until clearFaults, and it silences queries as well as
        // stores.
        t.setFault(Fault::NoAnswer, -1);
        QCOMPARE(run(t, E + "?V"), QByteArray());
        QCOMPARE(run(t, E + "?V"), QByteArray());
        t.clearFaults();
        QVERIFY(run(t, E + "?V").startsWith(E + "?V"));
    }

    void configurationSurvivesReset()
    {
        Terminal t;
        run(t, E + "!B9600,2,7,2,1;" + E + "!S2048;" + E + "!R320,240,0;");
        // Both commands take effect at once, before anything is saved.
        QCOMPARE(t.settings().baud1, 9600);
        QCOMPARE(t.display().width(), 320);
        // Without saving, the reset brings the factory settings back.
        run(t, E + "R");
        QCOMPARE(t.settings().baud1, 19200);
        QCOMPARE(t.display().width(), 240);
        // The reset has dropped the first settings, so they are sent again before EWC saves them.
        run(t, E + "!B9600,2,7,2,1;" + E + "!R320,240,0;");
        QCOMPARE(run(t, E + "EWC"), ACK);
        run(t, E + "R");
        QCOMPARE(t.settings().baud1, 9600);
        QCOMPARE(t.settings().parity1, 2);
        QCOMPARE(t.display().width(), 320);
        QCOMPARE(run(t, E + "EDC"), ACK);
        // Deleting the saved configuration shows at the next reset, which falls back to the
        // factory settings.
        run(t, E + "R");
        QCOMPARE(t.settings().baud1, 19200);
    }

    void autostartMacroRunsAtReset()
    {
        Terminal t;
        QCOMPARE(run(t, E + "EWM0," + E + "GP5,5;" + E + "GL20,5;\x03"), ACK);
        // Storing must not draw: the ESC commands inside the macro are kept as text until \x03.
        QCOMPARE(t.display().blackCount(), 0);
        run(t, E + "R");
        // The line runs from x = 5 to x = 20 with both ends included: 20 - 5 + 1 = 16 pixels.
        QCOMPARE(t.display().blackCount(), 16);
        // ECM plays a stored macro as input.
        run(t, E + "GC" + E + "ECM0;");
        QCOMPARE(t.display().blackCount(), 16);
        // The fixed-text macro of the page "Sonstiges" switches the mode on at start-up.
        run(t, E + "EWM0," + E + "!A1;\x03" + E + "R");
        QVERIFY(t.fixedText());
        QCOMPARE(run(t, E + "EDM0;"), ACK);
        // With macro 0 gone, the reset also has to leave fixed-text mode, which was on until now.
        run(t, E + "R");
        QVERIFY(!t.fixedText());
    }

    void macroThatPlaysItselfStops()
    {
        Terminal t;
        // The x comes before the call, so each pass draws something before macro 9 plays itself
        // again.
        run(t, E + "EWM9,x" + E + "ECM9;\x03" + E + "ECM9;");
        QVERIFY(t.display().blackCount() > 0); // it ran, and it ended
    }

    void secondInterface()
    {
        TerminalConfig c;
        c.com2Input = "scanner 42\r";
        Terminal t(c);
        // Text after 2O goes to the second interface, line end included, until the next ESC; GC is
        // there to end it.
        run(t, E + "2OABC\r\n" + E + "GC");
        QCOMPARE(t.com2Output(), QByteArray("ABC\r\n"));
        t.receiveCom2("early");
        QCOMPARE(t.takeOutput(), QByteArray()); // receiving off: kept in the buffer
        // What waited in the buffer comes first, then the configured com2Input, which is delivered
        // when receiving is switched on.
        QCOMPARE(run(t, E + "2I1;"), QByteArray("earlyscanner 42\r"));
        t.receiveCom2("more");
        QCOMPARE(t.takeOutput(), QByteArray("more"));
        run(t, E + "2I0;");
        t.receiveCom2("x");
        // The x arrived while receiving was off and is thrown away; com2Input is delivered again
        // because receiving is switched on anew.
        QCOMPARE(run(t, E + "2I2;"), QByteArray("scanner 42\r")); // "2": buffer cleared first
    }
};

QTEST_APPLESS_MAIN(tst_stores)
#include "tst_stores.moc"
