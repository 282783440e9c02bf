// The command line of varnu-cli: what each form asks for, and what is refused before anything
// is opened.
#include <QTest>

#include "cli/arguments.h"
#include "cli/sequence.h"

using namespace Cli;

// QTest::addColumn and QFETCH carry the expected action in a QVariant, so Action has to be known
// to the metatype system. The macro specialises a template, which is why it stands at global scope
// with the qualified name.
Q_DECLARE_METATYPE(Cli::Action)

class tst_Arguments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Columns from "action" on mirror the fields of the parsed request. In these rows comNumber 0
    // together with an empty device means that no port was named.
    void accepted_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("operand");
        QTest::addColumn<int>("comNumber");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("bus");
        QTest::addColumn<bool>("checksum");

        // "makro" stands here without a macro name, yet the result has to be a Help request and
        // not an error.
        QTest::newRow("help wins") << QStringList{"makro", "--help"} << Action::Help << "" << 0 << "" << false << false;
        // The list's name is not handed on as operand, which stays empty, and its capital letter
        // must not prevent recognition.
        QTest::newRow("list") << QStringList{"liste", "Terminals"} << Action::List << "" << 0 << "" << false << false;
        // One argument containing a space, as a quoted name arrives from the shell, has to stay
        // one operand.
        QTest::newRow("macro, profile port")
            << QStringList{"makro", "Hallo Welt"} << Action::SendMakro << "Hallo Welt" << 0 << "" << false << false;
        QTest::newRow("Com text") << QStringList{"makro", "m", "--port", "Com 3"} << Action::SendMakro << "m" << 3 << ""
                                  << false << false;
        // Covers two things at once: the value joined by "=" and an option standing before the
        // command.
        QTest::newRow("number with =") << QStringList{"--port=6", "makro", "m"} << Action::SendMakro << "m" << 6 << ""
                                       << false << false;
        QTest::newRow("keyboard table") << QStringList{"tastaturtabelle", "Tasten A", "--port", "2"}
                                        << Action::SendTastaturtabelle << "Tasten A" << 2 << "" << false << false;
        // --bus takes no value, so the word after it has to be read as the command.
        QTest::newRow("keyboard table to bus") << QStringList{"--bus", "tastaturtabelle", "AT"}
                                               << Action::SendTastaturtabelle << "AT" << 0 << "" << true << false;
        // A path fills device and leaves comNumber at 0; a number does the opposite.
        QTest::newRow("device path") << QStringList{"zeichnung", "a.wmf", "--port", "/dev/ttyUSB1"}
                                     << Action::SendDrawing << "a.wmf" << 0 << "/dev/ttyUSB1" << false << false;
        QTest::newRow("bus") << QStringList{"befehlstext", "a.txt", "--bus"} << Action::SendText << "a.txt" << 0 << ""
                             << true << false;
        // The checksum is accepted for a command text without --bus. The refused rows cover its
        // combination with macros, tables and the bus.
        QTest::newRow("checksum, one terminal") << QStringList{"befehlstext", "a.txt", "--pruefsumme"}
                                                << Action::SendText << "a.txt" << 0 << "" << false << true;
    }
    void accepted()
    {
        QFETCH(QStringList, args);
        QFETCH(Cli::Action, action);
        const ParseResult r = parseArguments(args);
        // Has to come before the comparisons: QVERIFY2 leaves the function on failure, so an empty
        // request is not dereferenced below, and the parser's own message is printed.
        QVERIFY2(r.request, qPrintable(r.error));
        QCOMPARE(r.request->action, action);
        // QTEST compares with the named column of the current row, so the expected value needs no
        // QFETCH.
        QTEST(r.request->operand, "operand");
        QTEST(r.request->port.comNumber, "comNumber");
        QTEST(r.request->port.device, "device");
        QTEST(r.request->bus, "bus");
        QTEST(r.request->checksum, "checksum");
    }

    // The "error" column holds a fragment of the message, enough to tell which rule refused the
    // arguments while the rest of the wording stays free.
    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList{} << "Kein Befehl angegeben";
        QTest::newRow("unknown command") << QStringList{"senden", "x"} << "Unbekannter Befehl";
        QTest::newRow("unknown option") << QStringList{"makro", "x", "--schnell"} << "Unbekannte Option";
        QTest::newRow("unknown list") << QStringList{"liste", "bilder"} << "liste erwartet";
        // The port value itself is valid; it is the combination with a command that sends nothing
        // that has to be refused.
        QTest::newRow("list with port") << QStringList{"liste", "makros", "--port", "1"} << "liste sendet nichts";
        // Upper limit of the Com numbers: 6 is accepted above, 7 is not.
        QTest::newRow("Com 7") << QStringList{"makro", "x", "--port", "Com 7"} << "Unbekannte Schnittstelle";
        // Lower limit. Letting 0 through would make it look like a request without a port.
        QTest::newRow("Com 0") << QStringList{"makro", "x", "--port", "0"} << "Unbekannte Schnittstelle";
        // Without the leading "/dev/" the name is neither a number nor a device path.
        QTest::newRow("relative device") << QStringList{"makro", "x", "--port", "ttyUSB0"}
                                         << "Unbekannte Schnittstelle";
        // --port is the last argument, so there is nothing left to take as its value.
        QTest::newRow("port without value") << QStringList{"makro", "x", "--port"} << "Zu --port fehlt";
        QTest::newRow("two names") << QStringList{"makro", "a", "b"} << "genau einen Makronamen";
        QTest::newRow("no file") << QStringList{"zeichnung"} << "genau eine Datei";
        QTest::newRow("no table name") << QStringList{"tastaturtabelle"} << "genau einen Tabellennamen";
        QTest::newRow("two table names") << QStringList{"tastaturtabelle", "a", "b"} << "genau einen Tabellennamen";
        QTest::newRow("table checksum") << QStringList{"tastaturtabelle", "a", "--pruefsumme"} << "ACK";
        QTest::newRow("macro checksum") << QStringList{"makro", "a", "--pruefsumme"} << "ACK";
        // Both options are accepted separately; together they contradict each other, because the
        // checksum is meant for a single terminal.
        QTest::newRow("bus and checksum")
            << QStringList{"zeichnung", "a.wmf", "--bus", "--pruefsumme"} << "einzelnes Terminal";
    }
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        const ParseResult r = parseArguments(args);
        // A refusal is an empty request; the text is checked after that.
        QVERIFY(!r.request);
        QVERIFY2(r.error.contains(error), qPrintable(r.error));
    }

    // A saved command text goes back to the stored notation without its line end.
    void commandText_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("sequence");
        // The escape byte 0x1B becomes the five characters "<ESC>", and the final CR LF is
        // dropped. In the literal, \x1b ends before G because G is no hex digit; a following 0-9
        // or A-F would be taken into the escape.
        QTest::newRow("CR LF") << QByteArray("\x1bGP1,2;\x1bGR3,4;\r\n") << QByteArray("<ESC>GP1,2;<ESC>GR3,4;");
        QTest::newRow("LF only") << QByteArray("\x1bGC\n") << QByteArray("<ESC>GC");
        // With no line end to remove, the last character of the command has to survive.
        QTest::newRow("no line end") << QByteArray("\x1bGC") << QByteArray("<ESC>GC");
        // Just the final CR LF goes: "a\r\nb\r\n" keeps its first line end and becomes "a\r\nb".
        QTest::newRow("inner line end kept") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb");
    }
    void commandText()
    {
        QFETCH(QByteArray, file);
        QTEST(commandTextFromFile(file), "sequence");
    }
};

// The parser needs no widgets, so the test runs with a QCoreApplication and no display.
QTEST_GUILESS_MAIN(tst_Arguments)
#include "tst_arguments.moc"
