/*
 * Opens the PC port through OpenCom and OpenComAtStartup and checks what is left behind in the
 * port, the global flags, the message boxes and the "Default" table. Each case gets a new
 * in-memory port and stored profile 1, then sets bProgInit itself, since that flag decides whether
 * OpenCom acts and whether a reposition is stored. Cases that need a special profile write it to
 * Schnittstelle first and open their Recordsets afterwards.
 */
#include <QComboBox>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include "link/comdata.h"
#include "link/link.h"
#include "link/portprofile.h"
#include "link/ui/opencom.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "tests/support/memoryport.h"
#include "tests/support/scopeddialogs.h"

using namespace Variablen;

namespace {
// QVERIFY2 returns from this helper alone: a failing statement marks the case as failed, but the
// caller still runs on.
void exec(const QString& sql)
{
    QSqlQuery q(Database::connection());
    QVERIFY2(q.exec(sql), qPrintable(sql));
}
// Reads the profile number straight from the table, past any open Recordset. -1 means that there
// is no row, or that the query failed.
int storedProfile()
{
    QSqlQuery q(Database::connection());
    q.exec(R"(SELECT schnittstelle FROM "Default")");
    return q.next() ? q.value(0).toInt() : -1;
}
} // namespace

// OpenCom, the opening at start-up on the stored profile, and the reposition of ctlComData,
// against an in-memory port and the delivered database.
class tst_portmanagement : public QObject {
    Q_OBJECT
    MemoryPort* port = nullptr;

private Q_SLOTS:
    void initTestCase() { Database::open(); }
    // Port, flags and the stored profile number are set anew before each case. Rows which a case
    // adds to Schnittstelle are not removed here, so the cases delete their own number before they
    // insert it.
    void init()
    {
        port = new MemoryPort;
        Link::instance().setCom1(port);
        bProgInit = false;
        bLinkFehler = false;
        exec(R"(UPDATE "Default" SET schnittstelle = 1)");
    }

    void opens()
    {
        ScopedDialogs boxes;
        port->setPortOpen(true); // an open port is closed before the new opening
        QCOMPARE(OpenCom(3), 0);
        QVERIFY(port->PortOpen());
        QCOMPARE(port->CommPort(), 3);
        // The count includes the opening made directly on the port above: one from there, one from
        // OpenCom.
        QCOMPARE(port->openCount(), 2);
        QVERIFY(boxes.requests().isEmpty());
    }

