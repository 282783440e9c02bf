// "Terminals auswählen" against a virtual bus of three terminals: the broadcast, a terminal that
// gets its sum wrong and its repeat, a silent terminal, the empty registry, one registered
// terminal, and the window going away while the transmission waits.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "bus/ui/frmzebu.h"
#include "link/link.h"
#include "link/main.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "sim/zebusim.h"
#include "tests/support/comlink.h"
#include "tests/support/pixels.h"

namespace {
const QByteArray E(1, char(27));

// A drawing over the whole display: a 240 x 64 bitmap and a line across it.
QByteArray fullDisplaySequence()
{
    QByteArray rows;
    for (int y = 0; y < 64; ++y)
        rows += QByteArray(30, '\0').fill(y % 2 ? char(0xF0) : char(0x3C)).toHex().toUpper();
    return "<ESC>GB0,0,-240,64," + rows + ";<ESC>GP 0, 0;<ESC>GL 239, 63;";
}
} // namespace

class tst_frmzebusim : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    zebu::ZebuSim* sim = nullptr;
    QPointer<frmZebu> w;
    int unloads = 0;
    const QByteArray sequence = fullDisplaySequence();

    void registry(const QList<std::tuple<int, bool, bool>>& rows)
    {
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec("DELETE FROM ZEBU"));
        for (const auto& [address, aktiv, checksum] : rows) {
            q.prepare("INSERT INTO ZEBU (Adresse, Bezeichnung, aktiv, Checksum) VALUES (?, ?, ?, ?)");
            q.addBindValue(address);
            q.addBindValue(QStringLiteral("Terminal %1").arg(address));
            q.addBindValue(aktiv ? 1 : 0);
            q.addBindValue(checksum ? 1 : 0);
            QVERIFY(q.exec());
        }
    }
    frmZebu* load()
    {
        w = new frmZebu({[this] { return sequence; },
                         [this] {
                             ++unloads;
                         }});
        return w;
    }
    QTreeWidgetItem* item(int i) const { return w->ctlZebuAktivliste->topLevelItem(i); }
    QByteArray payload() const { return E + "GC" + E + "!C0;" + Main::ExpandEsc(sequence); }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("VARNU_HOME", home.path().toUtf8());
        Database::open();
        Variablen::sESC = "<ESC>";
    }
    void init()
    {
        zebu::SimConfig config = zebu::SimConfig::bus(3);
        config.baudPace = true;
        sim = new zebu::ZebuSim(config);
        QVERIFY2(sim->isOpen(), qPrintable(sim->errorString()));
        openCom1(sim->linkPath(), QStringLiteral("115200,N,8,1"));
        Link::instance().setRs485Wait(20);
        unloads = 0;
    }
    void cleanup()
    {
        delete w.data();
        Link::instance().setCom1(nullptr);
        delete sim;
        QVERIFY(!Main::Busy());
    }
    void cleanupTestCase() { Database::close(); }

    void broadcastFailedRowAndItsRepeat()
    {
        registry({{1, true, true}, {2, true, true}, {3, true, true}});
        sim->setFault(zebu::Fault::WrongChecksum, -1, 1);
        load()->Uebertragen();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowTitle(), QString::fromUtf8("Terminals auswählen"));
        QCOMPARE(w->ctlZebuAktivliste->topLevelItemCount(), 3);

        // The window keeps handling events while it sends, and says that it sends.
        int eventsWhileSending = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] {
            if (w && !w->lblMomentbitte->isHidden() && !w->cmdSenden->isEnabled())
                ++eventsWhileSending;
        });
        tick.start(20);
        QTest::mouseClick(w->cmdSenden, Qt::LeftButton);
        QVERIFY(eventsWhileSending > 3);
        QVERIFY(w->lblMomentbitte->isHidden());
        QVERIFY(w->cmdSenden->isEnabled());

        QCOMPARE(sim->received().count(E + "!A255;" + E + "C!"), 1);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(blackPixels(sim->display(i)) > 3000);
            QCOMPARE(differingPixels(sim->display(i), sim->display(0)), 0);
        }
        QCOMPARE(item(0)->foreground(0).color(), QColor(0, 128, 0));
        QCOMPARE(item(0)->checkState(0), Qt::Unchecked);
        QCOMPARE(item(1)->foreground(0).color(), QColor(255, 0, 0));
        QCOMPARE(item(1)->checkState(0), Qt::Checked);
        QCOMPARE(item(2)->foreground(0).color(), QColor(0, 128, 0));
        QVERIFY(w->isVisible());
        QCOMPARE(unloads, 0);

        // Repeat: only the failed terminal, one by one, and then the window goes.
        QTRY_VERIFY(sim->received().endsWith(E + "!A254;"));
        sim->clearFaults();
        sim->clearReceived();
        QTest::mouseClick(w->cmdSenden, Qt::LeftButton);
        QTRY_VERIFY(w.isNull());
        QCOMPARE(unloads, 1);
        QTRY_VERIFY(sim->received().endsWith(E + "!A254;"));
        const QByteArray line = sim->received();
        QVERIFY(line.startsWith(E + "!A2;" + E + "C!" + payload() + E + "C?"));
        QVERIFY(!line.contains("!A1;") && !line.contains("!A3;") && !line.contains("!A255;"));
    }

    // A terminal that stops answering: its query times out, which reads as a failed row.
    void silentTerminalIsShownFailed()
    {
        registry({{1, true, true}, {2, true, true}, {3, true, true}});
        sim->setFault(zebu::Fault::NoAnswer, -1, 2);
        load()->Uebertragen();
        w->cmdSenden_Click();
        QVERIFY(w);
        QCOMPARE(item(0)->foreground(0).color(), QColor(0, 128, 0));
        QCOMPARE(item(1)->foreground(0).color(), QColor(0, 128, 0));
        QCOMPARE(item(2)->foreground(0).color(), QColor(255, 0, 0));
        QCOMPARE(item(2)->checkState(0), Qt::Checked);
        QVERIFY(blackPixels(sim->display(2)) > 3000); // it got the drawing, it only said nothing
    }

    // "alle" / "keines" and a row click that leaves the colours visible; one unchecked row makes
    // it one by one, terminals without a checksum are served without a question.
    void choiceOfTerminals()
    {
        registry({{1, true, false}, {2, true, true}, {3, true, true}});
        load()->Uebertragen();
        w->cmdZebuKeinsAktiv->click();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(item(i)->checkState(0), Qt::Unchecked);
        w->cmdZebuAlleAktiv->click();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(item(i)->checkState(0), Qt::Checked);
        item(1)->setCheckState(0, Qt::Unchecked);
        w->ctlZebuAktivliste->setCurrentItem(item(0));
        emit w->ctlZebuAktivliste->itemClicked(item(0), 0);
        QVERIFY(w->ctlZebuAktivliste->selectedItems().isEmpty());
        w->cmdSenden_Click();
        QTRY_VERIFY(w.isNull());
        QTRY_VERIFY(sim->received().endsWith(E + "!A254;"));
        QCOMPARE(sim->received(),
                 E + "!A1;" + E + "C!" + payload() + E + "!A3;" + E + "C!" + payload() + E + "C?" + E + "!A254;");
        QVERIFY(blackPixels(sim->display(0)) > 3000);
        QCOMPARE(blackPixels(sim->display(1)), 0);
        QVERIFY(blackPixels(sim->display(2)) > 3000);
    }

    // An empty registry gives the row "Standard": a broadcast without verification.
    void emptyRegistryBroadcastsWithoutVerifying()
    {
        registry({});
        load();
        QCOMPARE(w->ctlZebuAktivliste->topLevelItemCount(), 1);
        QCOMPARE(item(0)->text(0), QStringLiteral("Standard"));
        QCOMPARE(item(0)->checkState(0), Qt::Checked);
        w->Uebertragen();
        QTRY_VERIFY(w.isNull());
        QTRY_VERIFY(sim->received().endsWith(E + "!A254;" + E + "!A254;"));
        QCOMPARE(sim->received(), E + "!A255;" + E + "C!" + payload() + E + "!A254;" + E + "!A254;");
        for (int i = 0; i < 3; ++i)
            QVERIFY(blackPixels(sim->display(i)) > 3000);
    }

    // One registered terminal: sent at once, the window never shown and gone even on a mismatch.
    void oneTerminalAtOnceEvenWhenItFails()
    {
        registry({{2, true, true}});
        sim->setFault(zebu::Fault::WrongChecksum, -1, 1);
        bool shown = false;
        load();
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] { shown = shown || (w && w->isVisible()); });
        look.start(10);
        w->Uebertragen();
        QTRY_VERIFY(w.isNull());
        QVERIFY(!shown);
        QCOMPARE(unloads, 1);
        QVERIFY(sim->received().contains(E + "!A2;" + E + "C?"));
        QVERIFY(blackPixels(sim->display(1)) > 3000);
    }

    // The window goes while the drawing is still on its way: the transmission stops at its next
    // look, deselects the terminals and touches nothing of the window any more.
    void windowGoesDuringTheTransmission_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("abbrechen") << 0;
        QTest::newRow("closed") << 1;
        QTest::newRow("deleted") << 2;
    }
    void windowGoesDuringTheTransmission()
    {
        QFETCH(int, how);
        registry({{1, true, true}, {2, true, true}, {3, true, true}});
        load()->Uebertragen();
        bool done = false;
        connect(sim, &zebu::ZebuSim::bytesReceived, this, [&] {
            if (done || !sim->received().contains(E + "!C0;"))
                return;
            done = true;
            QTimer::singleShot(0, this, [&, how] {
                if (how == 0)
                    QTest::mouseClick(w->cmdAbbruch, Qt::LeftButton);
                else if (how == 1)
                    w->close();
                else
                    delete w.data();
            });
        });
        w->cmdSenden_Click();
        QVERIFY(done);
        QTRY_VERIFY(w.isNull());
        QTRY_VERIFY(sim->received().endsWith(E + "!A254;"));
        QVERIFY(!sim->received().contains(E + "C?"));
        QCOMPARE(unloads, how == 2 ? 0 : 1);
    }
};

QTEST_MAIN(tst_frmzebusim)
#include "tst_frmzebusim.moc"
