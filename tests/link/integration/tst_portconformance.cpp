/*
 * Runs the same checks of the SerialPort behaviour against two implementations. Each test has a
 * data function that calls addKinds(), so it runs once with MemoryPort and once with QtComPort on
 * a pseudo-terminal. init() builds and opens the port for the current data row, and the tests then
 * work through the common interface, with arrive() and farEnd() hiding which far end is in use.
 * Waiting is done with QTRY macros, because bytes cross the pseudo-terminal only while the event
 * loop runs.
 */
#include <QSignalSpy>
#include <QTest>

#include "platform/qtcomport.h"
#include "platform/varnuerror.h"
#include "tests/support/memoryport.h"
#include "tests/support/errorof.h"
#include "tests/support/ptypair.h"

// What the program relies on of com1, checked on the in-memory port the other tests use and on
// the real port over a pty, so the two cannot drift apart.
class tst_portconformance : public QObject {
    Q_OBJECT
    std::unique_ptr<PtyPair> pty;
    // Owns the port in both cases. memory only points into it and is null for the pseudo-terminal,
    // which is how arrive() and farEnd() choose their side.
    std::unique_ptr<SerialPort> port;
    MemoryPort* memory = nullptr;

    // Returns once all the bytes are in the input buffer, so a test can read or count at once. The
    // count starts from what was already waiting, so several calls in a row add up.
    void arrive(const QByteArray& bytes)
    {
        const int before = port->InBufferCount();
        if (memory)
            memory->feed(bytes);
        else
            pty->write(bytes);
        QTRY_COMPARE(port->InBufferCount(), before + int(bytes.size()));
    }
    QByteArray farEnd() const { return memory ? memory->delivered() : pty->received(); }

    void addKinds()
    {
        QTest::addColumn<bool>("real");
        QTest::newRow("memory") << false;
        QTest::newRow("pty") << true;
    }

private Q_SLOTS:
    // Reads the data row of the test about to run, so a new test without a data function calling
    // addKinds() would have no "real" column here.
    void init()
    {
        QFETCH(bool, real);
        if (real) {
            pty = std::make_unique<PtyPair>();
            QVERIFY(pty->isValid());
            // Port 2 finds its device through this variable, so it must be set before the port is
            // opened below.
            qputenv("VARNU_COM2", pty->slavePath().toLocal8Bit());
            port = std::make_unique<QtComPort>();
            memory = nullptr;
        } else {
            auto* m = new MemoryPort;
            memory = m;
            port.reset(m);
        }
        port->setCommPort(2);
        port->setPortOpen(true);
        QVERIFY(port->PortOpen());
    }
    void cleanup()
    {
        // The port goes first, so that it is closed while its pseudo-terminal still exists.
        port.reset();
        pty.reset();
        qunsetenv("VARNU_COM2");
    }

    void closedPortRefusesInputAndOutput_data() { addKinds(); }
    void closedPortRefusesInputAndOutput()
    {
        port->setPortOpen(false);
        QCOMPARE(errorOf([&] { port->Output("x"); }), ErrNo::PortNotOpen);
        QCOMPARE(errorOf([&] { (void)port->Input(); }), ErrNo::PortNotOpen);
        QCOMPARE(errorOf([&] { port->setInBufferCount(0); }), ErrNo::PortNotOpen);
        // Asking for the output count and setting the threshold are allowed on a closed port,
        // unlike reading, writing and discarding.
        QCOMPARE(port->OutBufferCount(), 0);
        QCOMPARE(errorOf([&] { port->setRThreshold(1); }), 0);
    }

    void inputTakesAtMostInputLen_data() { addKinds(); }
    void inputTakesAtMostInputLen()
    {
        arrive("abcdef");
        port->setInputLen(1);
        QCOMPARE(port->Input(), QByteArray("a"));
        port->setInputLen(2);
        QCOMPARE(port->Input(), QByteArray("bc"));
        port->setInputLen(0); // all
        QCOMPARE(port->Input(), QByteArray("def"));
        QCOMPARE(port->Input(), QByteArray());
        // The length is given because the data begins with a zero byte, which would otherwise end
        // the string at once.
        arrive(QByteArray("\x00\xff\x1b", 3)); // 8-bit clean
        QCOMPARE(port->Input(), QByteArray("\x00\xff\x1b", 3));
    }

    void waitingInputIsDiscarded_data() { addKinds(); }
    void waitingInputIsDiscarded()
    {
        arrive("xyz");
        port->setInBufferCount(0);
        QCOMPARE(port->InBufferCount(), 0);
        arrive("uvw");
        // Closing and opening again must drop the three waiting bytes just as setting the count to
        // 0 does.
        port->setPortOpen(false);
        port->setPortOpen(true);
        QCOMPARE(port->InBufferCount(), 0);
    }

    void receiveEventPerCharacterOnlyWithThresholdOne_data() { addKinds(); }
    void receiveEventPerCharacterOnlyWithThresholdOne()
    {
        QSignalSpy events(port.get(), &SerialPort::OnComm);
        QCOMPARE(port->RThreshold(), 1); // receive events are on from the start
        arrive("1234");
        QCOMPARE(events.size(), 4);
        QCOMPARE(port->CommEvent(), ComEvent::Receive);
        port->setRThreshold(0);
        arrive("56");
        // The two bytes did arrive, as arrive() waited for them, but with the threshold at 0 they
        // raise no event.
        QCOMPARE(events.size(), 4);
    }

    void outputReachesTheFarEndUnchanged_data() { addKinds(); }
    void outputReachesTheFarEndUnchanged()
    {
        // All 256 values include the line ends and the XOn / XOff codes, which a terminal not in
        // raw mode would translate or swallow.
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        port->Output(all);
        QTRY_COMPARE(farEnd(), all);
        QTRY_COMPARE(port->OutBufferCount(), 0);
    }

    void propertiesRefuseWhatThePortCannotTake_data() { addKinds(); }
    void propertiesRefuseWhatThePortCannotTake()
    {
        port->setSettings("19200,N,8,1");
        QCOMPARE(errorOf([&] { port->setSettings(",N,8,1"); }), ErrNo::InvalidPropertyValue);
        QCOMPARE(errorOf([&] { port->setSettings("9600,Q,8,1"); }), ErrNo::InvalidPropertyValue);
        // A refused setting must leave the last valid one in force.
        QCOMPARE(port->Settings(), QString("19200,N,8,1"));
        QCOMPARE(errorOf([&] { port->setHandshaking(9); }), ErrNo::InvalidPropertyValue);
        QVERIFY(errorOf([&] { port->setCommPort(3); }) != 0); // not while open
        QCOMPARE(port->CommPort(), 2);
        // The port number can only be changed while closed, so closing has to come before the 0.
        port->setPortOpen(false);
        port->setCommPort(0); // "no port", as after a failed opening
        QCOMPARE(errorOf([&] { port->setPortOpen(true); }), ErrNo::PortNotFound);
    }
};

QTEST_GUILESS_MAIN(tst_portconformance)
#include "tst_portconformance.moc"
