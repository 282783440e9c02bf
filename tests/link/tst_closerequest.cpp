// A close asked for while the transport waits, against an in-memory port that never answers:
// each wait ends at once as failed (its countdown is an hour), later procedures refuse, and the
// close itself runs only once the wait has unwound, from the event loop.
#include <QTest>
#include <QTimer>

#include "link/link.h"
#include "link/main.h"
#include "link/variablen.h"
#include "platform/closerequest.h"
#include "tests/support/memoryport.h"

namespace {
enum class Procedure { Getpara, AckedCommand, PassingOn, Wait };
constexpr int Hour = 3600 * 1000;
} // namespace
Q_DECLARE_METATYPE(Procedure)

class tst_closerequest : public QObject {
    Q_OBJECT
    MemoryPort* port = nullptr;

    // Runs the procedure; returns its failure flag and leaves its text in text.
    static bool run(Procedure p, QByteArray& text)
    {
        switch (p) {
        case Procedure::Getpara:
            text = "?V";
            text = Main::Getpara(text, Hour);
            return Variablen::bLinkFehler;
        case Procedure::AckedCommand: text = "<ESC>EWC"; return Main::SendCommand(text, false, true);
        case Procedure::PassingOn: text = "<ESC>EWC"; return Main::SendCommandPassingOn(text, [](const QByteArray&) {});
        case Procedure::Wait: return !Main::Wait(Hour);
        }
        return false;
    }

private Q_SLOTS:
    void init()
    {
        port = new MemoryPort;
        port->setPortOpen(true);
        port->setInputLen(1);
        Link::instance().setCom1(port);
        Link::instance().setRs485Wait(5);
        Link::instance().tmrTimeout().setInterval(Hour);
        CloseRequest::reset();
    }
    void cleanup()
    {
        CloseRequest::reset();
        Link::instance().setCom1(nullptr);
    }

    void closeEndsTheWait_data()
    {
        QTest::addColumn<Procedure>("procedure");
        QTest::addColumn<QByteArray>("text"); // what the procedure leaves
        QTest::addRow("Getpara") << Procedure::Getpara << QByteArray("TimeOut");
        QTest::addRow("acknowledged command") << Procedure::AckedCommand << QByteArray("Programm wird beendet");
        QTest::addRow("acknowledged, passing text on") << Procedure::PassingOn << QByteArray("Programm wird beendet");
        QTest::addRow("Wait") << Procedure::Wait << QByteArray();
    }
    void closeEndsTheWait()
    {
        QFETCH(Procedure, procedure);
        QFETCH(QByteArray, text);
        int closes = 0;
        bool closedInside = false;
        bool inside = true;
        // Arrives while the procedure waits, as the window's close box would.
        QTimer::singleShot(0, [&] {
            QVERIFY(CloseRequest::active());
            CloseRequest::request([&] {
                ++closes;
                closedInside = inside;
            });
            CloseRequest::request([&] { closes += 100; }); // a second request keeps the first close
        });
        QByteArray got;
        QVERIFY(run(procedure, got));
        inside = false;
        if (procedure != Procedure::Wait)
            QCOMPARE(got, text);
        QCOMPARE(closes, 0); // not from inside the unwinding procedure
        QTRY_COMPARE(closes, 1);
        QVERIFY(!closedInside);

        // Still closing: a procedure entered now refuses without touching the line.
        port->clearWritten();
        QVERIFY(run(procedure, got));
        QCOMPARE(port->written(), QByteArray());
    }

    void closeWithNothingRunningComesFromTheEventLoop()
    {
        int closes = 0;
        CloseRequest::request([&] { ++closes; });
        QCOMPARE(closes, 0);
        QTRY_COMPARE(closes, 1);
        QVERIFY(CloseRequest::requested());
        CloseRequest::reset();
        QVERIFY(!CloseRequest::requested());
    }
};

QTEST_MAIN(tst_closerequest)
#include "tst_closerequest.moc"
