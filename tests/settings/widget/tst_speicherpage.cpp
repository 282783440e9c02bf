/*
 * Drives a settings page that reads and clears a terminal's EEPROM and flash, with a scripted
 * terminal at the other end of the link. A test loads replies, calls the page's click handlers
 * directly, then checks the labels, the message boxes and the commands that arrived. Replies are
 * keyed by the bare command, while the received list holds it with its leading escape byte. Page
 * and terminal are new for each data row, but the link timer, the Variablen values, the progress
 * window and the options table are shared, so tests must set or reset what they depend on.
 */
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "link/link.h"
#include "link/replytimeout.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/ui/frminfo.h"
#include "scriptedterminal.h"
#include "settings/featurethreshold.h"
#include "settings/terminalmemory.h"
#include "settings/ui/speicherpage.h"
#include "tests/support/scopeddialogs.h"

using Dialogs::Answer;

class tst_speicherpage : public QObject {
    Q_OBJECT
private:
    // Qt Test runs init() and cleanup() around every data row, so replies scripted for one row
    // cannot answer the next.
    std::unique_ptr<ScriptedTerminal> zebu;
    std::unique_ptr<SpeicherPage> page;

    // The value stays in the table after the test, so a test that lets an EEPROM clear go ahead
    // sets its own threshold first instead of relying on the order of the tests.
    static void setClearThreshold(double t)
    {
        Recordset optionen("Optionen");
        optionen.Edit();
        optionen.setField(ThresholdField(FeatureThreshold::EEPromelegantloeschen), t);
        optionen.Update();
    }

private Q_SLOTS:
    // setClearThreshold() writes through a Recordset, so the database is open for the whole run.
    void initTestCase() { Database::open(); }
    void cleanupTestCase() { Database::close(); }
    void init()
    {
        zebu = std::make_unique<ScriptedTerminal>();
        // Default script: 1000 bytes free, one chip, and ACK (0x06) for saving the configuration.
        // A test replaces an entry by scripting the same command again.
        zebu->query("E?F", "1000");
        zebu->query("E??", "24C64,");
        zebu->command("EWC", "\x06");
        page = std::make_unique<SpeicherPage>();
        // 2 stands for "not decided yet": pageActionDecidesFlashOnce() expects the first
        // pageShown() to turn it into -1 or 0. It is static, so the previous row's decision would
        // otherwise remain.
        Variablen::iFlashStatus = 2;
        Variablen::dFirmwareVersion = 0;
    }
    void cleanup()
    {
        // 0 lifts the limit. Left at 50 or 500 ms, it would also cut the 10000 and 30000 ms waits
        // that other tests expect.
        Main::SetReplyTimeoutLimit(0);
        // The page goes first, while link and terminal still exist; then Link lets go of the port
        // before the terminal object is destroyed.
        page.reset();
        Link::instance().setCom1(nullptr);
        zebu.reset();
    }

    void freeAndTotalBytes_data()
    {
        QTest::addColumn<QByteArray>("free");
        QTest::addColumn<QByteArray>("chips");
        QTest::addColumn<QString>("freeShown");
        QTest::addColumn<QString>("totalShown");
        // A free count of -1 is shown as its unsigned 16-bit value, 65536 - 1 = 65535. Chip names
        // carry kilobits, so 24C64 gives 8192 bytes and 24C32 gives 4096; the total shown is the
        // sum less one, 12287.
        QTest::newRow("minus one") << QByteArray("-1") << QByteArray("24C64,24C32,") << "65535"
                                   << "12287";
        // An unknown chip name adds nothing: 2048 + 0 - 1 = 2047.
        QTest::newRow("thousand") << QByteArray("1000") << QByteArray("24C16,XY,") << "1000"
                                  << "2047";
        // A chip counts only when a comma closes its entry. Here none does, so the sum is 0 and
        // the label shows 0 - 1 = -1.
        QTest::newRow("no comma") << QByteArray("1000") << QByteArray("24C64") << "1000"
                                  << "-1";
    }
    void freeAndTotalBytes()
    {
        QFETCH(QByteArray, free);
        QFETCH(QByteArray, chips);
        QFETCH(QString, freeShown);
        QFETCH(QString, totalShown);
        zebu->query("E?F", free);
        zebu->query("E??", chips);
        int intervalAtQuery = 0;
        // The interval has to be read while the query is arriving, because the chip-list query
        // that follows sets the shared timer again.
        zebu->onReceive = [&](const QByteArray& got) {
            // The literal is split because a hex escape swallows all hex digits after it; written
            // in one piece, the E would become part of the number.
            if (got
                == "\x1b"
                   "E?F")
                intervalAtQuery = Link::instance().tmrTimeout().interval();
        };
        page->cmdGetEEFreeBytes_Click();
        QCOMPARE(page->lblEEFreeBytes->text(), freeShown);
        QCOMPARE(page->lblEEGesamtSpeicher->text(), totalShown);
        QCOMPARE(intervalAtQuery, 10000);
    }

