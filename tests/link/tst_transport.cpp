/*
 * Tests the byte transport in Main: sending in pieces, waiting for an acknowledgement, reading
 * replies, and the timers behind them. The calls block while the event loop keeps running, so
 * responders and single-shot timers can play the terminal during a wait. A tick of tmrTimeout sets
 * bTimeout, which ends waits for output to drain or for a reply. SendCommand and ReadResponse
 * return true on failure, whereas Getpara returns the reply and reports through bLinkFehler. Port,
 * timers and flags are shared state, hence the reset in init.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "link/link.h"
#include "link/main.h"
#include "link/portcalls.h"
#include "link/replytimeout.h"
#include "link/variablen.h"
#include "tests/support/memoryport.h"
#include "tests/support/waitfor.h"

using namespace Variablen;

// SendCommand, Getpara, ReadResponse and the timers, against an in-memory port whose
// terminal side each test scripts.
class tst_transport : public QObject {
    Q_OBJECT
    MemoryPort* port = nullptr;
    // One countdown serves both drain waits and reply waits, so an interval set here applies to
    // whichever call comes next.
    QTimer& timeout() { return Link::instance().tmrTimeout(); }

private Q_SLOTS:
    void init()
    {
        port = new MemoryPort;
        port->setPortOpen(true);
        port->setInputLen(1);
        port->setRThreshold(1);
        Link::instance().setCom1(port);
        // With no page showing, no receiver can take characters that a test means for its own
        // read.
        Link::instance().setCurrentPage(nullptr);
        Link::instance().setRs485Wait(5); // keep the bus pause after each read short
        timeout().stop();
        timeout().setInterval(500);
        // A flag left over from an earlier test would end the first drain wait at once.
        bTimeout = false;
        bLinkFehler = false;
    }
    void cleanup() { Link::instance().setCom1(nullptr); }

    void longTextGoesInPiecesExpandedEach()
    {
        // 2500 characters: a placeholder across the first boundary (characters 998..1002) and
        // one inside the last piece.
        QByteArray cmd(2500, 'x');
        cmd.replace(997, 5, "<ESC>");
        cmd.replace(2100, 5, "<ESC>");
        port->setDrainRate(400000);
        QVERIFY(!Main::SendCommand(cmd, false, false));

        const QList<QByteArray> w = port->writes();
        QCOMPARE(w.size(), 3);
        QCOMPARE(w[0].size(), 1000);
        // The text is cut before placeholders are expanded. Indexes 997 to 999 hold "<ES" and 1000
        // to 1001 hold "C>", so neither piece contains a whole placeholder and both go out
        // unchanged.
        QVERIFY(w[0].endsWith("<ES"));
        QVERIFY(w[1].startsWith("C>"));
        QCOMPARE(w[1].size(), 1000);
        // Five characters become one byte, so the last 500 shrink to 496.
        QCOMPARE(w[2].size(), 500 - 4);
        QCOMPARE(w[2].count('\x1b'), 1);
        QCOMPARE(cmd, w[2]); // cmd holds the last piece as written
        // Each 1000-character piece went out only after the output had drained.
        QCOMPARE(port->pendingAtWrite().mid(0, 2), (QList<int>{0, 0}));
        QVERIFY(!bTimeout);
    }

    void outputThatNeverDrainsEndsOnTheTimeoutTick()
    {
        port->setDrainRate(0);
        timeout().setInterval(60);
        QByteArray cmd(2500, 'y');
        // Running into the timeout while draining is not a failure: the remaining text is written
        // all the same and the result stays false.
        QVERIFY(!Main::SendCommand(cmd, false, false));
        QCOMPARE(port->writes().size(), 3); // written into the buffer once the tick came
        QVERIFY(bTimeout);
        // bTimeout stays set: the next drain wait ends at once.
        QByteArray next(10, 'z');
        QVERIFY(!Main::SendCommand(next, false, false));
        QCOMPARE(port->writes().size(), 4);
    }

    void drainWaitWithoutCountdownStartsOne()
    {
        // A stopped tmrTimeout and a cleared bTimeout: the drain wait is still bounded.
        port->setDrainRate(0);
        // Leaves ten bytes that never drain, so the second command has something to wait for.
        QByteArray first(10, 'a');
        QVERIFY(!Main::SendCommand(first, false, false));
        timeout().stop();
        timeout().setInterval(50);
        bTimeout = false;
        QByteArray second(10, 'b');
        QVERIFY(!Main::SendCommand(second, false, false));
        // Nothing in the test started the timer again, so a set flag proves that the drain wait
        // did; otherwise the call would never return.
        QVERIFY(bTimeout);
        QCOMPARE(port->writes().size(), 2);
    }

    void discardPendingDropsQueuedOutput()
    {
        port->setDrainRate(0);
        QByteArray first(500, 'a');
        QVERIFY(!Main::SendCommand(first, false, false));
        QByteArray second("<ESC>!A1;");
        QVERIFY(!Main::SendCommand(second, true, false));
        // SendCommand leaves the expanded text in second, 5 bytes instead of 9. The buffer holds
        // just these and none of the 500 queued before.
        QCOMPARE(port->OutBufferCount(), second.size());
        QVERIFY(!bTimeout); // no drain wait happened
    }

    void acknowledgement_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("ACK") << QByteArray("\x06") << false << QByteArray();
        QTest::newRow("NAK") << QByteArray("\x15") << true << QByteArray("EE/Flash");
        QTest::newRow("question mark") << QByteArray("?") << true << QByteArray("unknown 63");
        // The byte is taken as unsigned, 255 and not -1, and the ACK behind it no longer counts.
        QTest::newRow("8-bit garbage, first counts") << QByteArray("\xff\x06") << true << QByteArray("unknown 255");
        QTest::newRow("nothing") << QByteArray() << true << QByteArray("keine Reaktion");
    }
    void acknowledgement()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, failed);
        QFETCH(QByteArray, text);
        // The answer comes after 20 ms, well inside these 80; in the row "nothing" the countdown
        // runs out.
        timeout().setInterval(80);
        port->setResponder([&](const QByteArray&) { return answer; });
        port->setAnswerDelay(20);
        // If it were kept, its first character would be taken for the answer and give "unknown
        // 115".
        port->feed("stale"); // discarded before the wait
        QByteArray cmd("<ESC>EWC");
        QCOMPARE(Main::SendCommand(cmd, false, true), failed);
        QCOMPARE(cmd, text);
        // Split in two because E is a hex digit and would otherwise belong to the escape.
        QCOMPARE(port->written(),
                 QByteArray("\x1b"
                            "EWC"));
        QCOMPARE(port->RThreshold(), 1);
        QCOMPARE(port->InputLen(), 1);
    }

    void getpara_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("failed");
        // An echo is removed if it repeats the query just sent; that of another query stays in the
        // reply, as two rows below.
        QTest::newRow("echo removed") << QByteArray("\x1b?V1.23;") << QByteArray("1.23") << false;
        QTest::newRow("without echo") << QByteArray("1.23;") << QByteArray("1.23") << false;
        QTest::newRow("other echo kept") << QByteArray("\x1b?C5;") << QByteArray("\x1b?C5") << false;
        QTest::newRow("trailing data stays") << QByteArray("\x1b?V2;X") << QByteArray("2") << false;
        // A reply cut short is dropped entirely: the caller gets "TimeOut", not "1.2".
        QTest::newRow("no terminator") << QByteArray("\x1b?V1.2") << QByteArray("TimeOut") << true;
        QTest::newRow("nothing") << QByteArray() << QByteArray("TimeOut") << true;
    }
    void getpara()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, reply);
        QFETCH(bool, failed);
        int thresholdWhileWaiting = -1;
        port->setResponder([&](const QByteArray& got) {
            thresholdWhileWaiting = port->RThreshold();
            return got == "\x1b?V" ? answer : QByteArray();
        });
        QByteArray query("?V");
        QCOMPARE(Main::Getpara(query, 120), reply);
        QCOMPARE(bLinkFehler, failed);
        // Getpara puts the escape character in front and leaves the query in that form with the
        // caller.
        QCOMPARE(query, QByteArray("\x1b?V"));
        QCOMPARE(thresholdWhileWaiting, 0);
        // The threshold comes back on the failing rows too.
        QCOMPARE(port->RThreshold(), 1);
        // Unlike ReadResponse without a terminator, Getpara does not restore the interval; its
        // timeout stays for later calls.
        QCOMPARE(timeout().interval(), 120); // sticky
    }

    void getparaDefaultTimeoutIsHalfASecond()
    {
        // A longer interval beforehand shows that the default of 500 is really set and not just
        // found.
        timeout().setInterval(3000);
        QByteArray query("?V");
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Main::Getpara(query), QByteArray("TimeOut"));
        QVERIFY(bLinkFehler);
        QCOMPARE(timeout().interval(), 500);
        QVERIFY(!timeout().isActive()); // the tick disabled it
        QVERIFY(bTimeout);
    }

    void replyTimeoutIsASilenceTimeout()
    {
        // Pieces 60 ms apart over 300 ms, timeout 150 ms: each character re-arms the countdown.
        port->setResponder([this](const QByteArray&) {
            const QList<QByteArray> parts{"\x1b?V", "1", ".", "2", "3;"};
            // The whole reply takes 300 ms, twice the timeout, but no gap exceeds 60 ms. The port
            // as context drops feeds still pending when it is destroyed, and p is a copy because
            // parts is gone when the timers fire.
            for (int i = 0; i < parts.size(); ++i)
                QTimer::singleShot(60 * (i + 1), port, [this, p = parts[i]] { port->feed(p); });
            return QByteArray();
        });
        QByteArray query("?V");
        QCOMPARE(Main::Getpara(query, 150), QByteArray("1.23"));
        QVERIFY(!bLinkFehler);
    }

    void freeTextEndsWhenTheLineIsQuiet()
    {
        timeout().setInterval(777);
        port->setResponder([](const QByteArray&) { return QByteArray("WIDTH=240\r\nHEIGHT=64\r\n"); });
        QByteArray cmd("<ESC>??");
        QVERIFY(!Main::SendCommand(cmd, false, false));
        QByteArray reply;
        // An empty terminator means free text: silence is its regular end, so the call succeeds
        // with whatever has come.
        QVERIFY(!Main::ReadResponse(reply, {}));
        QCOMPARE(reply, QByteArray("WIDTH=240\r\nHEIGHT=64\r\n"));
        QCOMPARE(timeout().interval(), 777); // borrowed and restored
        QVERIFY(!timeout().isActive());

        QVERIFY(!Main::ReadResponse(reply, {})); // silence: empty, still no failure
        QCOMPARE(reply, QByteArray());
    }

    void floodIsCutAt64KiB_data()
    {
        QTest::addColumn<QByteArray>("terminator");
        QTest::addColumn<bool>("failed");
        QTest::newRow("free text") << QByteArray() << false;
        QTest::newRow("terminated") << QByteArray(";") << true;
    }
    void floodIsCutAt64KiB()
    {
        QFETCH(QByteArray, terminator);
        QFETCH(bool, failed);
        QTimer flood;
        // Feeding on each pass of the loop leaves no silence for the timeout to notice, so the
        // size limit has to end the read: 64 * 1024 bytes are 128 feeds of 512.
        connect(&flood, &QTimer::timeout, port, [this] { port->feed(QByteArray(512, 'F')); });
        flood.start(0);
        QByteArray reply;
        // Reaching the limit completes a free text, but with a terminator still outstanding it is
        // a failure.
        QCOMPARE(Main::ReadResponse(reply, terminator), failed);
        flood.stop();
        if (failed)
            QCOMPARE(reply, QByteArray("TimeOut"));
        else
            QCOMPARE(reply.size(), 64 * 1024);
    }

    void unaskedCharactersWaitForTheNextRead()
    {
        QObject general, other; // "Allgemein" has no receiver
        Link::instance().setCurrentPage(&general);
        int pageOneCalls = 0;
        Link::instance().registerReceiver(&other, [&] { ++pageOneCalls; });
        port->feed("12");
        QCOMPARE(port->InBufferCount(), 2);
        // "12" is already in the buffer when the read starts. The reply "123" shows that
        // ReadResponse keeps such characters, whereas the wait for an acknowledgement discards
        // them.
        QTimer::singleShot(10, port, [this] { port->feed("3;"); });
        QByteArray reply;
        QVERIFY(!Main::ReadResponse(reply, ";"));
        QCOMPARE(reply, QByteArray("123"));
        QCOMPARE(pageOneCalls, 0);
    }

    void receiverOfTheShowingPageReadsEveryCharacter()
    {
        QByteArray got;
        QObject tab, other;
        auto* frame = new QObject(&tab); // a receiver inside the page's widget counts as the page's
        // InputLen is 1, so one call takes one character; "abc" arrives complete because the
        // receiver is called for each.
        Link::instance().registerReceiver(frame, [&] { got += port->Input(); });
        Link::instance().setCurrentPage(&tab);
        port->feed("abc");
        QCOMPARE(got, QByteArray("abc"));
        QCOMPARE(port->InBufferCount(), 0);
        Link::instance().setCurrentPage(&other); // no receiver there
        port->feed("d");
        QCOMPARE(got, QByteArray("abc"));
        QCOMPARE(port->InBufferCount(), 1);
        Link::instance().setCurrentPage(&tab);
        // Registering an empty function removes the receiver, so "e" stays in the buffer beside
        // the "d" from before.
        Link::instance().registerReceiver(frame, {});
        port->feed("e");
        QCOMPARE(got, QByteArray("abc"));
        QCOMPARE(port->InBufferCount(), 2);
    }

    void destroyedPageIsForgotten()
    {
        int calls = 0;
        {
            QObject page;
            Link::instance().registerReceiver(&page, [&] { ++calls; });
            Link::instance().setCurrentPage(&page);
            port->feed("a");
        }
        QCOMPARE(calls, 1);
        // Link must drop the pointer when the page is destroyed, or it would be left dangling.
        QCOMPARE(Link::instance().currentPage(), nullptr);
        QObject next; // may reuse the address of the page that went
        Link::instance().setCurrentPage(&next);
        port->feed("b");
        QCOMPARE(calls, 1);
    }

    void timeoutTickDisablesItselfAndRunsTheMatrixHook()
    {
        int hookCalls = 0;
        QObject matrix;
        Link::instance().registerTimeoutTickHook(&matrix, [&] { ++hookCalls; });
        timeout().start(10);
        QTRY_VERIFY(bTimeout);
        QVERIFY(!timeout().isActive());
        QCOMPARE(hookCalls, 0); // only while the matrix page shows
        Link::instance().setCurrentPage(&matrix);
        // Cleared so that the next QTRY_VERIFY waits for the new tick instead of seeing the old
        // flag.
        bTimeout = false;
        timeout().start(10);
        QTRY_VERIFY(bTimeout);
        QCOMPARE(hookCalls, 1);
        Link::instance().setCurrentPage(nullptr);
    }

    void busPausePeriod_data()
    {
        QTest::addColumn<long long>("wait");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("period");
        QTest::newRow("positive") << 20LL << true << 20;
        // A refused value does not leave the 5 ms from init in force; the default period takes
        // over.
        QTest::newRow("zero") << 0LL << false << Link::DefaultRs485Wait;
        QTest::newRow("negative") << -5LL << false << Link::DefaultRs485Wait;
        // 2 to the power of 40 does not fit the timer's int, so it is accepted but cut to the
        // largest int.
        QTest::newRow("beyond int") << (1LL << 40) << true << std::numeric_limits<int>::max();
    }
    void busPausePeriod()
    {
        QFETCH(long long, wait);
        QFETCH(bool, accepted);
        QFETCH(int, period);
        QCOMPARE(Link::instance().setRs485Wait(wait), accepted);
        QCOMPARE(Link::instance().tmrRS485().interval(), period);
        QVERIFY(Link::instance().tmrRS485().isActive());
    }

    void waitRs485GapEndsOnTheNextTick()
    {
        Link::instance().setRs485Wait(15);
        Main::WaitRs485Gap();
        // The set flag shows that the call came back through a tick of the bus timer.
        QVERIFY(bRS485Pause);
        // A period broken behind our back (0 would tick on every pass) is corrected.
        Link::instance().tmrRS485().setInterval(0);
        Main::WaitRs485Gap();
        QVERIFY(bRS485Pause);
        QCOMPARE(Link::instance().tmrRS485().interval(), Link::DefaultRs485Wait);
    }

    // A timed wait lasts its length with the event loop running, and a stop condition ends it early.
    void timedWaitKeepsTheLoopRunning()
    {
        QElapsedTimer clock;
        clock.start();
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
        tick.start(10);
        QVERIFY(Main::Wait(120));
        QVERIFY(clock.elapsed() >= 120);
        // About 12 ticks fit into 120 ms; asking for 3 leaves room for a slow machine.
        QVERIFY(ticks >= 3);

        bool stop = false;
        QTimer::singleShot(20, this, [&] { stop = true; });
        clock.restart();
        // False means the wait was ended early, here after about 20 ms of a possible minute.
        QVERIFY(!Main::Wait(60000, [&] { return stop; }));
        QVERIFY(clock.elapsed() < 30000);
    }

    void secondExchangeDuringAWaitIsRefused()
    {
        // A user action (here a timer) tries to send while Getpara waits for its reply.
        bool nestedFailed = false;
        QByteArray nested("<ESC>EWC");
        bool busyInside = false;
        QTimer::singleShot(30, port, [&] {
            busyInside = Main::Busy();
            nestedFailed = Main::SendCommand(nested, false, true);
            QByteArray q("?A");
            QCOMPARE(Main::Getpara(q), QByteArray("TimeOut"));
            QByteArray r;
            QVERIFY(Main::ReadResponse(r, ";"));
            // The outer reply is fed after the refused calls, so its arrival shows that they left
            // the waiting exchange intact.
            port->feed("\x1b?V9;");
        });
        QByteArray query("?V");
        QCOMPARE(Main::Getpara(query, 1000), QByteArray("9"));
        QVERIFY(busyInside);
        QVERIFY(nestedFailed);
        QCOMPARE(nested, QByteArray("Verbindung belegt"));
        QCOMPARE(port->writes(), QList<QByteArray>{"\x1b?V"}); // the line was not touched
        QVERIFY(!Main::Busy());
    }

    void closedOrVanishedPortFailsAtOnce_data()
    {
        QTest::addColumn<bool>("vanished");
        QTest::newRow("closed") << false;
        QTest::newRow("vanished") << true;
    }
    void closedOrVanishedPortFailsAtOnce()
    {
        QFETCH(bool, vanished);
        if (vanished)
            port->vanish();
        else
            port->setPortOpen(false);
        // A single wait for this timer would already break the time limit checked at the end.
        timeout().setInterval(3000);
        QElapsedTimer clock;
        clock.start();
        QByteArray cmd("<ESC>EWC");
        QVERIFY(Main::SendCommand(cmd, false, true));
        QVERIFY(!cmd.isEmpty());
        QByteArray plain("<ESC>R");
        // Even without asking for an acknowledgement, sending to an unusable port is reported as
        // failed.
        QVERIFY(Main::SendCommand(plain, false, false));
        QByteArray query("?V");
        QCOMPARE(Main::Getpara(query), QByteArray("TimeOut"));
        QVERIFY(bLinkFehler);
        QByteArray reply;
        QVERIFY(Main::ReadResponse(reply, ";"));
        QVERIFY(clock.elapsed() < 3000); // none of them waited for the timer
        QCOMPARE(port->RThreshold(), 1);
    }

    // "No port" is a state: nothing creates one behind the caller's back, every call fails or
    // does nothing, and none of them waits.
    void noPortAtAll()
    {
        Link::instance().setCom1(nullptr);
        QVERIFY(!Link::instance().hasPort());
        QCOMPARE(Link::instance().com1(), nullptr);
        QByteArray cmd("<ESC>EWC");
        QVERIFY(Main::SendCommand(cmd, false, true));
        QCOMPARE(cmd,
                 QByteArray("Schnittstelle nicht ge\xf6"
                            "ffnet")); // as ANSI text
        QByteArray query("?V");
        QCOMPARE(Main::Getpara(query), QByteArray("TimeOut"));
        QVERIFY(bLinkFehler);
        QByteArray reply;
        QVERIFY(Main::ReadResponse(reply, ";"));
        QVERIFY(!Main::PortOpen());
        QVERIFY(!Main::DiscardInput());
        QCOMPARE(Main::OutputQueued(), 0);
        QCOMPARE(Main::PortSettings(), QString());
        Main::ClosePort();
        QVERIFY(!timeout().isActive()); // nothing started a countdown to wait on
        QVERIFY(!Link::instance().hasPort());
        Link::instance().installDefaultPort(); // only on request
        QVERIFY(Link::instance().hasPort());
        // The default port is installed closed; opening it remains a separate step.
        QVERIFY(!Main::PortOpen());
    }

    // A reply timeout holds for its scope and is put back however the scope ends.
    void replyTimeoutIsScoped()
    {
        timeout().setInterval(700);
        {
            const Main::ReplyTimeout scoped(5000);
            QCOMPARE(timeout().interval(), 5000);
        }
        QCOMPARE(timeout().interval(), 700);
        Main::SetReplyTimeoutLimit(300);
        {
            const Main::ReplyTimeout scoped(5000);
            // The limit caps the scope's own value: the smaller of 5000 and 300 applies.
            QCOMPARE(timeout().interval(), 300);
        }
        // init does not touch the limit, so it is set back here before it can shorten the timeouts
        // of later tests.
        Main::SetReplyTimeoutLimit(0);
        QCOMPARE(timeout().interval(), 700);
    }
};

// The waits need an event loop, which a core application provides; no widgets are used, so no
// display is required.
QTEST_GUILESS_MAIN(tst_transport)
#include "tst_transport.moc"
