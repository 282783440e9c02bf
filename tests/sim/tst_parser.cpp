// Framing of the ESC command language: which commands, parameters and streams a byte
// sequence yields, and that nothing stops the parser.
#include "sim/commandparser.h"

#include <QTest>

using namespace zebu;

namespace {

// Byte sequences go into a CommandParser, and its callbacks are turned into tagged strings.
// Commands, plain bytes, stream bytes, stream ends and unknown mnemonics land in one list in order
// of arrival, so a single comparison checks content and sequence together. Further tests cover the
// parameter limit, raw mode and the mnemonic table.
class Recorder : public ParserSink {
public:
    QByteArrayList events;
    void onCommand(const QByteArray& mn, const QByteArray& params) override { events << "C:" + mn + "|" + params; }
    void onPlain(quint8 c) override { events << "P:" + QByteArray(1, char(c)); }
    void onStreamByte(Stream s, quint8 c) override
    {
        const QByteArray tag = s == Stream::HexData ? "H:" : "S:";
        // Hex data is recorded as a number without leading zeros, so a zero byte reads "H:0"; text
        // is recorded as the character itself.
        events << tag + (s == Stream::HexData ? QByteArray::number(c, 16) : QByteArray(1, char(c)));
    }
    void onStreamEnd(Stream, bool complete) override { events << (complete ? "END" : "CUT"); }
    void onUnknown(const QByteArray& mn) override { events << "U:" + mn; }
};

// Keeping ESC apart from the literals matters: in "\x1bE" the letter E would be taken as another
// hex digit of the escape.
const QByteArray E(1, char(27));

} // namespace

