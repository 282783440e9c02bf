// varnu-cli as a script runs it: the real program against zebu-sim on a pty, with its own data
// directory, judged by its exit code, its messages and what the terminal received.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "cli/exitcode.h"
#include "graphics/drawingcommands.h"
#include "graphics/drawingfile.h"
#include "link/main.h"
#include "platform/database.h"
#include "sim/zebusim.h"

using Cli::ExitCode;

namespace {

// Tables as the keyboard pages save them: rows 2 and 3 of a matrix, and a→x, c→d on the AT keyboard.
const QByteArray kMatrixTable =
    "<ESC>EWK4,90" + QByteArray(",41").repeated(8) + ",FF,42" + QByteArray(",FF").repeated(6) + ";";
// The leading 4 is the table number and is not stored; the other 17 hex values come back as one
// byte each. The literal is split after \xff because B is a hex digit and would be drawn into the
// escape.
const QByteArray kMatrixStored = "\x90" + QByteArray(8, 'A')
    + "\xff"
      "B"
    + QByteArray(6, '\xff');
// The first value is again the number, here 2, and the four after it are what the terminal should
// hold.
const QByteArray kATTable = "<ESC>EWK2,61,78,62,64;";

// The default of -1 lies outside the range a Unix process can return, so a run that had to be
// killed matches no expected code.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Takes two opposite corners, not a corner with width and height.
graphics::DrawObject rectangle(int x1, int y1, int x2, int y2)
{
    graphics::DrawObject o;
    o.kind = graphics::ObjKindCode::Rectangle;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    return o;
}

} // namespace

// init and cleanup run around every test and every data row, so each starts with a new directory,
// a new database and no virtual terminal. A test calls startSim itself, and must do so before
// port().
class tst_CliSim : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> home;
    // Lives in the test process, so it can answer only while this process's event loop runs.
    std::unique_ptr<zebu::ZebuSim> sim;

    // Runs varnu-cli with the test's data directory; the event loop runs meanwhile, so the
    // virtual terminal answers.
    CliRun run(const QStringList& args, const QByteArray& loggingRules = {}, const QString& dataDir = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VARNU_HOME", dataDir.isEmpty() ? home->path() : dataDir);
        // Rules set in the developer's shell would bring log lines onto stderr and break the
        // checks that it is empty.
        env.remove("QT_LOGGING_RULES");
        env.insert("XDG_RUNTIME_DIR", home->path()); // as in a desktop session: no notice about it
        if (!loggingRules.isEmpty())
            env.insert("QT_LOGGING_RULES", QString::fromLatin1(loggingRules));
        p.setProcessEnvironment(env);
        // Created before the start, so that the end of even a very short run is not missed.
        QSignalSpy finished(&p, &QProcess::finished);
        p.start(QStringLiteral(VARNU_RUNTIME_DIR "/varnu-cli"), args);
        // The spy's wait runs an event loop. QProcess::waitForFinished would block instead, the
        // virtual terminal would stay silent and the program would run into its timeouts. A run
        // longer than 60 s is killed.
        if (!finished.wait(60000)) {
            p.kill();
            // Here blocking does no harm: the process is already killed and has to be gone before
            // its QProcess object is destroyed.
            p.waitForFinished();
            return {};
        }
        // Decoded as UTF-8 because the expected messages contain umlauts.
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Replaces an earlier simulator, if there is one. Anything that must hold from the beginning,
    // such as the number of terminals, goes in through the configuration, while faults are set
    // afterwards.
    void startSim(const zebu::SimConfig& config = {})
    {
        sim = std::make_unique<zebu::ZebuSim>(config);
        QVERIFY2(sim->isOpen(), qPrintable(sim->errorString()));
    }
    // Needs a running simulator, and the path belongs to that one instance, so it is asked for
    // anew on each call.
    QStringList port() const { return {"--port", sim->linkPath()}; }

    // Values are bound by position, so their order must follow the question marks. Writes go
    // through the test's own connection into the database file that varnu-cli then opens.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(Database::connection());
        QVERIFY(q.prepare(sql));
        for (const QVariant& v : values)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastQuery()));
    }
    // A number of -1 stands for an entry without a number in the display, which the program has to
    // refuse to send.
    void addMakro(const QString& name, const QString& typ, int nr, const QString& text)
    {
        exec("insert into Makro (Bezeichnung, Typ, Nr_im_Display, Wert) values (?, ?, ?, ?)", {name, typ, nr, text});
    }
    // Tables live in the same database table as the macros and are told apart by Typ, which is why
    // the commands makro and tastaturtabelle can each meet an entry of the other kind.
    void addTable(const QString& name, const QString& typ, int nr, int ausgang, const QByteArray& wert)
    {
        exec("insert into Makro (Bezeichnung, Typ, Nr_im_Display, ausgang, eingang, Wert) values (?, ?, ?, ?, 255, ?)",
             {name, typ, nr, ausgang, QString::fromLatin1(wert)});
    }
    // The two flags are stored as 1 and 0; the list command shows them as "ja" and "nein" in the
    // same order.
    void addTerminal(int address, const QString& name, bool aktiv, bool checksum)
    {
        exec("insert into ZEBU (Adresse, Bezeichnung, aktiv, Checksum) values (?, ?, ?, ?)",
             {address, name, aktiv ? 1 : 0, checksum ? 1 : 0});
    }
    // Writes a frame from (10,10) to (100,50) for a display of 240 by 64. An empty path reports a
    // failed save, since the error text itself is dropped.
    QString writeDrawing()
    {
        const QString path = home->filePath("rahmen.wmf");
        const QString error = graphics::SaveDrawingFile(path, {rectangle(10, 10, 100, 50)}, 240, 64);
        return error.isEmpty() ? path : QString();
    }

