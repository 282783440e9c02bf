/*
 * Runs the settings pages against the simulated terminal without a serial line, through a port
 * held in memory. SimBench joins the two: bytes written by the program are fed to the simulator,
 * and its answers return as port input through the event loop. Each test makes its own bench,
 * calls a handler, and then compares the widgets, the shared variables, the dialogs or the bytes
 * received. Simulator faults provide the refused, missing and failed replies.
 */
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTest>

#include "link/link.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/ui/frminfo.h"
#include "settings/featurethreshold.h"
#include "settings/resolutiontarget.h"
#include "settings/ui/speicherpage.h"
#include "settings/ui/transmitfile.h"
#include "settings/ui/versionframes.h"
#include "sim/zebusim.h"
#include "tests/support/memoryport.h"
#include "tests/support/scopeddialogs.h"

using Dialogs::Answer;

namespace {
// The virtual terminal behind the in-memory port: what the program writes reaches the
// terminal model once it has drained, and what the terminal answers arrives as input.
struct SimBench {
    explicit SimBench(const zebu::TerminalConfig& config = {})
    {
        zebu::SimConfig c;
        c.terminals = {config};
        // No pseudo-terminal is opened; the memory port below takes its place.
        c.openLink = false;
        sim = std::make_unique<zebu::ZebuSim>(c);
        port = new MemoryPort;
        port->setPortOpen(true);
        port->setInputLen(1);
        port->setRThreshold(1);
        port->setSettings("19200,N,8,1");
        port->setResponder([this](const QByteArray& got) {
            // The empty return value means no immediate reply. The terminal's answer comes
            // separately, through bytesSent below.
            sim->feed(got);
            return QByteArray();
        });
        // Queued: an answer arrives after the write that caused it, as on a line.
        QObject::connect(
            sim.get(), &zebu::ZebuSim::bytesSent, port, [p = port](const QByteArray& bytes) { p->feed(bytes); },
            Qt::QueuedConnection);
        // Done last, so the program sees the port only when both directions are connected.
        Link::instance().setCom1(port);
    }
    // Runs before the members are destroyed, so com1 is detached while the simulator still exists.
    ~SimBench() { Link::instance().setCom1(nullptr); }

    std::unique_ptr<zebu::ZebuSim> sim;
    MemoryPort* port = nullptr;
};

// Remembers the last resolution applied. A QSize starts out as invalid, so it cannot equal the
// expected size unless ApplyResolution() was called.
struct Canvas : ResolutionTarget {
    QSize applied;
    void ApplyResolution(int x, int y) override { applied = {x, y}; }
};

// Stores the version threshold that helps to choose between the two clear commands. The value
// stays in the database after the test, so a test that depends on it sets it itself.
void setClearThreshold(double t)
{
    Recordset optionen("Optionen");
    optionen.Edit();
    optionen.setField(ThresholdField(FeatureThreshold::EEPromelegantloeschen), t);
    optionen.Update();
}
} // namespace