    void silentTerminalShowsZeroAndMinusOne()
    {
        // Drops the default replies from init(), so both queries run into their timeout.
        zebu->answers.clear();
        Main::SetReplyTimeoutLimit(500); // the free-bytes query would wait its 10 s
        page->cmdGetEEFreeBytes_Click();
        // A timed-out count reads as 0, and an empty chip list sums to 0, less one.
        QCOMPARE(page->lblEEFreeBytes->text(), QStringLiteral("0"));
        QCOMPARE(page->lblEEGesamtSpeicher->text(), QStringLiteral("-1"));
        QCOMPARE(Link::instance().tmrTimeout().interval(), 500); // left by the chip-list query
    }

    // The terminal reports the remaining count line by line. The first line sets the bar's maximum
    // and later ones show maximum minus remaining: 200, 150, 0 gives 0, 50, 200. A missing ACK
    // adds a message but does not suppress the question about saving.
    void clearWithProgress_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("messages");
        const QString sicher = "Sind Sie sicher ?";
        const QString speichern = "aktuelle Konfiguration gleich speichern ?";
        const QString keinAck = QString::fromUtf8("kein ACK nach löschen / cmdClearEEprom");
        QTest::newRow("200 150 0 ACK") << QByteArray("200\r150\r0\r\x06") << QList<int>{0, 50, 200} << 200
                                       << QStringList{sicher, speichern};
        QTest::newRow("no ACK") << QByteArray("200\r150\r0\r") << QList<int>{0, 50, 200} << 200
                                << QStringList{sicher, keinAck, speichern};
        QTest::newRow("first line 0") << QByteArray("0\r\x06") << QList<int>{0} << 0 << QStringList{sicher, speichern};
        // The count is taken as unsigned 16-bit: -1 becomes 65535, and 65000 remaining shows as
        // 65535 - 65000 = 535.
        QTest::newRow("negative count") << QByteArray("-1\r65000\r0\r\x06") << QList<int>{0, 535, 65535} << 65535
                                        << QStringList{sicher, speichern};
        // When the lines dry up, the bar still runs to its maximum, and the missing ACK is
        // reported.
        QTest::newRow("stops in the middle")
            << QByteArray("200\r150\r") << QList<int>{0, 50, 200} << 200 << QStringList{sicher, keinAck, speichern};
        // A line that is no number acts like a remaining count of 0, so the bar jumps to 200.
        QTest::newRow("non-numeric line")
            << QByteArray("200\rabc\r\x06") << QList<int>{0, 200} << 200 << QStringList{sicher, speichern};
    }
    void clearWithProgress()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QList<int>, values);
        QFETCH(int, maximum);
        QFETCH(QStringList, messages);
        // 1.50 is far below 90000, so the clear uses "Ee", the variant that reports progress,
        // whatever the threshold says.
        zebu->query("?V", "1.50");
        zebu->command("Ee", lines);
        setClearThreshold(90200);
        ScopedDialogs boxes;
        boxes.queue(Answer::Yes); // sure
        frmInfo& info = frmInfo::instance();
        QList<int> seen;
        QMetaObject::Connection c =
            connect(info.ctlFortschritt, &QProgressBar::valueChanged, this, [&](int v) { seen << v; });
        // The progress window is a single shared instance and may still show the last row's value.
        // Moving it to the minimum can emit a signal itself, so the list is emptied afterwards.
        info.setValue(info.ctlFortschritt->minimum());
        seen.clear();
        QElapsedTimer clock;
        clock.start();
        page->cmdClearEEprom_Click();
        disconnect(c);
        // No reply limit is set here, so the rows without ACK go through the handler's own wait,
        // which must end within this bound.
        QVERIFY(clock.elapsed() < 5000);
        // Every distinct value the bar showed, in order.
        QList<int> distinct;
        for (int v : seen)
            if (distinct.isEmpty() || distinct.last() != v)
                distinct << v;
        // valueChanged stays silent when the bar is set to the value it already has, so a start at
        // 0 may leave no trace and is added by hand.
        if (distinct.isEmpty() || distinct.first() != 0)
            distinct.prepend(0);
        QCOMPARE(distinct, values);
        QCOMPARE(info.maximum(), maximum);
        QCOMPARE(boxes.texts(), messages);
        QVERIFY(!info.isVisible());
        QVERIFY(zebu->received.contains("\x1b"
                                        "Ee"));
        QVERIFY(!zebu->received.contains("\x1b"
                                         "EE"));
        // The clear keeps the version it asked for, unlike the flash check in flashInfo().
        QCOMPARE(Variablen::dFirmwareVersion, 1.5);
    }

    void olderVariantByThreshold_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<bool>("older");
        // "EE" is used only for versions strictly between 90000 and the threshold. 90100 lies
        // inside; 90200 and 90000 sit on the borders and get "Ee".
        QTest::newRow("above 90000 below threshold") << QByteArray("90100") << 90200.0 << true;
        QTest::newRow("equal to threshold") << QByteArray("90200") << 90200.0 << false;
        QTest::newRow("exactly 90000") << QByteArray("90000") << 90200.0 << false;
    }
    void olderVariantByThreshold()
    {
        QFETCH(QByteArray, version);
        QFETCH(double, threshold);
        QFETCH(bool, older);
        zebu->query("?V", version);
        zebu->command("EE", "\x06");
        zebu->command("Ee", "0\r\x06");
        setClearThreshold(threshold);
        int intervalAtClear = 0;
        zebu->onReceive = [&](const QByteArray& got) {
            if (got
                == "\x1b"
                   "EE")
                intervalAtClear = Link::instance().tmrTimeout().interval();
        };
        ScopedDialogs boxes;
        boxes.queue(Answer::Yes);
        boxes.queue(Answer::No); // do not save
        page->cmdClearEEprom_Click();
        QCOMPARE(zebu->received.contains("\x1b"
                                         "EE"),
                 older);
        QCOMPARE(zebu->received.contains("\x1b"
                                         "Ee"),
                 !older);
        // Without "EE" the hook does not fire and the interval stays 0, so there is nothing to
        // compare in the other rows.
        if (older)
            QCOMPARE(intervalAtClear, 30000);
        QVERIFY(!zebu->received.contains("\x1b"
                                         "EWC"));
        QCOMPARE(zebu->received.last(),
                 QByteArray("\x1b"
                            "E?F")); // free bytes shown at the end
    }

    void olderVariantNakStops()
    {
        zebu->query("?V", "90100");
        zebu->command("EE", "\x15");
        setClearThreshold(90200);
        ScopedDialogs boxes;
        // No answer is queued, yet the command is expected to go out: an unqueued question does
        // not stop the handler.
        page->cmdClearEEprom_Click();
        QCOMPARE(boxes.texts(), (QStringList{"Sind Sie sicher ?", "Fehler beim EEPROM"}));
        // After a NAK (0x15) neither the save command nor the free-bytes query may follow.
        QCOMPARE(zebu->received.last(),
                 QByteArray("\x1b"
                            "EE"));
    }

    void noToSureSendsNothing()
    {
        ScopedDialogs boxes;
        boxes.queue(Answer::No);
        page->cmdClearEEprom_Click();
        boxes.queue(Answer::No);
        page->cmdClearFlash_Click();
        // An empty list also shows that the question comes before the version query.
        QVERIFY(zebu->received.isEmpty());
        QCOMPARE(boxes.requests().size(), 2);
        QCOMPARE(boxes.requests().at(0).icon, Dialogs::Icon::Exclamation);
        QCOMPARE(boxes.requests().at(0).buttons, Dialogs::Buttons::YesNo);
    }

    void failureTags_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("set config NAK") << "cmdSetConfig" << QByteArray("EWC") << QByteArray("\x15")
                                        << "Fehler beim EEPROM";
        QTest::newRow("set config silent")
            << "cmdSetConfig" << QByteArray("EWC") << QByteArray() << "keine Reaktion /  cmdSetConfig";
        // An answer byte that is neither ACK nor NAK is reported by its decimal code; '?' is 63.
        QTest::newRow("clear config other")
            << "cmdClearConfig" << QByteArray("EDC") << QByteArray("?") << "unknown 63 / cmdClearConfig";
        QTest::newRow("clear config NAK")
            << "cmdClearConfig" << QByteArray("EDC") << QByteArray("\x15") << "Fehler beim EEPROM";
        QTest::newRow("clear flash NAK") << "cmdClearFlash" << QByteArray("SE") << QByteArray("\x15")
                                         << "Fehler beim Flash";
        QTest::newRow("clear flash silent")
            << "cmdClearFlash" << QByteArray("SE") << QByteArray() << "keine Reaktion / cmdClearFlashprom";
        QTest::newRow("clear flash ACK") << "cmdClearFlash" << QByteArray("SE") << QByteArray("\x06") << "";
        QTest::newRow("set config ACK") << "cmdSetConfig" << QByteArray("EWC") << QByteArray("\x06") << "";
    }
    void failureTags()
    {
        QFETCH(QString, handler);
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        zebu->command(command, answer);
        if (answer.isEmpty())
            Main::SetReplyTimeoutLimit(50); // a silent terminal is not waited for its full 10 s
        ScopedDialogs boxes;
        QString caption;
        int intervalAtSend = 0;
        const int before = Link::instance().tmrTimeout().interval();
        // The progress window is hidden again when the handler returns, so its title and the timer
        // interval are sampled while the command arrives.
        zebu->onReceive = [&](const QByteArray&) {
            caption = frmInfo::instance().windowTitle();
            intervalAtSend = Link::instance().tmrTimeout().interval();
        };
        if (handler == "cmdSetConfig")
            page->cmdSetConfig_Click();
        else if (handler == "cmdClearConfig")
            page->cmdClearConfig_Click();
        else
            page->cmdClearFlash_Click();
        QStringList texts = boxes.texts();
        if (handler == "cmdClearFlash") {
            // Clearing flash asks first. That text is removed so the rest can be compared the same
            // way for all handlers.
            QCOMPARE(texts.takeFirst(), QStringLiteral("Sind Sie sicher ?"));
            QCOMPARE(caption, QString::fromUtf8("Speicher löschen"));
            // The limit of 50 ms wins over the long flash timeout in the silent row.
            QCOMPARE(intervalAtSend, answer.isEmpty() ? 50 : FlashClearTimeoutMs);
            QCOMPARE(Link::instance().tmrTimeout().interval(), before); // put back
        }
        if (handler == "cmdSetConfig")
            QCOMPARE(caption, QStringLiteral("Konfiguration speichern"));
        QCOMPARE(texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(zebu->received.last(), "\x1b" + command);
        QVERIFY(!frmInfo::instance().isVisible());
    }

    void flashInfo_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QString>("freeShown");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("F512") << QByteArray("2.00-F512") << "300000" << true;
        // "S?F" is answered in this row too, so "nicht verfügbar" follows from the version text
        // having no digits after -F, not from a timeout.
        QTest::newRow("F only") << QByteArray("2.00-F") << QString::fromUtf8("nicht verfügbar") << false;
    }
    void flashInfo()
    {
        QFETCH(QByteArray, version);
        QFETCH(QString, freeShown);
        QFETCH(bool, enabled);
        zebu->query("?V", version);
        zebu->query("S?F", "300000");
        // A value no reply contains, so any overwrite by the version query would show.
        Variablen::dFirmwareVersion = 7;
        page->cmdGetFlashInfo_Click();
        QCOMPARE(page->lblFlashGesamtspeicher->text(), QStringLiteral("327680"));
        QCOMPARE(page->lblFlashFreeBytes->text(), freeShown);
        QCOMPARE(page->cmdClearFlash->isEnabled(), enabled);
        QCOMPARE(page->cmdGetFlashFreeBytes->isEnabled(), enabled);
        QCOMPARE(Variablen::dFirmwareVersion, 7.0); // the flash check leaves the version alone
    }

    void pageActionDecidesFlashOnce_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("status");
        QTest::newRow("-F") << QByteArray("2.00-F512") << -1;
        QTest::newRow("F without dash") << QByteArray("2.00F") << 0;
    }
    void pageActionDecidesFlashOnce()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, status);
        zebu->query("?V", version);
        zebu->query("S?F", "1234");
        // isVisible() is true only when the parents are shown as well, so the frame check needs a
        // shown page.
        page->show();
        page->pageShown();
        QCOMPARE(Variablen::iFlashStatus, status);
        QCOMPARE(page->ctlFlashFrame->isVisible(), status != 0);
        QCOMPARE(page->lblEEFreeBytes->text(), QStringLiteral("1000"));
        const int versionQueries = int(zebu->received.count("\x1b?V"));
        QCOMPARE(versionQueries, status != 0 ? 2 : 1); // the flash info asks again
        zebu->received.clear();
        page->pageShown();
        // On the second showing the flash decision is already stored, so the sequence starts with
        // the EEPROM query; a "?V" now can only come from the flash info.
        QCOMPARE(zebu->received.first(),
                 QByteArray("\x1b"
                            "E?F"));
        QCOMPARE(int(zebu->received.count("\x1b?V")), status != 0 ? 1 : 0);
        if (status != 0)
            QCOMPARE(page->lblFlashFreeBytes->text(), QStringLiteral("1234"));
    }
};

QTEST_MAIN(tst_speicherpage)
#include "tst_speicherpage.moc"