private Q_SLOTS:
    void init()
    {
        // The directory must exist first, because both the database and the environment of the
        // started program point into it.
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        // The name has to be the one varnu-cli looks for in its data directory, otherwise the
        // program would not see the entries added below.
        Database::open(home->filePath("varnu.db"));
        addMakro("Hallo", "Makro", 5, "AB<ESC>C");
        addMakro("ohne Nummer", "Makro", -1, "x");
        // Valid in kind but without a number: it shows up in the list of tables and is refused
        // when sent.
        addMakro("Tasten", "MatrixTab", -1, "1,2,3");
        addTable("Tasten A", "MatrixTab", 4, 0x30, kMatrixTable);
        addTable("AT x", "ATTab", 2, 0, kATTable);
        // The value zz is no hex number, which lets the failures test show that a table is checked
        // before the port is used.
        addTable("AT kaputt", "ATTab", 3, 0, "<ESC>EWK3,61,zz;");
    }
    void cleanup()
    {
        // The database is closed before its directory is deleted, and the simulator goes before
        // the directory too.
        Database::close();
        sim.reset();
        home.reset();
    }

    void helpAndUsage()
    {
        const CliRun help = run({"--help"});
        // Help that was asked for goes to stdout with success, while a wrong command leaves stdout
        // empty and complains on stderr, so a script can tell the two apart.
        QCOMPARE(help.exitCode, Cli::code(ExitCode::Ok));
        QVERIFY(help.out.contains(QString::fromUtf8("Rückgabewerte")));
        const CliRun wrong = run({"senden", "x"});
        QCOMPARE(wrong.exitCode, Cli::code(ExitCode::Usage));
        QVERIFY(wrong.out.isEmpty());
        QVERIFY2(wrong.err.contains("Unbekannter Befehl"), qPrintable(wrong.err));
    }

    void lists_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("absent");
        // The forbidden word is searched in the whole output, so "Tasten" also rules out "Tasten
        // A".
        QTest::newRow("makros") << "makros"
                                << "Hallo\t5\tMakro"
                                << "Tasten";
        QTest::newRow("tastaturtabellen") << "tastaturtabellen"
                                          << "Tasten\tMatrixTab"
                                          << "Hallo";
        // No test adds a profile; this line relies on the one that a new database already
        // contains.
        QTest::newRow("profile") << "profile"
                                 << "1\tCom 1\t19200\tNone\t8\t1\tXOn / XOff"
                                 << "Hallo";
        // The last two fields follow from the terminal added in lists(): active gives "ja", no
        // checksum gives "nein".
        QTest::newRow("terminals") << "terminals"
                                   << "7\tKasse\tja\tnein"
                                   << "Hallo";
    }
    void lists()
    {
        QFETCH(QString, what);
        addTerminal(7, "Kasse", true, false);
        const CliRun r = run({"liste", what});
        QCOMPARE(r.exitCode, Cli::code(ExitCode::Ok));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QFETCH(QString, line);
        // A whole line has to match, tabs included, because scripts split the output at them.
        QVERIFY2(lines.contains(line), qPrintable(r.out));
        QFETCH(QString, absent);
        QVERIFY(!r.out.contains(absent));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err)); // quiet: no log lines of the categories
    }

    // Debug and info lines appear only on request, as Qt users ask for them.
    void loggingOnRequest()
    {
        // The counter-check: without rules the same command writes nothing to stderr, so the line
        // found below comes from the rule.
        QVERIFY(run({"liste", "makros"}).err.isEmpty());
        const CliRun r = run({"liste", "makros"}, "varnu.db.info=true");
        QCOMPARE(r.exitCode, Cli::code(ExitCode::Ok));
        QVERIFY2(r.err.contains("opened"), qPrintable(r.err));
    }

    // A data directory that cannot be made: the database code, and nothing sent.
    void unusableDataDirectory()
    {
        // The simulator runs although nothing should reach it; without it there would be no record
        // to prove that nothing was sent.
        startSim();
        // /dev/null is a device and not a directory, so nothing can be created below it, not even
        // by root.
        const CliRun r = run(QStringList{"makro", "Hallo"} + port(), {}, "/dev/null/varnu");
        QCOMPARE(r.exitCode, Cli::code(ExitCode::Database));
        QVERIFY2(r.err.contains("Datenbank nicht lesbar"), qPrintable(r.err));
        QCOMPARE(sim->received(), QByteArray());
    }

    void macroToTerminal()
    {
        startSim();
        // Written in lower case on purpose: the name is found regardless of case.
        const CliRun r = run(QStringList{"makro", "hallo"} + port());
        QVERIFY2(r.exitCode == Cli::code(ExitCode::Ok), qPrintable(r.err));
        // The marker has become the real escape byte and the stored entry ends in \x03. The
        // literal is split because C is a hex digit and would otherwise belong to the escape.
        QCOMPARE(sim->terminal().eeprom().entry(zebu::Macro, 5),
                 QByteArray("AB\x1b"
                            "C\x03"));
        QVERIFY(r.err.contains("als Nummer 5 gespeichert"));
    }

    // Refused before the port opens, or by the port or the terminal: a clear message and its code.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        // False for rows that bring their own --port; the simulator's port is then not appended.
        QTest::addColumn<bool>("withPort");
        QTest::addColumn<bool>("nak");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown macro") << QStringList{"makro", "Unbekannt"} << true << false
                                       << Cli::code(ExitCode::Input) << "Kein Makro mit der Bezeichnung \"Unbekannt\"";
        QTest::newRow("macro without number")
            << QStringList{"makro", "ohne Nummer"} << true << false << Cli::code(ExitCode::Input)
            << QString::fromUtf8("Keine gültige Makro-Nummer");
        // An entry of the wrong kind is named as such instead of being reported as unknown, here
        // and in the row "macro as table".
        QTest::newRow("keyboard table") << QStringList{"makro", "Tasten"} << true << false << Cli::code(ExitCode::Input)
                                        << "ist eine Tastaturtabelle";
        QTest::newRow("unknown table") << QStringList{"tastaturtabelle", "Unbekannt"} << true << false
                                       << Cli::code(ExitCode::Input)
                                       << "Keine Tastaturtabelle mit der Bezeichnung \"Unbekannt\"";
        QTest::newRow("macro as table") << QStringList{"tastaturtabelle", "Hallo"} << true << false
                                        << Cli::code(ExitCode::Input) << "\"Hallo\" ist ein Makro";
        QTest::newRow("table without number")
            << QStringList{"tastaturtabelle", "Tasten"} << true << false << Cli::code(ExitCode::Input)
            << QString::fromUtf8("Keine gültige Tabellennummer bei \"Tasten\"");
        QTest::newRow("broken table") << QStringList{"tastaturtabelle", "AT kaputt"} << true << false
                                      << Cli::code(ExitCode::Input) << "kein Hexadezimalwert: 'zz'";
        // Uses a table that is in order, so the run gets past the checks of the input and fails at
        // the port.
        QTest::newRow("table, port does not open")
            << QStringList{"tastaturtabelle", "AT x", "--port", "/dev/varnu-gibt-es-nicht"} << false << false
            << Cli::code(ExitCode::Port) << "Schnittstelle nicht vorhanden";
        QTest::newRow("missing drawing") << QStringList{"zeichnung", "/nicht/da.wmf"} << true << false
                                         << Cli::code(ExitCode::Input) << "Die Datei /nicht/da.wmf gibt es nicht";
        QTest::newRow("missing command text") << QStringList{"befehlstext", "/nicht/da.txt"} << true << false
                                              << Cli::code(ExitCode::Input) << "gibt es nicht";
        QTest::newRow("port does not open")
            << QStringList{"makro", "Hallo", "--port", "/dev/varnu-gibt-es-nicht"} << false << false
            << Cli::code(ExitCode::Port) << "Schnittstelle nicht vorhanden";
        // The one row in which bytes do go out: the terminal has to receive the command before it
        // can refuse it.
        QTest::newRow("terminal NAKs") << QStringList{"makro", "Hallo"} << true << true << Cli::code(ExitCode::Terminal)
                                       << "Fehler beim EEPROM";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, withPort);
        QFETCH(bool, nak);
        startSim();
        if (nak)
            sim->setFault(zebu::Fault::Nak, 100);
        const CliRun r = run(withPort ? args + port() : args);
        QTEST(r.exitCode, "exitCode");
        QFETCH(QString, message);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // 5 and 2 are the numbers of "Hallo" and "AT x", the entries that pass the input checks in
        // the rows above and could have been stored.
        QVERIFY(!sim->terminal().eeprom().contains(zebu::Macro, 5));
        QVERIFY(!sim->terminal().eeprom().contains(zebu::KeyTable, 2));
        if (!nak) // refused before anything went on the line
            QCOMPARE(sim->received(), QByteArray());
    }

    // A stored table is written as its page writes it, acknowledged, and then activated; a refused
    // one is not activated.
    void tableToTerminal_data()
    {
        QTest::addColumn<QString>("name");
        // Chooses the expected activation command and which of the terminal's two active tables is
        // looked at.
        QTest::addColumn<bool>("matrix");
        QTest::addColumn<bool>("nak");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("stored"); // the terminal's table afterwards; empty for none
        // The same four values as in kATTable after its number.
        const QByteArray at("\x61\x78\x62\x64");
        // Lower case again, while the message shows the name as it is stored.
        QTest::newRow("matrix") << "tasten a" << true << false << Cli::code(ExitCode::Ok)
                                << "Terminal: Matrixtabelle \"Tasten A\" als Nummer 4 gespeichert und aktiviert" << 4
                                << kMatrixStored;
        QTest::newRow("AT") << "AT x" << false << false << Cli::code(ExitCode::Ok)
                            << "Terminal: AT-Tabelle \"AT x\" als Nummer 2 gespeichert und aktiviert" << 2 << at;
        QTest::newRow("matrix, NAK") << "Tasten A" << true << true << Cli::code(ExitCode::Terminal)
                                     << "Terminal: Fehler beim EEPROM - Matrixtabelle \"Tasten A\" nicht gespeichert"
                                     << 4 << QByteArray();
        QTest::newRow("AT, NAK") << "AT x" << false << true << Cli::code(ExitCode::Terminal)
                                 << "Fehler beim EEPROM - AT-Tabelle \"AT x\" nicht gespeichert und nicht aktiviert"
                                 << 2 << QByteArray();
    }
    void tableToTerminal()
    {
        QFETCH(QString, name);
        QFETCH(bool, matrix);
        QFETCH(bool, nak);
        QFETCH(int, number);
        QFETCH(QByteArray, stored);
        startSim();
        if (nak)
            sim->setFault(zebu::Fault::Nak, 100);
        const CliRun r = run(QStringList{"tastaturtabelle", name} + port());
        QTEST(r.exitCode, "exitCode");
        QFETCH(QString, message);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // EMK activates a matrix table and EAK an AT table, followed by the number: "AT x" gives
        // ESC, then EAK2;. The literals are split because E is a hex digit and would be drawn into
        // the escape.
        const QByteArray activation = (matrix ? "\x1b"
                                                "EMK"
                                              : "\x1b"
                                                "EAK")
            + QByteArray::number(number) + ';';
        zebu::Terminal& t = sim->terminal();
        if (nak) {
            // A refused table must not be switched on, as its number would then point to an entry
            // that was not stored. -1 means that no table is active.
            QVERIFY(!sim->received().contains(activation));
            QCOMPARE(matrix ? t.activeMatrixTable() : t.activeAtTable(), -1);
            QVERIFY(!t.eeprom().contains(zebu::KeyTable, number));
            return;
        }
        // The table command, acknowledged, and right after it the activation.
        const QByteArray table = Main::ExpandEsc(matrix ? kMatrixTable : kATTable);
        // Needs retries: the program may have ended while its last bytes are still waiting in the
        // pty, and the simulator reads them only when the event loop runs. endsWith also proves
        // that nothing comes between table and activation or after them.
        QTRY_VERIFY(sim->received().endsWith(table + activation));
        QTRY_COMPARE(matrix ? t.activeMatrixTable() : t.activeAtTable(), number);
        // No retry here, because the table had been acknowledged before the activation was sent.
        QCOMPARE(t.eeprom().entry(zebu::KeyTable, number), stored);
    }

    void tableToBus()
    {
        // Terminals count from 0 in the simulator and have addresses from 1, so terminal(0) is
        // "Eins" and terminal(1) is "Zwei".
        startSim(zebu::SimConfig::bus(2));
        addTerminal(1, "Eins", true, false);
        addTerminal(2, "Zwei", true, false);
        const CliRun r = run(QStringList{"tastaturtabelle", "AT x", "--bus"} + port());
        QVERIFY2(r.exitCode == Cli::code(ExitCode::Ok), qPrintable(r.err));
        for (int i = 0; i < 2; ++i) {
            // Both must have activated the table, not merely stored it.
            QTRY_COMPARE(sim->terminal(i).activeAtTable(), 2);
            QVERIFY(sim->terminal(i).eeprom().contains(zebu::KeyTable, 2));
        }
        QVERIFY(r.err.contains("Terminal 2 (Zwei): AT-Tabelle"));
        // At the end address 254 is selected, which leaves none of the terminals selected on the
        // bus.
        QTRY_VERIFY(sim->received().endsWith("\x1b!A254;"));
    }

    // The drawing reaches the display as the editor sends it; asked, the checksum proves it.
    void drawingToTerminal_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<bool>("wrongChecksum");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Without the option the run still succeeds, but the message says openly that nothing was
        // verified.
        QTest::newRow("unchecked") << QStringList{} << false << Cli::code(ExitCode::Ok) << "ohne Prüfsumme";
        QTest::newRow("checksum") << QStringList{"--pruefsumme"} << false << Cli::code(ExitCode::Ok)
                                  << "Prüfsumme stimmt";
        QTest::newRow("wrong checksum") << QStringList{"--pruefsumme"} << true << Cli::code(ExitCode::Terminal)
                                        << "Prüfsumme falsch";
    }
    void drawingToTerminal()
    {
        QFETCH(QStringList, extra);
        QFETCH(bool, wrongChecksum);
        startSim();
        if (wrongChecksum)
            sim->setFault(zebu::Fault::WrongChecksum);
        const QString file = writeDrawing();
        QVERIFY(!file.isEmpty());
        const CliRun r = run(QStringList{"zeichnung", file} + port() + extra);
        QTEST(r.exitCode, "exitCode");
        QFETCH(QString, message);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Everything written before the program ended has arrived: nothing is left in a buffer.
        QTRY_VERIFY(sim->received().contains("\x1bGC\x1b"));
        // Drawing coordinates count from the bottom and pixel rows from the top: y = 10 on 64 rows
        // is row 63 - 10 = 53, the lower edge of the frame. Its upper edge is row 63 - 50 = 13, so
        // row 30 lies inside. Comparing the two pixels avoids fixing which value means dark.
        QTRY_VERIFY(sim->display().pixel(10, 53) != sim->display().pixel(50, 30)); // the frame, not the inside
    }

    // A saved command text goes out exactly as the editor would send its drawing.
    void commandTextToTerminal()
    {
        startSim();
        const QString txt = home->filePath("rahmen.txt");
        // An empty text means that the file was saved.
        QCOMPARE(graphics::SaveasText("<ESC>GP10,10;<ESC>GR100,50;", txt), QString());
        const CliRun r = run(QStringList{"befehlstext", txt} + port());
        QVERIFY2(r.exitCode == Cli::code(ExitCode::Ok), qPrintable(r.err));
        // Compared as a whole, so an extra byte would be noticed. The clear command in front is
        // added by the program and is not in the saved text.
        QTRY_COMPARE(sim->received(), QByteArray("\x1bGC\x1bGP10,10;\x1bGR100,50;"));
    }

    // To the active bus terminals: each verified by its checksum; a wrong one is named and fails.
    void busTransmission_data()
    {
        // An index into the simulator, not an address: 2 is the terminal with address 3.
        QTest::addColumn<int>("faultyTerminal"); // -1 none
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("all right") << -1 << Cli::code(ExitCode::Ok)
                                   << QStringList{QString::fromUtf8("Terminal 1 (Eins): übertragen, Prüfsumme stimmt"),
                                                  QString::fromUtf8("Terminal 3 (Drei): übertragen, Prüfsumme stimmt")};
        // One wrong terminal decides the exit code, but the good one is still reported as good, so
        // a script's log shows where to repeat.
        QTest::newRow("terminal 3 wrong")
            << 2 << Cli::code(ExitCode::Terminal)
            << QStringList{QString::fromUtf8("Terminal 1 (Eins): übertragen, Prüfsumme stimmt"),
                           QString::fromUtf8("Terminal 3 (Drei): Prüfsumme falsch"),
                           QString::fromUtf8("1 Terminals mit falscher Prüfsumme")};
    }
    void busTransmission()
    {
        QFETCH(int, faultyTerminal);
        startSim(zebu::SimConfig::bus(3));
        // The addresses are those of the simulated bus, and checksum is true so that the program
        // queries the terminals.
        addTerminal(1, "Eins", true, true);
        addTerminal(2, "Zwei", false, true); // not active: left out
        addTerminal(3, "Drei", true, true);
        if (faultyTerminal >= 0)
            sim->setFault(zebu::Fault::WrongChecksum, 1, faultyTerminal);
        const QString file = writeDrawing();
        const CliRun r = run(QStringList{"zeichnung", file, "--bus"} + port());
        QTEST(r.exitCode, "exitCode");
        QFETCH(QStringList, messages);
        for (const QString& m : messages)
            QVERIFY2(r.err.contains(m), qPrintable(r.err));
        // A terminal that is not active is left out of the messages as well as of the
        // transmission.
        QVERIFY(!r.err.contains("Zwei"));
        QTRY_VERIFY(sim->display(0).pixel(10, 53) != sim->display(0).pixel(50, 30));
        // Equal pixels at the edge and the inside mean that there is no frame.
        QVERIFY(sim->display(1).pixel(10, 53) == sim->display(1).pixel(50, 30)); // blank: not sent
    }

    void macroToBus()
    {
        startSim(zebu::SimConfig::bus(2));
        addTerminal(1, "Eins", true, false);
        addTerminal(2, "Zwei", true, false);
        const CliRun r = run(QStringList{"makro", "Hallo", "--bus"} + port());
        QVERIFY2(r.exitCode == Cli::code(ExitCode::Ok), qPrintable(r.err));
        // Checked without retries, since the program waits for the terminal's answer to the macro
        // and has ended with success. The closing select command gets no answer, hence the retry
        // below.
        QVERIFY(sim->terminal(0).eeprom().contains(zebu::Macro, 5));
        QVERIFY(sim->terminal(1).eeprom().contains(zebu::Macro, 5));
        QTRY_VERIFY(sim->received().endsWith("\x1b!A254;"));
    }

    void emptyRegistry()
    {
        startSim();
        // The file does not exist yet and no terminal is registered, so two errors compete. The
        // message of the second run shows that the registry is looked at once the file can be
        // read.
        const CliRun r = run(QStringList{"befehlstext", "--bus", home->filePath("x.txt")} + port());
        QCOMPARE(r.exitCode, Cli::code(ExitCode::Input)); // the missing file first
        QFile f(home->filePath("x.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\x1bGC\r\n");
        // Writes the buffered text to disk before the program opens the file.
        f.close();
        const CliRun empty = run(QStringList{"befehlstext", "--bus", f.fileName()} + port());
        QCOMPARE(empty.exitCode, Cli::code(ExitCode::Input));
        // Both runs end with the same exit code, so the message is what tells the empty registry
        // from the missing file.
        QVERIFY2(empty.err.contains("Keine Busterminals registriert"), qPrintable(empty.err));
        // Covers both runs, as the simulator has been recording since the start of the test.
        QCOMPARE(sim->received(), QByteArray());
    }
};

// An application object without a window system is enough, and it supplies the event loop needed
// by the process signals and the simulator.
QTEST_GUILESS_MAIN(tst_CliSim)
#include "tst_clisim.moc"
