/*
 * Drives the link layer through a QtComPort whose device is the slave side of a pseudo-terminal.
 * init() creates the pair, names its path in VARNU_COM1 and hands a new port to Link, so OpenCom
 * and Main work on it as on a real device. The tests then cover start-up and a query, settings,
 * failed openings, receive events and a device that disappears. Message boxes are caught by
 * ScopedDialogs, which must exist before the call that may raise one.
 */
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <termios.h>

#include "link/link.h"
#include "link/main.h"
#include "link/ui/opencom.h"
#include "link/variablen.h"
#include "platform/commap.h"
#include "platform/database.h"
#include "platform/qtcomport.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"
#include "tests/support/errorof.h"
#include "tests/support/ptypair.h"
#include "tests/support/scopeddialogs.h"

using namespace Variablen;

// The real port over a pseudo-terminal pair: opened through com1 by a VARNU_COM<n> path, with
// the far end played by the test.
class tst_ptylink : public QObject {
    Q_OBJECT
    std::unique_ptr<PtyPair> pty;

private Q_SLOTS:
    // The profiles and the device table are read from the database, so it is opened once before
    // the first test.
    void initTestCase() { Database::open(); }
    void init()
    {
        pty = std::make_unique<PtyPair>();
        QVERIFY(pty->isValid());
        qputenv("VARNU_COM1", pty->slavePath().toLocal8Bit());
        Link::instance().setCom1(new QtComPort);
        Link::instance().setRs485Wait(5);
        bProgInit = false;
    }
    void cleanup()
    {
        // The port is taken out of Link before the pseudo-terminal it uses goes away.
        Link::instance().setCom1(nullptr);
        pty.reset();
        qunsetenv("VARNU_COM1");
        // missingDevice() sets this one. Left behind, it would redirect port 2 in the tests that
        // follow.
        qunsetenv("VARNU_COM2");
    }

    void startUpOpensTheProfileAndExchangesAQuery()
    {
        // The delivered profile 1: Com 1, 19200, None, 8, 1, XOn / XOff.
        Recordset profiles("Schnittstelle");
        Recordset defaults("Default");
        ScopedDialogs boxes;
        bProgInit = true;
        QCOMPARE(OpenComAtStartup(profiles, defaults), 0);
        QVERIFY(boxes.requests().isEmpty());
        SerialPort& com1 = *Link::instance().com1();
        QVERIFY(com1.PortOpen());
        QCOMPARE(com1.Settings(), QString("19200,N,8,1"));
        // The settings are read back from the terminal itself, which shows that the profile
        // reached the device and not only the port's own properties.
        const termios t = pty->slaveTermios();
        QCOMPARE(cfgetospeed(&t), speed_t(B19200));
        QCOMPARE(cfgetispeed(&t), speed_t(B19200));

        // Plays the terminal: it answers only a chunk containing the query and stays silent
        // otherwise. Getpara removes the echoed ESC?V and the closing semicolon, leaving 1.23.
        pty->setResponder([](const QByteArray& chunk) {
            return chunk.contains("\x1b?V") ? QByteArray("\x1b?V1.23;") : QByteArray();
        });
        com1.setRThreshold(1);
        QByteArray query("?V");
        QCOMPARE(Main::Getpara(query), QByteArray("1.23"));
        QVERIFY(!bLinkFehler);
        // The query was passed without ESC, so Getpara puts it in front, and nothing else may have
        // been sent.
        QCOMPARE(pty->received(), QByteArray("\x1b?V"));
    }

    void ptyTakesSettingsItCannotApplyWithoutError()
    {
        ScopedDialogs boxes;
        QCOMPARE(OpenCom(1), 0);
        SerialPort& com1 = *Link::instance().com1();
        // The three settings are made within one errorOf call, and the 0 stands for none of them
        // having raised an error.
        QCOMPARE(errorOf([&] {
                     com1.setSettings("38400,E,7,2");
                     com1.setHandshaking(2);
                     com1.setRTSEnable(true);
                 }),
                 0);
        QCOMPARE(com1.Settings(), QString("38400,E,7,2"));
        const termios t = pty->slaveTermios();
        QCOMPARE(cfgetospeed(&t), speed_t(B38400));
        QCOMPARE(errorOf([&] { com1.setSettings(",N,8,1"); }), ErrNo::InvalidPropertyValue);
        QCOMPARE(com1.Settings(), QString("38400,E,7,2"));
        QVERIFY(boxes.requests().isEmpty());
    }

    void missingDevice()
    {
        qputenv("VARNU_COM2", "/dev/ttyUSB-varnu-none");
        ScopedDialogs boxes;
        QSignalSpy failure(&Link::instance(), &Link::portFailure);
        bool none = false;
        // A failed opening is reported in four ways: the return code, one message box, the
        // callback, and portFailure with the device path in its second argument. The port number
        // is also set to 0, so a later opening finds no port.
        QCOMPARE(OpenCom(2, [&] { none = true; }), 8002);
        QCOMPARE(boxes.texts(), QStringList{"Schnittstelle nicht vorhanden"});
        QVERIFY(none);
        QCOMPARE(Link::instance().com1()->CommPort(), 0);
        QVERIFY(failure.first().at(1).toString().contains("/dev/ttyUSB-varnu-none"));
        QCOMPARE(OpenCom(7), 8002); // "(keine)" has no device
    }

