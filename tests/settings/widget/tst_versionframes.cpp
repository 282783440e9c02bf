/*
 * Drives the VersionFrames page against a scripted terminal and checks what a click or a change of
 * focus does to the page, the firmware globals, the stored record and the terminal. init() builds
 * the terminal and both pages afresh and stores 240 by 64, and cleanup() takes them down again. A
 * test scripts the replies first, then triggers the page, then compares text boxes, canvas calls,
 * record or received bytes. The database stays open for the whole run, so the record outlives a
 * single row.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "link/link.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "scriptedterminal.h"
#include "settings/resolutiontarget.h"
#include "settings/ui/speicherpage.h"
#include "settings/ui/versionframes.h"
#include "tests/support/scopeddialogs.h"

namespace {
struct FakeCanvas : ResolutionTarget {
    QList<QPair<int, int>> applied;
    void ApplyResolution(int x, int y) override { applied.append({x, y}); }
};

QPair<QString, QString> storedResolution()
{
    Recordset def("Default");
    return {def.Field("displayx").toString(), def.Field("displayy").toString()};
}

void storeResolution(const QString& x, const QString& y)
{
    Recordset def("Default");
    def.Edit();
    def.setField("displayx", x);
    def.setField("displayy", y);
    def.Update();
}
} // namespace

class tst_versionframes : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ScriptedTerminal> zebu;
    std::unique_ptr<SpeicherPage> speicher;
    std::unique_ptr<VersionFrames> frames;
    FakeCanvas canvas;

private Q_SLOTS:
    void initTestCase() { Database::open(); }
    void cleanupTestCase() { Database::close(); }
    void init()
    {
        zebu = std::make_unique<ScriptedTerminal>();
        speicher = std::make_unique<SpeicherPage>();
        frames = std::make_unique<VersionFrames>();
        frames->setSpeicherPage(speicher.get());
        // isVisible() is true only when the parents are shown too, so without this the flash frame
        // would count as hidden in each row.
        speicher->show();
        canvas.applied.clear();
        setResolutionTarget(&canvas);
        // Stored before the load, so both text boxes start at 240 and 64 and a row that expects no
        // change has known values.
        storeResolution("240", "64");
        frames->loadResolutionFromDefault();
    }
    void cleanup()
    {
        setResolutionTarget(nullptr);
        frames.reset();
        speicher.reset();
        // Link::instance() outlives the test, so its port is cleared before zebu is destroyed.
        Link::instance().setCom1(nullptr);
        zebu.reset();
    }

    void versionAndFlash_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("version");
        QTest::addColumn<int>("flash");
        // The number is read up to the first character that cannot belong to it, so "1.23-F512"
        // gives 1.23, and the capital F makes the flash status -1.
        QTest::newRow("number and F") << QByteArray("1.23-F512") << "1.23-F512" << 1.23 << -1;
        QTest::newRow("no F") << QByteArray("4.10 standard") << "4.10 standard" << 4.10 << 0;
        // The test for F is case-sensitive: a small f counts as no flash.
        QTest::newRow("lower f") << QByteArray("4.10 f") << "4.10 f" << 4.10 << 0;
        QTest::newRow("timeout") << QByteArray() << "TimeOut" << 0.0 << 0;
    }
    void versionAndFlash()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        QFETCH(double, version);
        QFETCH(int, flash);
        // An empty reply is not scripted at all, which leaves ?V unanswered and leads to the
        // TimeOut text.
        if (!reply.isEmpty())
            zebu->query("?V", reply);
        zebu->command("??", "ZEBU-3 WIDTH=240 HEIGHT=64");
        // 2 is neither of the expected results, -1 or 0, so the check below fails unless the click
        // writes the status.
        Variablen::iFlashStatus = 2;
        frames->cmdGetVersion_Click();
        QCOMPARE(frames->lblVersion->text(), shown);
        QCOMPARE(Variablen::dFirmwareVersion, version);
        QCOMPARE(Variablen::iFlashStatus, flash);
        QCOMPARE(speicher->ctlFlashFrame->isVisible(), flash != 0);
        QCOMPARE(frames->lblSysInfo->text(), QStringLiteral("ZEBU-3 WIDTH=240 HEIGHT=64"));
    }

    void adoptResolution_data()
    {
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<bool>("applied");
        QTest::newRow("320 x 240") << QByteArray("WIDTH=320\r\nHEIGHT=240") << "320"
                                   << "240" << true;
        QTest::newRow("lower case") << QByteArray("width:128 height:64") << "128"
                                    << "64" << true;
        // A width of 20 is refused here, although the text box accepts 20 when typed. The height
        // equals the starting value, so this row cannot tell whether it was taken over.
        QTest::newRow("width 20") << QByteArray("WIDTH=20 HEIGHT=64") << "240"
                                  << "64" << false;
        // The text boxes take each value on its own, so 320 shows up in X, but the canvas is
        // called and the record written only when both values are valid.
        QTest::newRow("width only valid") << QByteArray("WIDTH=320 HEIGHT=20") << "320"
                                          << "64" << false;
        QTest::newRow("nothing") << QByteArray() << "240"
                                 << "64" << false;
    }
    void adoptResolution()
    {
        QFETCH(QByteArray, info);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(bool, applied);
        zebu->query("?V", "1.0");
        zebu->command("??", info);
        frames->cmdAufloesungermitteln_Click();
        QCOMPARE(frames->txtDisplayX->text(), x);
        QCOMPARE(frames->txtDisplayY->text(), y);
        QCOMPARE(canvas.applied.size(), applied ? 1 : 0);
        if (applied) {
            QCOMPARE(canvas.applied.first(), qMakePair(x.toInt(), y.toInt()));
            QCOMPARE(storedResolution(), qMakePair(x, y));
        } else {
            QCOMPARE(storedResolution(), qMakePair(QStringLiteral("240"), QStringLiteral("64")));
        }
        for (const QByteArray& got : zebu->received)
            QVERIFY2(!got.contains("!R"), "adopting sends nothing to the terminal");
    }

    void setResolution_data()
    {
        QTest::addColumn<QByteArray>("ack");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("ACK") << QByteArray("\x06") << QStringList();
        QTest::newRow("NAK") << QByteArray("\x15") << QStringList{"Fehler beim EEPROM"};
        QTest::newRow("silent") << QByteArray() << QStringList{"keine Reaktion / cmdSetRes"};
    }
    void setResolution()
    {
        QFETCH(QByteArray, ack);
        QFETCH(QStringList, messages);
        zebu->command("EWC", ack);
        frames->txtDisplayX->setText("320");
        frames->txtDisplayY->setText("240");
        frames->txtDisplayOption->setText("0");
        ScopedDialogs boxes;
        frames->cmdSetRes_Click();
        // The three commands go out in this order whatever the answer to EWC is: set, store,
        // restart. The literal is split after \x1b because E is a hexadecimal digit and would be
        // drawn into the escape.
        QCOMPARE(zebu->received,
                 (QList<QByteArray>{"\x1b!R320,240,0;",
                                    "\x1b"
                                    "EWC",
                                    "\x1b"
                                    "R"}));
        QCOMPARE(boxes.texts(), messages);
        // The canvas and the record take the new size even after a NAK or silence; only the
        // message differs between the rows.
        QCOMPARE(canvas.applied, (QList<QPair<int, int>>{{320, 240}}));
        QCOMPARE(storedResolution(), qMakePair(QStringLiteral("320"), QStringLiteral("240")));
    }

    void typedValuesAreCorrectedOnLeaving_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // X is held between 20 and 640: 5 is raised to 20 and 700 cut to 640, while 20 itself
        // stays. Y is cut at 480.
        QTest::newRow("x 5") << "txtDisplayX"
                             << "5"
                             << "20";
        QTest::newRow("x 20") << "txtDisplayX"
                              << "20"
                              << "20";
        QTest::newRow("x 700") << "txtDisplayX"
                               << "700"
                               << "640";
        QTest::newRow("y 999") << "txtDisplayY"
                               << "999"
                               << "480";
        QTest::newRow("y 100") << "txtDisplayY"
                               << "100"
                               << "100";
    }
    void typedValuesAreCorrectedOnLeaving()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        frames->show();
        QVERIFY(QTest::qWaitForWindowExposed(frames.get()));
        auto* edit = frames->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        edit->setFocus();
        // The correction hangs on losing focus, so the box must really hold it before it can lose
        // it.
        QTRY_VERIFY(edit->hasFocus());
        edit->setText(typed);
        frames->txtDisplayOption->setFocus();
        QTRY_COMPARE(edit->text(), kept);
        QVERIFY(zebu->received.isEmpty());
    }
};

QTEST_MAIN(tst_versionframes)
#include "tst_versionframes.moc"
