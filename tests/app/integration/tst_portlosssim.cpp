// The virtual terminal's link vanishes (an adapter pulled) while the real window works with it:
// one message with the cause once the broken operation has ended, instead of its complaints
// about a silent terminal; "(keine)" and the cause on page "Schnittstelle"; the port opens by
// itself when the link comes back. A terminal that is silent on an open line still gets the
// operation's own message.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include "link/main.h"
#include "link/ui/portloss.h"
#include "platform/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/portdiagnosis.h"
#include "tests/app/integration/simwindowtest.h"

namespace {
enum class Action { Idle, MakroRead, FileTransfer };
}
Q_DECLARE_METATYPE(Action)

class tst_portlosssim : public SimWindowTest {
    Q_OBJECT
    QTemporaryDir dir;

    template <typename T> T* control(const QString& name) const { return w->findChild<T*>(name); }

    QString storedPort() const
    {
        QSqlQuery q(Database::connection());
        q.exec(QStringLiteral("SELECT ComNr FROM Schnittstelle WHERE satznr = 1"));
        return q.next() ? q.value(0).toString() : QString();
    }

    // The message boxes asked so far (not the file box of the transfer).
    QStringList messages() const
    {
        QStringList out;
        for (const Dialogs::Request& r : Dialogs::history())
            if (r.kind == Dialogs::Kind::Message)
                out << r.text;
        return out;
    }

    void start(Action action)
    {
        switch (action) {
        case Action::Idle: break;
        case Action::MakroRead:
            control<QLineEdit>("txtMakroNrVon")->setText("1");
            control<QLineEdit>("txtMakroNrBis")->setText("30");
            control<QPushButton>("cmdReadMakro")->click();
            break;
        case Action::FileTransfer:
            boxes->queue(Dialogs::Answer::Ok, numberedLinesFile(dir.filePath(QStringLiteral("transfer.txt"))));
            w->menuAction("mnuDateiUebertragen")->trigger();
            break;
        }
    }

private Q_SLOTS:
    void init()
    {
        if (QTest::currentTestFunction() == QLatin1String("lineGoesAndComesBack"))
            startWindow({});
    }
    void cleanup() { stopWindow(); }

    // A port that does not open at start-up: its cause stands on the page "Schnittstelle",
    // beside the classic message.
    void causeOfAFailedOpeningIsShown()
    {
        const QString missing = dir.filePath(QStringLiteral("ttyUSB-fehlt"));
        qputenv("VARNU_COM1", missing.toLocal8Bit());
        boxes = new ScopedDialogs;
        w = new frmhaupt({"varnu"});
        w->show();
        QTRY_VERIFY(!Variablen::bProgInit);
        QTRY_COMPARE(w->cmdTab->currentIndex(), 1);
        QVERIFY(messages().contains(QStringLiteral("Schnittstelle nicht vorhanden")));
        QCOMPARE(control<QComboBox>("cboCom(13)")->currentText(), QStringLiteral("(keine)"));
        QCOMPARE(control<QLabel>("lblPortHint")->text(), PortDiagnosis::missingHint(missing));
    }

    void lineGoesAndComesBack_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QByteArray>("marker"); // the link drops when the terminal has got it
        QTest::addColumn<int>("times");
        QTest::addColumn<bool>("silent"); // instead of dropping: the terminal stays silent
        QTest::addColumn<QStringList>("expected");
        const QString hint = QStringLiteral("<hint>");
        QTest::addRow("silent terminal, line open")
            << Action::MakroRead << QByteArray() << 0 << true << QStringList{"Timeout / cmdReadMakro"};
        QTest::addRow("during the macro read")
            << Action::MakroRead << QByteArray("E?B") << 2 << false << QStringList{PortLoss::LostMessage(hint, true)};
        QTest::addRow("during a file transfer") << Action::FileTransfer << QByteArray("Zeile 0500") << 1 << false
                                                << QStringList{PortLoss::LostMessage(hint, true)};
        QTest::addRow("while idle") << Action::Idle << QByteArray() << 0 << false
                                    << QStringList{PortLoss::LostMessage(hint, false)};
    }
    void lineGoesAndComesBack()
    {
        QFETCH(Action, action);
        QFETCH(QByteArray, marker);
        QFETCH(int, times);
        QFETCH(bool, silent);
        QFETCH(QStringList, expected);
        const QString hint = PortDiagnosis::vanishedHint(sim->linkPath());
        expected.replaceInStrings(QStringLiteral("<hint>"), hint);
        auto* port = control<QComboBox>("cboCom(13)");
        auto* cause = control<QLabel>("lblPortHint");
        QVERIFY(port && cause);
        QCOMPARE(port->currentText(), QStringLiteral("Com 1"));
        sim->clearReceived();

        bool dropped = false;
        if (silent) {
            sim->setFault(zebu::Fault::NoAnswer, 1);
        } else if (marker.isEmpty()) {
            sim->dropLink();
            dropped = true;
        } else {
            connect(sim, &zebu::ZebuSim::bytesReceived, w, [&] {
                if (!dropped && sim->received().count(marker) >= times) {
                    dropped = true;
                    QTimer::singleShot(0, sim, [this] { sim->dropLink(); });
                }
            });
        }
        Dialogs::clearHistory();
        start(action);
        QVERIFY(dropped || silent);
        QTRY_COMPARE(messages().size(), expected.size());
        QCOMPARE(messages(), expected);
        QVERIFY(!Main::Busy());
        if (silent) {
            QVERIFY(Link::instance().com1()->PortOpen());
            QCOMPARE(port->currentText(), QStringLiteral("Com 1"));
            return;
        }
        QCOMPARE(port->currentText(), QStringLiteral("(keine)"));
        QCOMPARE(cause->text(), hint);
        QVERIFY(!Link::instance().com1()->PortOpen());
        // Stepping through the profiles meanwhile does not store "(keine)" as the port.
        auto* profiles = control<DataControl>("ctlComData");
        profiles->moveNext();
        profiles->moveFirst();
        QCOMPARE(storedPort(), QStringLiteral("Com 1"));
        // (back on the profile, the box shows the loss again, as it did before the stepping)
        profiles->showWithoutEdit(port, [port] { port->setCurrentIndex(port->findText(QStringLiteral("(keine)"))); });

        // Later exchanges fail without another message about the loss.
        QByteArray query = "?V";
        QCOMPARE(Main::Getpara(query), QByteArray("TimeOut"));
        QCoreApplication::processEvents(); // a queued notice would show now
        QCOMPARE(messages().size(), expected.size());

        QVERIFY(sim->restoreLink());
        QTRY_VERIFY(Link::instance().com1()->PortOpen());
        QCOMPARE(port->currentText(), QStringLiteral("Com 1"));
        QCOMPARE(cause->text(), PortLoss::RestoredText(sim->linkPath()));
        query = "?V";
        QCOMPARE(Main::Getpara(query), QByteArray("2.31-F512"));
        QCOMPARE(messages(), expected); // the return is not a box of its own
    }
};

QTEST_MAIN(tst_portlosssim)
#include "tst_portlosssim.moc"