// Each test has its own bench, but Variablen, the frmInfo instance and the database are shared by
// the whole run.
class tst_settings_zebusim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Database::open(); }
    void cleanupTestCase() { Database::close(); }
    void init()
    {
        // Both values differ from what the tests expect after a version reply (-1 or 0, and 2.31),
        // so a result left by an earlier test cannot pass for a new one.
        Variablen::iFlashStatus = 2;
        Variablen::dFirmwareVersion = 0;
    }

    void versionAndResolutionAdopted()
    {
        zebu::TerminalConfig config;
        config.resolution = {320, 240};
        config.version = "2.31-F512";
        SimBench bench(config);
        SpeicherPage speicher;
        speicher.show();
        VersionFrames frames;
        frames.setSpeicherPage(&speicher);
        Canvas canvas;
        setResolutionTarget(&canvas);
        frames.cmdAufloesungermitteln_Click();
        // The target is a global pointer to a local object and has to be cleared before canvas
        // goes out of scope.
        setResolutionTarget(nullptr);
        QCOMPARE(frames.lblVersion->text(), QStringLiteral("2.31-F512"));
        // The reply is split: its leading part becomes the number 2.31, and the flash status comes
        // from the rest. A bare "2.31" gives status 0, as the "no flash" row below expects.
        QCOMPARE(Variablen::dFirmwareVersion, 2.31);
        QCOMPARE(Variablen::iFlashStatus, -1);
        QVERIFY(speicher.ctlFlashFrame->isVisible());
        QVERIFY(frames.lblSysInfo->text().contains("WIDTH=320"));
        QCOMPARE(frames.txtDisplayX->text(), QStringLiteral("320"));
        QCOMPARE(frames.txtDisplayY->text(), QStringLiteral("240"));
        QCOMPARE(canvas.applied, QSize(320, 240));
        // The resolution must also have been stored as the default, beyond being shown and
        // applied.
        Recordset def("Default");
        QCOMPARE(def.Field("displayx").toString(), QStringLiteral("320"));
        QCOMPARE(def.Field("displayy").toString(), QStringLiteral("240"));
    }

    void resolutionSetOnTheTerminal()
    {
        SimBench bench;
        VersionFrames frames;
        frames.txtDisplayX->setText("128");
        frames.txtDisplayY->setText("64");
        ScopedDialogs boxes;
        frames.cmdSetRes_Click();
        QVERIFY(boxes.texts().isEmpty()); // the terminal stored its configuration
        // The display may change after the handler has returned, so the width is polled. Once it
        // is right, the height can be compared directly.
        QTRY_COMPARE(bench.sim->terminal().display().width(), 128);
        QCOMPARE(bench.sim->terminal().display().height(), 64);
    }

    void memoryPageAgainstTheTerminal_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("flash");
        // The total shown is one less than the size in bytes: 8192 + 4096 = 12288 gives 12287, and
        // the single 2048-byte chip in the next row gives 2047.
        QTest::newRow("F512, two chips") << QByteArray("2.31-F512") << QStringList{"24C64", "24C32"} << "12287" << -1;
        QTest::newRow("no flash") << QByteArray("2.31") << QStringList{"24C16"} << "2047" << 0;
    }
    void memoryPageAgainstTheTerminal()
    {
        QFETCH(QByteArray, version);
        QFETCH(QStringList, chips);
        QFETCH(QString, total);
        QFETCH(int, flash);
        zebu::TerminalConfig config;
        config.version = version;
        config.eepromChips = chips;
        SimBench bench(config);
        SpeicherPage page;
        page.show();
        page.pageShown();
        QCOMPARE(page.lblEEGesamtSpeicher->text(), total);
        // The page shows at most 65535 free bytes, so the count from the simulator is capped in
        // the same way.
        QCOMPARE(page.lblEEFreeBytes->text().toLongLong(),
                 qMin<qlonglong>(bench.sim->terminal().eeprom().freeBytes(), 65535));
        QCOMPARE(Variablen::iFlashStatus, flash);
        // Any status other than 0 means there is flash memory; with 0 the frame is hidden and its
        // labels are not checked.
        QCOMPARE(page.ctlFlashFrame->isVisible(), flash != 0);
        if (flash) {
            QCOMPARE(page.lblFlashGesamtspeicher->text(), QStringLiteral("327680"));
            QCOMPARE(page.lblFlashFreeBytes->text(), QString::number(bench.sim->terminal().flashFree()));
            QVERIFY(page.cmdClearFlash->isEnabled());
        }
    }

    void clearWithProgressLines()
    {
        SimBench bench; // version 2.31: below the old family, so the variant with progress
        setClearThreshold(90500);
        SpeicherPage page;
        ScopedDialogs boxes;
        boxes.queue(Answer::Yes); // sure
        boxes.queue(Answer::Yes); // save the configuration
        frmInfo& info = frmInfo::instance();
        QList<int> seen;
        const auto c = connect(info.ctlFortschritt, &QProgressBar::valueChanged, this, [&](int v) { seen << v; });
        page.cmdClearEEprom_Click();
        disconnect(c);
        QCOMPARE(boxes.texts(), (QStringList{"Sind Sie sicher ?", "aktuelle Konfiguration gleich speichern ?"}));
        // The literal is split after the escape byte because E and e are hexadecimal digits:
        // written as one, "\x1bEe" would be read as a single, longer escape.
        QVERIFY(bench.sim->received().contains("\x1b"
                                               "Ee"));
        QVERIFY(bench.sim->received().contains("\x1b"
                                               "EWC"));
        // The bar counts blocks of 32 bytes; a capacity of 8192, for example, makes 256 steps.
        const int total = bench.sim->terminal().eeprom().capacity() / 32;
        QCOMPARE(info.maximum(), total);
        QVERIFY(seen.size() >= 3);
        QCOMPARE(seen.last(), total);
        // The bar may only move forward, even though the values come from separate progress lines.
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(page.lblEEFreeBytes->text().toLongLong(),
                 qMin<qlonglong>(bench.sim->terminal().eeprom().freeBytes(), 65535));
    }

    void clearOlderFirmwareNak()
    {
        zebu::TerminalConfig config;
        // 90100 is in the older family and below the threshold of 90500, so the plain EE command
        // is sent. Version 2.31 is numerically smaller still, yet it gets the Ee variant in the
        // test above.
        config.version = "90100";
        SimBench bench(config);
        setClearThreshold(90500);
        bench.sim->setFault(zebu::Fault::Nak);
        SpeicherPage page;
        ScopedDialogs boxes;
        page.cmdClearEEprom_Click();
        QVERIFY(bench.sim->received().contains("\x1b"
                                               "EE"));
        QVERIFY(!bench.sim->received().contains("\x1b"
                                                "Ee"));
        // Only the last text is compared, since other dialogs may come before the error message.
        QCOMPARE(boxes.texts().last(), QStringLiteral("Fehler beim EEPROM"));
    }

    void silentTerminalEndsEachHandler()
    {
        SimBench bench;
        // The silence has to last through all three handlers called below.
        bench.sim->setFault(zebu::Fault::NoAnswer, -1);
        SpeicherPage page;
        ScopedDialogs boxes;
        page.cmdSetConfig_Click();
        page.cmdClearConfig_Click();
        // The texts are compared exactly, including the two blanks before cmdSetConfig. Each
        // handler must give up on its own, or the next call would not be reached.
        QCOMPARE(boxes.texts(), (QStringList{"keine Reaktion /  cmdSetConfig", "keine Reaktion / cmdClearConfig"}));
        page.cmdGetEEFreeBytes_Click();
        // Without a reply this handler falls back to 0 free bytes and a total of -1.
        QCOMPARE(page.lblEEFreeBytes->text(), QStringLiteral("0"));
        QCOMPARE(page.lblEEGesamtSpeicher->text(), QStringLiteral("-1"));
    }

    void firmwareUpdate_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("fault");
        QTest::addColumn<bool>("accepted");
        // An Intel HEX data record and the end record. The bytes 03 00 30 00 02 33 7A add up to
        // E2, and the checksum 1E brings the sum to 100, whose low byte is zero.
        const QByteArray hex = ":0300300002337A1E\r\n:00000001FF\r\n";
        QTest::newRow("good file") << hex << false << true;
        // The same record with 1F as its checksum: the low byte of the sum is 01 instead of zero.
        QTest::newRow("bad checksum") << QByteArray(":0300300002337A1F\r\n") << false << false;
        QTest::newRow("terminal reports ERROR") << hex << true << false;
    }
    void firmwareUpdate()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, fault);
        QFETCH(bool, accepted);
        SimBench bench;
        if (fault)
            bench.sim->setFault(zebu::Fault::FpError);
        QTemporaryDir dir;
        const QString path = dir.filePath("firmware.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        // Closing writes out the buffered bytes before TransmitFile() reads the file by its path.
        f.close();
        ScopedDialogs boxes;
        boxes.queue(Answer::Ok, path);
        TransmitFile(true);
        // The whole file is expected at the terminal in all three rows, the damaged one included:
        // the program sends it unchanged after the command, and the reply decides the outcome.
        QCOMPARE(bench.sim->received(),
                 "\x1b"
                 "FP" + file);
        QCOMPARE(boxes.texts().last().startsWith(QString::fromUtf8("Übertragung erfolgreich")), accepted);
        if (!accepted)
            QVERIFY(boxes.texts().last().startsWith(QString::fromUtf8("Fehler bei der Übertragung")));
    }
};

QTEST_MAIN(tst_settings_zebusim)
#include "tst_settings_zebusim.moc"