    // The last column is the port number found after the failure: with 8002 and 8005 it falls back
    // to 0, with 8017 the requested 4 stays set. The first two have a text of their own, the third
    // shows the general text with the number.
    void failures_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("commPort");
        QTest::newRow("missing") << 8002 << "Schnittstelle nicht vorhanden" << 0;
        QTest::newRow("in use") << 8005 << "Schnittstelle belegt" << 0;
        QTest::newRow("no permission") << 8017 << "Schnittstellenfehler 8017" << 4;
    }
    void failures()
    {
        QFETCH(int, number);
        QFETCH(QString, message);
        QFETCH(int, commPort);
        ScopedDialogs boxes;
        // The second argument is the reason text. It is expected in the portFailure signal and not
        // in the message box.
        port->setOpenError(VarnuError(number, "x"), "Grund");
        QSignalSpy failure(&Link::instance(), &Link::portFailure);
        int noPort = 0;
        // The callback counts how often OpenCom reports that no port is available; one failed
        // opening has to call it exactly once.
        QCOMPARE(OpenCom(4, [&] { ++noPort; }), number);
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(boxes.requests().first().icon, Dialogs::Icon::Exclamation);
        QCOMPARE(noPort, 1);
        QCOMPARE(port->CommPort(), commPort);
        QVERIFY(!port->PortOpen());
        QCOMPARE(failure.size(), 1);
        QCOMPARE(failure.first().at(0).toInt(), number);
        QCOMPARE(failure.first().at(1).toString(), QString("Grund"));
    }

    void refusedPortNumberIsReportedAndTheOpeningStillTried()
    {
        ScopedDialogs boxes;
        QCOMPARE(OpenCom(-1), 380); // the opening succeeded on the old number; 380 stays the last error
        // The same text is expected twice for one call, and the port ends up closed, so the caller
        // has to go by the returned 380.
        QCOMPARE(boxes.texts(), (QStringList{"Schnittstellenfehler 380", "Schnittstellenfehler 380"}));
        QVERIFY(!port->PortOpen());
    }

    void nothingDuringStartUp()
    {
        ScopedDialogs boxes;
        bProgInit = true;
        // The prepared error would come out as 8002 if an opening were tried. The result 0
        // together with an open count of 0 shows that OpenCom returns before it touches the port.
        port->setOpenError(VarnuError(8002, "x"));
        QCOMPARE(OpenCom(2), 0);
        QCOMPARE(port->openCount(), 0);
        QVERIFY(boxes.requests().isEmpty());
    }

    void startUpOpensTheStoredProfile()
    {
        // Removing the number first lets the insert work whether or not a profile 3 already
        // exists.
        exec("DELETE FROM Schnittstelle WHERE satznr = 3");
        exec("INSERT INTO Schnittstelle (satznr, ComNr, Baud1, Parity1, Bits1, StopBit1, Shake1) "
             "VALUES (3, 'Com 3', '19200', 'Even', '7', '2', 'RTS / CTS')");
        exec(R"(UPDATE "Default" SET schnittstelle = 3)");
        Recordset profiles("Schnittstelle");
        Recordset defaults("Default");
        QStringList captions;
        // Connected before the start-up call, so that the moves made while it looks for the
        // profile pass through ctlComData_Reposition as well and leave their captions in the list.
        connect(&profiles, &Recordset::Reposition, this,
                [&] { ctlComData_Reposition(profiles, defaults, [&](const QString& c) { captions << c; }); });
        ScopedDialogs boxes;
        // Start-up begins with the flag set, and OpenComAtStartup has to clear it. While it is
        // set, repositioning does not write the profile number back.
        bProgInit = true;
        bool pageShown = false;
        // The first callback is left empty, which the call has to accept. The second one would
        // show the port page and must not run when the opening succeeds.
        QCOMPARE(OpenComAtStartup(profiles, defaults,
                                  {{},
                                   [&] {
                                       pageShown = true;
                                   }}),
                 0);
        QVERIFY(!bProgInit);
        QVERIFY(!bLinkFehler);
        QVERIFY(!pageShown);
        QCOMPARE(profiles.Field("satznr").toInt(), 3);
        QCOMPARE(port->CommPort(), 3);
        // The profile texts are turned into port values: '19200', 'Even', '7' and '2' become
        // "19200,E,7,2", while 'RTS / CTS' becomes handshaking 2 with RTS switched on.
        QCOMPARE(port->Settings(), QString("19200,E,7,2"));
        QCOMPARE(port->Handshaking(), 2);
        QVERIFY(port->RTSEnable());
        QCOMPARE(port->InputLen(), 1);
        QVERIFY(boxes.requests().isEmpty());
        QVERIFY(captions.contains("3"));
        QCOMPARE(storedProfile(), 3); // the moves during start-up did not rewrite it
    }

    void startUpWithAStoredProfileThatIsGone()
    {
        // No profile has the number 99, so the search runs to the end of the set, and the opening
        // is expected to use the values of the last profile.
        exec(R"(UPDATE "Default" SET schnittstelle = 99)");
        Recordset profiles("Schnittstelle");
        Recordset defaults("Default");
        bProgInit = true;
        QCOMPARE(OpenComAtStartup(profiles, defaults), 0);
        QVERIFY(profiles.Eof());
        // The set stands past its end after the failed search. It has to be moved back onto the
        // last record before the expected port number can be derived from it.
        profiles.MoveLast();
        QCOMPARE(port->CommPort(), PortProfile::derive(PortProfile::read(profiles)).port);
    }

    void startUpOnAMissingPortShowsThePortPage()
    {
        exec("DELETE FROM Schnittstelle WHERE satznr = 4");
        exec("INSERT INTO Schnittstelle (satznr, ComNr, Baud1, Parity1, Bits1, StopBit1, Shake1) "
             "VALUES (4, '(keine)', '9600', 'None', '8', '1', 'XOn / XOff')");
        exec(R"(UPDATE "Default" SET schnittstelle = 4)");
        port->setOpenError(VarnuError(8002, "x"));
        Recordset profiles("Schnittstelle");
        Recordset defaults("Default");
        ScopedDialogs boxes;
        bProgInit = true;
        // Both callbacks write to one list, which checks their order too: first the report that
        // there is no port, then the page for choosing one.
        QStringList order;
        QCOMPARE(OpenComAtStartup(profiles, defaults,
                                  {[&] { order << "keine"; },
                                   [&] {
                                       order << "Seite Schnittstelle";
                                   }}),
                 8002);
        QCOMPARE(boxes.texts(), QStringList{"Schnittstelle nicht vorhanden"});
        QCOMPARE(order, (QStringList{"keine", "Seite Schnittstelle"}));
        // A port that cannot be opened sets the link error flag, whereas settings refused on an
        // open port leave it false.
        QVERIFY(bLinkFehler);
    }

    // The empty baud rate is the bad value here. The port opens first and the settings are applied
    // after that, so the refusal comes when the port is already open.
    void startUpWithSettingsThePortRefuses()
    {
        exec("DELETE FROM Schnittstelle WHERE satznr = 5");
        exec("INSERT INTO Schnittstelle (satznr, ComNr, Baud1, Parity1, Bits1, StopBit1, Shake1) "
             "VALUES (5, 'Com 2', '', 'None', '8', '1', 'RTS / CTS')");
        exec(R"(UPDATE "Default" SET schnittstelle = 5)");
        Recordset profiles("Schnittstelle");
        Recordset defaults("Default");
        ScopedDialogs boxes;
        bProgInit = true;
        QCOMPARE(OpenComAtStartup(profiles, defaults), 380);
        QCOMPARE(boxes.requests().size(), 1);
        QCOMPARE(boxes.requests().first().icon, Dialogs::Icon::Exclamation);
        QVERIFY(boxes.texts().first().startsWith("Ungültiger Eigenschaftswert"));
        QVERIFY(port->PortOpen());        // stays open
        // The profile asks for RTS / CTS, which would give 2. The 0 shows that the steps after the
        // refused settings were skipped.
        QCOMPARE(port->Handshaking(), 0); // nothing further applied
        QCOMPARE(port->Settings(), QString("9600,N,8,1"));
        QVERIFY(!bLinkFehler);
    }

    void repositionRemembersTheProfileAfterStartUp()
    {
        Recordset profiles("Schnittstelle");
        Recordset defaults("Default");
        QString caption;
        // Moves to the second record so that its number differs from the stored 1; on the first
        // one a write could not be told from no write.
        profiles.MoveFirst();
        profiles.MoveNext();
        bProgInit = true;
        // With the flag set the caption follows the record but the stored number stays 1. The same
        // call after clearing the flag stores the current number.
        QVERIFY(ctlComData_Reposition(profiles, defaults, [&](const QString& c) { caption = c; }));
        QCOMPARE(caption, profiles.Field("satznr").toString());
        QCOMPARE(storedProfile(), 1);
        bProgInit = false;
        QVERIFY(ctlComData_Reposition(profiles, defaults, [&](const QString& c) { caption = c; }));
        QCOMPARE(storedProfile(), profiles.Field("satznr").toInt());
    }

    void comboChangeSelectsTheMatchingEntry()
    {
        QComboBox box;
        box.setEditable(true);
        box.addItems(PortProfile::baud1Entries());
        box.setCurrentIndex(0);
        // setEditText changes the text and not the index, so the box still stands on entry 0. The
        // two trailing blanks must not prevent the match with entry 2, "9600".
        box.setEditText("9600  ");
        selectMatchingEntry(box);
        QCOMPARE(box.currentIndex(), 2);
        box.setEditText("300");
        selectMatchingEntry(box);
        QCOMPARE(box.currentIndex(), 2); // no match: selection unchanged
    }
};

QTEST_MAIN(tst_portmanagement)
#include "tst_portmanagement.moc"
