// The in-process simulator over a real pty, in the test's own event loop.
#include "lineclient.h"

#include "sim/zebusim.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace zebu;

namespace {
const QByteArray E(1, char(27));
}

// Simulator and client share one thread, so neither moves unless the event loop runs. A wait has
// to be one that spins it, as pc.read() and the QTRY macros do; a blocking read would stall both.
class tst_inprocess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void queriesAndStoresOverThePty()
    {
        ZebuSim sim;
        QVERIFY2(sim.isOpen(), qPrintable(sim.errorString()));
        QVERIFY(QFileInfo(sim.linkPath()).isSymLink());
        LineClient pc(sim.linkPath());
        QVERIFY(pc.isOpen());

        pc.write(E + "?V");
        QCOMPARE(pc.read(";"), E + "?V2.31-F512;");
        pc.write(E + "EWM5,AB" + E + "C\x03");
        QCOMPARE(pc.read(QByteArray(1, 6)), QByteArray(1, 6));
        QVERIFY(sim.terminal().eeprom().contains(Macro, 5));
        // The split keeps C, a hexadecimal digit, out of the \x1b escape.
        QVERIFY(sim.received().endsWith("EWM5,AB\x1b"
                                        "C\x03"));

        // The fault is used up by one store: the first EWC gets NAK (21), the next one ACK (6)
        // again.
        sim.setFault(Fault::Nak);
        pc.write(E + "EWC");
        QCOMPARE(pc.read(QByteArray(1, 21)), QByteArray(1, 21));
        pc.write(E + "EWC");
        QCOMPARE(pc.read(QByteArray(1, 6)), QByteArray(1, 6));
    }

    void keysAndTouchesReachThePc()
    {
        ZebuSim sim;
        LineClient pc(sim.linkPath());
        sim.injectAtKey('a');
        QCOMPARE(pc.read("a"), QByteArray("a"));
        sim.injectMatrixKey(1, 3);
        QCOMPARE(pc.read(QByteArray(1, char(147))), QByteArray(1, char(147)));
        pc.write(E + "PK0,50,14,109,43,1B,2;" + E + "PE2;");
        // write() returns once the bytes are in the line, not when they are obeyed, so a touch
        // injected at once could find no key. The key's code 1B is hexadecimal for 27, the byte
        // read back below.
        QTRY_VERIFY(sim.terminal().touchKeys()[0].defined);
        sim.injectTouch(60, 20);
        QCOMPARE(pc.read(QByteArray(1, 27)), QByteArray(1, 27));
    }

    void drawingChangesTheDisplay()
    {
        ZebuSim sim;
        LineClient pc(sim.linkPath());
        QSignalSpy changed(&sim, &ZebuSim::displayChanged);
        pc.write(E + "GC" + E + "GP 0, 63;" + E + "GL 239, 0;");
        QTRY_VERIFY(changed.count() > 0);
        // The clear alone may raise displayChanged, so the first pixel is awaited as well. The
        // line runs from (0,63) to (239,0), which leaves the corner (239,63) white.
        QTRY_COMPARE(sim.display().pixel(0, 63) == qRgb(0, 0, 0), true);
        QCOMPARE(sim.display().pixel(239, 0), qRgb(0, 0, 0));
        QCOMPARE(sim.display().pixel(239, 63), qRgb(255, 255, 255));
    }

    void delayedOutputArrivesThroughTheEventLoop()
    {
        ZebuSim sim;
        LineClient pc(sim.linkPath());
        pc.write(E + "Ee");
        // Waiting for the closing ACK collects the whole countdown from 256 to 0, whose steps are
        // sent over time.
        const QByteArray progress = pc.read(QByteArray(1, 6));
        QVERIFY(progress.startsWith("256\r"));
        QVERIFY(progress.contains("\r0\r"));
    }

    void droppedLinkComesBack()
    {
        ZebuSim sim;
        const QString path = sim.linkPath();
        {
            LineClient pc(path);
            sim.dropLink();
            QVERIFY(!QFileInfo::exists(path));
            QTRY_VERIFY(pc.hungUp());
        }
        QVERIFY(sim.restoreLink());
        LineClient again(path);
        again.write(E + "?A");
        QCOMPARE(again.read(";"), E + "?AA=1;");
    }

    void baudPacingFollowsTheLineSpeed()
    {
        SimConfig c;
        c.baudPace = true;
        ZebuSim sim(c);
        LineClient pc(sim.linkPath(), B9600);
        // The speed is taken from the client's line settings, and the timing means nothing until
        // the simulator has noticed them.
        QTRY_COMPARE(sim.link().baudRate(), 9600);
        // 480 bytes at 9600 baud take 0.5 s; unpaced they would arrive at once.
        const QByteArray text(480, 'x');
        QElapsedTimer clock;
        clock.start();
        pc.write(E + "EWM9," + text + "\x03");
        pc.read(QByteArray(1, 6), 5000);
        // A byte costs ten bits with its start and stop bit, so 480 bytes are 4800 bits or 500 ms;
        // the limit of 400 leaves room for timer slack.
        QVERIFY2(clock.elapsed() >= 400, qPrintable(QString::number(clock.elapsed())));
    }

    void strictBaudFollowsTheInterfaceSettings()
    {
        SimConfig c;
        c.strictBaud = true;
        ZebuSim sim(c);
        {
            LineClient wrong(sim.linkPath(), B9600);
            wrong.write(E + "?V");
            QCOMPARE(wrong.read(";", 300), QByteArray()); // the terminal did not understand
        }
        {
            LineClient pc(sim.linkPath(), B19200);
            pc.write(E + "?V");
            QCOMPARE(pc.read(";"), E + "?V2.31-F512;");
            // Interface 1 to 9600 baud, stored, restart: now the PC must follow.
            pc.write(E + "!B9600,0,8,1,0;" + E + "!S16384;" + E + "EWC");
            // The ACK is awaited before R is sent, so the restart finds the new settings already
            // stored.
            QCOMPARE(pc.read(QByteArray(1, 6)), QByteArray(1, 6));
            pc.write(E + "R");
            QTRY_COMPARE(sim.terminal().activeBaud(), 9600);
        }
        LineClient follows(sim.linkPath(), B9600);
        follows.write(E + "?V");
        QCOMPARE(follows.read(";"), E + "?V2.31-F512;");
    }

    void onlyStaleLinksAreReplaced()
    {
        QTemporaryDir dir;
        const QString stale = dir.filePath(QStringLiteral("stale"));
        // A dead link into /dev/pts counts as stale and is taken over; the one to /dev/null below
        // is foreign and must survive.
        QVERIFY(QFile::link(QStringLiteral("/dev/pts/9999"), stale));
        SimConfig c;
        c.linkPath = stale;
        {
            ZebuSim sim(c);
            QVERIFY(sim.isOpen());
            QCOMPARE(QFileInfo(stale).symLinkTarget(), sim.slavePath());
        }
        const QString foreign = dir.filePath(QStringLiteral("foreign"));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), foreign));
        c.linkPath = foreign;
        ZebuSim refused(c);
        QVERIFY(!refused.isOpen());
        QCOMPARE(QFileInfo(foreign).symLinkTarget(), QStringLiteral("/dev/null"));
    }

    void linkIsRemovedWithTheSimulator()
    {
        QString path;
        {
            ZebuSim sim;
            path = sim.linkPath();
            QVERIFY(QFileInfo(path).isSymLink());
        }
        // isSymLink() looks at the link itself, whereas exists() follows it and would also be
        // false for a dangling link left behind.
        QVERIFY(!QFileInfo(path).isSymLink());
    }
};

QTEST_GUILESS_MAIN(tst_inprocess)
#include "tst_inprocess.moc"
