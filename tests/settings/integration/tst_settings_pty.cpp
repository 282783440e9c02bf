/*
 * Checks the version page, the memory page, EEPROM clearing and file transfer with bytes that
 * really cross the operating system's terminal layer. For each test init() starts a new simulator
 * and opens com1 on its link path, and cleanup() detaches com1 before the simulator goes. The
 * database stays open for the whole class, so options changed by one test remain for the next.
 */
#include <QLabel>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "link/link.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "platform/qtcomport.h"
#include "platform/recordset.h"
#include "platform/ui/frminfo.h"
#include "settings/featurethreshold.h"
#include "settings/ui/speicherpage.h"
#include "settings/ui/transmitfile.h"
#include "settings/ui/versionframes.h"
#include "sim/zebusim.h"
#include "tests/support/comlink.h"
#include "tests/support/scopeddialogs.h"

using Dialogs::Answer;

// The settings pages over a real pseudo-terminal, opened through com1 like a device, with the
// virtual terminal at its far end.
class tst_settings_pty : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<zebu::ZebuSim> sim;
    QtComPort* port = nullptr;

private Q_SLOTS:
    void initTestCase() { Database::open(); }
    void cleanupTestCase() { Database::close(); }
    void init()
    {
        sim = std::make_unique<zebu::ZebuSim>();
        QVERIFY2(sim->isOpen(), qPrintable(sim->errorString()));
        port = openCom1(sim->linkPath());
        // Starts from a value other than the -1 expected later, so the test proves that the
        // version reply has set it.
        Variablen::iFlashStatus = 2;
    }
    void cleanup()
    {
        Link::instance().setCom1(nullptr);
        sim.reset();
    }

    void versionPageAndMemoryPage()
    {
        SpeicherPage speicher;
        // isVisible() is false for a child of a hidden window, so the page must be shown before
        // the flash frame can be checked.
        speicher.show();
        VersionFrames frames;
        frames.setSpeicherPage(&speicher);
        frames.pageShown();
        QCOMPARE(frames.lblVersion->text(), QStringLiteral("2.31-F512"));
        QCOMPARE(Variablen::iFlashStatus, -1);
        QVERIFY(frames.lblSysInfo->text().contains(QStringLiteral("WIDTH=240")));
        speicher.pageShown();
        QCOMPARE(speicher.lblEEGesamtSpeicher->text(), QStringLiteral("8191"));
        QCOMPARE(speicher.lblEEFreeBytes->text().toLongLong(), qlonglong(sim->terminal().eeprom().freeBytes()));
        QVERIFY(speicher.ctlFlashFrame->isVisible());
        QCOMPARE(speicher.lblFlashFreeBytes->text(), QString::number(sim->terminal().flashFree()));
    }

    void clearEEpromWithProgress()
    {
        Recordset optionen("Optionen");
        optionen.Edit();
        // This threshold takes part in choosing the clear command. With 90500 the simulator's
        // version gets the variant that reports progress.
        optionen.setField(ThresholdField(FeatureThreshold::EEPromelegantloeschen), 90500);
        optionen.Update();
        SpeicherPage page;
        ScopedDialogs boxes;
        // Replies are used in the order of the questions: Yes to clearing, No to saving the
        // configuration.
        boxes.queue(Answer::Yes);
        boxes.queue(Answer::No);
        QList<int> seen;
        const auto c =
            connect(frmInfo::instance().ctlFortschritt, &QProgressBar::valueChanged, this, [&](int v) { seen << v; });
        page.cmdClearEEprom_Click();
        // The progress window is a shared instance that outlives this test, while the lambda
        // writes to a local list. The connection must end before the list does.
        disconnect(c);
        QCOMPARE(boxes.texts(), (QStringList{"Sind Sie sicher ?", "aktuelle Konfiguration gleich speichern ?"}));
        QVERIFY(seen.size() >= 3);
        QCOMPARE(seen.last(), frmInfo::instance().maximum());
    }

    void fileInPiecesReachesTheTerminal()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("datei.txt");
        QByteArray contents(96, 'x');
        contents += "<ESC>GC<ESC>GP10,10;";
        // 96 bytes and the 20 of the command text make 116, so 134 more fill the file up to 250.
        contents += QByteArray(250 - contents.size(), 'y');
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
        f.close();
        ScopedDialogs boxes;
        boxes.queue(Answer::Ok, path);
        TransmitFile(false);
        QByteArray expanded = contents;
        // Each five-character marker goes out as one byte, so the 250 bytes of the file arrive as
        // 242.
        expanded.replace("<ESC>", "\x1b");
        // The bytes reach the simulator through the event loop, so the comparison is repeated
        // until they are there.
        QTRY_COMPARE(sim->received(), expanded);
        // The one request is the choice of the file; a message after the transfer would make it
        // two.
        QCOMPARE(boxes.requests().size(), 1);
    }
};

QTEST_MAIN(tst_settings_pty)
#include "tst_settings_pty.moc"