class tst_parser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framing_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArrayList>("events");
        // A query is complete with its last letter, so it is reported without waiting for a ";".
        QTest::newRow("query without terminator") << E + "?V" << QByteArrayList{"C:?V|"};
        QTest::newRow("two queries back to back") << E + "E??" + E + "E?F" << QByteArrayList{"C:E??|", "C:E?F|"};
        // Blanks are passed on untouched; only the closing ";" is removed.
        QTest::newRow("parameters with sign blanks") << E + "GP 0, 63;" << QByteArrayList{"C:GP| 0, 63"};
        QTest::newRow("cursor with leading blank")
            << E + "!c 3,8;" + E + "!C 3;" << QByteArrayList{"C:!c| 3,8", "C:!C| 3"};
        QTest::newRow("fixed mnemonic GM0;") << E + "GM0;" << QByteArrayList{"C:GM|0"};
        // The unfinished GP leaves no event at all: a command is reported only once its parameters
        // are complete.
        QTest::newRow("ESC cuts a command short") << E + "GP10" + E + "GC" << QByteArrayList{"C:GC|"};
        // No mnemonic begins with X, so the first byte already settles it. The rest up to ";" is
        // swallowed and does not appear as plain text.
        QTest::newRow("unknown command skipped to ;") << E + "XY12;" + E + "GC" << QByteArrayList{"U:X", "C:GC|"};
        QTest::newRow("plain text outside commands") << QByteArray("ab") << QByteArrayList{"P:a", "P:b"};
        // The number ends at the first comma and the text starts behind it. An ESC is ordinary
        // content here, and only chr 3 closes the stream.
        QTest::newRow("macro text keeps ESC, ends at chr 3")
            << E + "EWM5,A" + E + "C\x03" << QByteArrayList{"C:EWM|5", "S:A", "S:\x1b", "S:C", "END"};
        QTest::newRow("graphics text ends at chr 4")
            << E + "GTHi\x04x" << QByteArrayList{"C:GT|", "S:H", "S:i", "END", "P:x"};
        // The same ESC ends the text and opens the next command, so it must not be consumed as a
        // terminator.
        QTest::newRow("graphics text ends at the next ESC")
            << E + "GT a" + E + "GC" << QByteArrayList{"C:GT|", "S: ", "S:a", "END", "C:GC|"};
        QTest::newRow("second interface text up to ESC")
            << E + "2OAB\r\n" + E + "R" << QByteArrayList{"C:2O|", "S:A", "S:B", "S:\r", "S:\n", "END", "C:R|"};
        // The fourth comma separates header from data. Blanks and line breaks between hex digits
        // are skipped, which leaves the four bytes 80, 0, 0, 0.
        QTest::newRow("bitmap header and hex data")
            << E + "GB5,6,-10,2,80 00\r\n0000;" << QByteArrayList{"C:GB|5,6,-10,2", "H:80", "H:0", "H:0", "H:0", "END"};
        QTest::newRow("EEPROM bitmap header")
            << E + "EWB5,2,1,FFFF;" << QByteArrayList{"C:EWB|5,2,1", "H:ff", "H:ff", "END"};
        // This command takes a fixed "-ESC-" as its parameter, an ESC that does not start a
        // command.
        QTest::newRow("entry read with its end marker")
            << E + "E?B3,7;" + E + "!E-" + E + "-" << QByteArrayList{"C:E?B|3,7", "C:!E|-\x1b-"};
        QTest::newRow("abort sequence ends a parameter list") << E + "GP12;\x03\x04" + E + "GP1"
                + ";\x03\x04" << QByteArrayList{"C:GP|12", "P:\x03", "P:\x04", "C:GP|1", "P:\x03", "P:\x04"};
        // The ";" belongs to the macro text and chr 3 ends it, so chr 4 is left over as a plain
        // byte.
        QTest::newRow("abort sequence ends macro text")
            << E + "EWM1,abc;\x03\x04" << QByteArrayList{"C:EWM|1", "S:a", "S:b", "S:c", "S:;", "END", "P:\x04"};
        // Here it is the other way round: chr 3 counts as text and chr 4 is the end.
        QTest::newRow("abort sequence ends graphics text")
            << E + "GTab;\x03\x04" << QByteArrayList{"C:GT|", "S:a", "S:b", "S:;", "S:\x03", "END"};
        // E alone only begins longer mnemonics. The ESC shows that it stays incomplete, and GC
        // must still be recognised.
        QTest::newRow("stray ESC inside a mnemonic") << E + "E" + E + "GC" << QByteArrayList{"U:E", "C:GC|"};
    }
    void framing()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArrayList, events);
        Recorder r;
        CommandParser p(&r);
        p.feed(input);
        QCOMPARE(r.events, events);
    }

    void overlongParametersAreBounded()
    {
        Recorder r;
        CommandParser p(&r);
        p.feed(E + "GP" + QByteArray(CommandParser::maxParams * 3, '7') + ";" + E + "GC");
        // The overlong command is dropped; the parser is back in step for the next one.
        QCOMPARE(r.events, QByteArrayList{"C:GC|"});
    }

    void rawModeTakesEverything()
    {
        Recorder r;
        CommandParser p(&r);
        p.setRawMode(true);
        p.feed(E + "GC");
        p.setRawMode(false);
        p.feed(E + "GC");
        // In raw mode even ESC arrives as a stream byte, and leaving the mode adds no end event.
        QCOMPARE(r.events, (QByteArrayList{"S:\x1b", "S:G", "S:C", "C:GC|"}));
    }

    void everyMnemonicIsRecognisedAlone()
    {
        // No mnemonic may begin another one, or the longer one could never be reached.
        const QByteArrayList all{"??",  "?V",  "?C",  "?c",  "?P",  "?A",  "!B",  "!S",  "!b",  "!s",  "!R",  "!c",
                                 "!C",  "!P",  "!A",  "!E",  "2I",  "2O",  "R",   "T?P", "T?F", "T?A", "T?M", "T?Z",
                                 "TP",  "TH",  "TF",  "TA",  "TM",  "TZ",  "G?P", "GP",  "GH",  "GC",  "GL",  "GR",
                                 "GfR", "GE",  "GfE", "GB",  "GF",  "GZ",  "GA",  "GT",  "GM",  "PK",  "PE",  "PH",
                                 "PC",  "CGT", "CGD", "CST", "CSD", "C!",  "C?",  "EWC", "EDC", "E??", "E?F", "E?B",
                                 "EE",  "Ee",  "EWM", "ECM", "EDM", "EWK", "EMK", "EAK", "EDK", "EM?", "EA?", "EWB",
                                 "EWP", "S?F", "SE",  "FP",  "MS",  "MC",  "ME",  "MD"};
        for (const QByteArray& m : all) {
            Framing f;
            int h;
            QVERIFY2(CommandParser::lookup(m, &f, &h), m.constData());
            // Tries every proper beginning: for "T?P" these are "T" and "T?". A one-letter
            // mnemonic such as "R" has none, but it bars the others from starting with R.
            for (int n = 1; n < m.size(); ++n)
                QVERIFY2(!CommandParser::lookup(m.left(n), &f, &h), m.constData());
        }
    }
};

QTEST_APPLESS_MAIN(tst_parser)
#include "tst_parser.moc"