    void deviceHeldElsewhere()
    {
        // The second port is opened without choosing a number, so its initial one has to lead to
        // the same device as OpenCom(1) for the conflict to arise.
        QtComPort holder;
        QCOMPARE(errorOf([&] { holder.setPortOpen(true); }), 0);
        ScopedDialogs boxes;
        QSignalSpy failure(&Link::instance(), &Link::portFailure);
        QCOMPARE(OpenCom(1), 8005);
        QCOMPARE(boxes.texts(), QStringList{"Schnittstelle belegt"});
        QVERIFY(!failure.first().at(1).toString().isEmpty());
        // Only closing the holder releases the device. The failed attempt before must not stop
        // OpenCom(1) from working now.
        holder.setPortOpen(false);
        QCOMPARE(OpenCom(1), 0); // free again
    }

    void receiveEventPerCharacterWhileThresholdIsOne()
    {
        ScopedDialogs boxes;
        QCOMPARE(OpenCom(1), 0);
        SerialPort& com1 = *Link::instance().com1();
        com1.setInputLen(1);
        com1.setRThreshold(1);
        QSignalSpy events(&com1, &SerialPort::OnComm);
        pty->write("abc");
        QTRY_COMPARE(events.size(), 3);
        QCOMPARE(com1.CommEvent(), ComEvent::Receive);
        // Events do not consume input. All three bytes still wait, Input() then takes one because
        // of the length 1, and the d below brings the count back to 3.
        QCOMPARE(com1.InBufferCount(), 3);
        QCOMPARE(com1.Input(), QByteArray("a"));
        com1.setRThreshold(0);
        pty->write("d");
        QTRY_COMPARE(com1.InBufferCount(), 3);
        QCOMPARE(events.size(), 3);
        com1.setInputLen(0);
        QCOMPARE(com1.Input(), QByteArray("bcd"));
        // Closing and reopening discards what waits.
        pty->write("x");
        // The byte must have arrived before closing. Otherwise the count of 0 afterwards would
        // prove nothing.
        QTRY_COMPARE(com1.InBufferCount(), 1);
        com1.setPortOpen(false);
        com1.setPortOpen(true);
        QCOMPARE(com1.InBufferCount(), 0);
    }

    void vanishedDeviceFailsLaterUse()
    {
        ScopedDialogs boxes;
        QCOMPARE(OpenCom(1), 0);
        SerialPort& com1 = *Link::instance().com1();
        pty.reset(); // the far end goes away, as an unplugged adapter does
        // The port notices the loss while the event loop runs and closes itself, so this has to be
        // waited for.
        QTRY_VERIFY(!com1.PortOpen());
        QByteArray cmd("<ESC>EWC");
        QVERIFY(Main::SendCommand(cmd, false, true));
        // A port lost this way answers with PortNotFound, while one closed on purpose gives
        // PortNotOpen, as tst_portconformance checks.
        QCOMPARE(errorOf([&] { com1.Output("x"); }), ErrNo::PortNotFound);
        QVERIFY(!com1.lastFailureHint().isEmpty());
    }

    void deviceTableAndEnvironment()
    {
        // init() has set the variable, and it takes precedence over the device table, so it must
        // go before the paths without it can be seen.
        qunsetenv("VARNU_COM1");
        QCOMPARE(ComMap::devicePath(1), QString("/dev/ttyUSB0"));
        QCOMPARE(ComMap::devicePath(6), QString("/dev/ttyS1"));
        QCOMPARE(ComMap::devicePath(7), QString());
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec("INSERT OR REPLACE INTO ComGeraet (ComNr, Geraet) VALUES (1, '/dev/ttyACM0')"));
        // The new row counts at the next call, without reopening the database or the port.
        QCOMPARE(ComMap::devicePath(1), QString("/dev/ttyACM0"));
        qputenv("VARNU_COM1", "/tmp/zebu");
        QCOMPARE(ComMap::devicePath(1), QString("/tmp/zebu"));
        QVERIFY(q.exec("DELETE FROM ComGeraet WHERE ComNr = 1"));
        qunsetenv("VARNU_COM1");
        // With neither variable nor row, port 1 falls back to its built-in path.
        QCOMPARE(ComMap::devicePath(1), QString("/dev/ttyUSB0"));
    }
};

// Creates a QCoreApplication without a GUI, which provides the event loop that the serial port and
// the QTRY macros need.
QTEST_GUILESS_MAIN(tst_ptylink)
#include "tst_ptylink.moc"
