/*
 * Takes the RS485 window through searching, storing, editing and activating terminals while a
 * simulator answers on the line and records what it receives. start() brings up the simulator, the
 * link and the window in that order; the tests then call the window's click handlers and compare
 * the window's lists, the ZEBU table and the recorded bytes. A search runs to its end inside
 * cmdZebusuchen_Click(), so tests that interrupt one connect to addressProbed before the call.
 * init() empties the table and cleanup() takes the window, the link and the simulator down again.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "bus/rs485search.h"
#include "bus/ui/frmrs485.h"
#include "link/link.h"
#include "link/main.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "sim/zebusim.h"
#include "tests/support/comlink.h"
#include "tests/support/scopeddialogs.h"

// The bus window against a bus of virtual terminals on a pseudo-terminal.
namespace {
// Turns a command text into the bytes that go over the line, so that it can be looked for in
// sim->received().
QByteArray wire(const QByteArray& text) { return Main::ExpandEsc(text); }

// One ZEBU row; the members follow the column order of the SELECT in table(), which fills them by
// position.
struct Stored {
    int adresse;
    QString bezeichnung;
    int aktiv;
    int checksum;
};
QList<Stored> table()
{
    QList<Stored> out;
    QSqlQuery q(Database::connection());
    q.exec(QStringLiteral("SELECT Adresse, Bezeichnung, aktiv, Checksum FROM ZEBU ORDER BY Adresse"));
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()});
    return out;
}

// Repeated addresses are kept: {1, 2, 2} gives three terminals, two of which answer at address 2.
zebu::SimConfig busAt(const QList<int>& addresses)
{
    zebu::SimConfig c;
    c.terminals.clear();
    for (int a : addresses) {
        zebu::TerminalConfig t;
        t.address = a;
        c.terminals.append(t);
    }
    return c;
}
} // namespace

class tst_rs485_sim : public QObject {
    Q_OBJECT
    std::unique_ptr<zebu::ZebuSim> sim;
    // Turns null when the window is deleted, so cleanup() can delete it again without harm after a
    // test in which it has already gone.
    QPointer<frmRS485> window;

    void start(const zebu::SimConfig& config)
    {
        sim = std::make_unique<zebu::ZebuSim>(config);
        QVERIFY2(sim->isOpen(), qPrintable(sim->errorString()));
        // The link path belongs to the running simulator, so the simulator has to exist before
        // COM1 is opened.
        openCom1(sim->linkPath());
        window = new frmRS485;
        window->setZebuSource(QStringLiteral("select * from ZEBU Order by Adresse"));
        window->show();
    }
    // The search list starts at address 0 and gains one row per probed address, so index and
    // address are the same. An address not yet probed has no row, and the result is null.
    QTreeWidgetItem* row(int address) const { return window->ctlZebuSuchListe->topLevelItem(address); }
    QString result(int address) const { return row(address)->text(frmRS485::Testergebnis); }

private Q_SLOTS:
    void initTestCase()
    {
        Database::open();
        Link::instance().setRs485Wait(5);
    }
    void cleanupTestCase() { Database::close(); }
    void init() { QSqlQuery(Database::connection()).exec(QStringLiteral("DELETE FROM ZEBU")); }
    void cleanup()
    {
        // The window goes first, while the link and the simulator still exist; COM1 is closed
        // before its other end disappears.
        delete window.data();
        Link::instance().setCom1(nullptr);
        sim.reset();
    }

    void findsStoresAndShowsThreeTerminals()
    {
        start(zebu::SimConfig::bus(3));
        ScopedDialogs boxes;
        window->txtmaxZebu->setText(QStringLiteral("5"));
        window->cmdZebusuchen_Click();
        QCOMPARE(boxes.texts(), QStringList());
        // A maximum of 5 is inclusive and counting starts at 0, which makes six rows.
        QCOMPARE(window->ctlZebuSuchListe->topLevelItemCount(), 6);
        for (int a = 0; a <= 5; ++a) {
            // bus(3) occupies addresses 1 to 3, so 0, 4 and 5 must time out.
            const bool present = a >= 1 && a <= 3;
            QCOMPARE(row(a)->text(frmRS485::Beschreibung), Rs485::Beschreibung(a));
            QCOMPARE(result(a), present ? QStringLiteral("ok") : QStringLiteral("nicht vorhanden"));
            QCOMPARE(row(a)->text(frmRS485::Rueckgabewert),
                     present ? QStringLiteral("2.31-F512") : QStringLiteral("TimeOut"));
            QCOMPARE(row(a)->checkState(0), present ? Qt::Checked : Qt::Unchecked);
            QCOMPARE(sim->received().contains(wire(Rs485::FoundDisplay(a))), present);
        }
        QVERIFY(!sim->received().contains(wire(Rs485::SelectCommand(6))));
        QVERIFY(window->cmdZebuUebernehmen->isEnabled());
        QVERIFY(window->cmdZebusuchen->isEnabled());
        // The search must leave the shared timeout timer at 1000 ms; the cancelled search below is
        // held to the same value.
        QCOMPARE(Link::instance().tmrTimeout().interval(), 1000);

        window->cmdZebuUebernehmen_Click();
        window->cmdZebuUebernehmen_Click(); // a second time adds nothing
        const QList<Stored> stored = table();
        QCOMPARE(stored.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(stored[i].adresse, i + 1);
            QCOMPARE(stored[i].bezeichnung, Rs485::Beschreibung(i + 1));
            QCOMPARE(stored[i].aktiv, 1);
        }
        QCOMPARE(window->ctlZebuListe->rowCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(window->ctlZebuListe->item(i, frmRS485::Adresse)->text(), QString::number(i + 1));
            QCOMPARE(window->ctlZebuListe->item(i, frmRS485::Bezeichnung)->text(), Rs485::Beschreibung(i + 1));
            QCOMPARE(window->ctlZebuListe->item(i, frmRS485::Aktiv)->checkState(), Qt::Checked);
        }

        window->cmdClearZebuData_Click();
        QVERIFY(table().isEmpty());
        QCOMPARE(window->ctlZebuListe->rowCount(), 0);
        window->cmdClearZebuData_Click(); // empty: nothing, no message
        QCOMPARE(boxes.texts(), QStringList());
    }

    void twoTerminalsAtOneAddressConflict()
    {
        start(busAt({1, 2, 2}));
        ScopedDialogs boxes;
        window->txtmaxZebu->setText(QStringLiteral("3"));
        window->cmdZebusuchen_Click();
        QCOMPARE(result(1), QStringLiteral("ok"));
        QCOMPARE(result(2), QStringLiteral("Fehler/Kollision"));
        // A row left unchecked is not taken over, which is why only address 1 of the three probed
        // ends up in the table.
        QCOMPARE(row(2)->checkState(0), Qt::Unchecked);
        QCOMPARE(row(2)->foreground(0).color(), QColor(255, 0, 0));
        QCOMPARE(result(3), QStringLiteral("nicht vorhanden"));
        QVERIFY(sim->received().contains(wire(Rs485::ConflictDisplay(2))));
        QVERIFY(!sim->received().contains(wire(Rs485::FoundDisplay(2))));
        window->cmdZebuUebernehmen_Click();
        QCOMPARE(table().size(), 1);
        QCOMPARE(table().first().adresse, 1);
    }

    void searchEndsWhenCancelledOrClosed_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("abbrechen") << false;
        QTest::newRow("window closed") << true;
    }
    void searchEndsWhenCancelledOrClosed()
    {
        QFETCH(bool, close);
        start(zebu::SimConfig::bus(3));
        // Called from inside the running search once address 1 is done. Stopping here means
        // address 2 is never selected and only the rows for 0 and 1 exist.
        connect(window, &frmRS485::addressProbed, window, [this, close](int address) {
            if (address == 1) {
                QVERIFY(window->cmdAbbrechen->isEnabled());
                // close() returns a bool and click() nothing; the cast gives both branches the
                // same type.
                close ? void(window->close()) : window->cmdAbbrechen->click();
            }
        });
        window->txtmaxZebu->setText(QStringLiteral("10"));
        window->cmdZebusuchen_Click();
        // The window is still used after close(), so closing must end the search without deleting
        // the window.
        QVERIFY(!window->searching());
        QVERIFY(!sim->received().contains(wire(Rs485::SelectCommand(2))));
        QCOMPARE(window->ctlZebuSuchListe->topLevelItemCount(), 2);
        QVERIFY(window->cmdZebusuchen->isEnabled());
        QVERIFY(!window->cmdAbbrechen->isEnabled());
        QCOMPARE(Link::instance().tmrTimeout().interval(), 1000);
    }

    void windowDeletedDuringTheSearch()
    {
        start(zebu::SimConfig::bus(3));
        connect(window, &frmRS485::addressProbed, window, [this](int address) {
            // Deleting waits for the event loop, so the window does not vanish inside its own
            // signal. The search may have selected address 2 by then, so the check below is for
            // address 3.
            if (address == 1)
                QTimer::singleShot(0, [this] { delete window.data(); });
        });
        window->txtmaxZebu->setText(QStringLiteral("10"));
        window->cmdZebusuchen_Click();
        QVERIFY(window.isNull());
        QVERIFY(!sim->received().contains(wire(Rs485::SelectCommand(3))));
        // The busy state must be released even though the window that started the search no longer
        // exists.
        QVERIFY(!Main::Busy());
    }

    void lineVanishingEndsTheSearchWithAMessage()
    {
        start(zebu::SimConfig::bus(3));
        connect(window, &frmRS485::addressProbed, window, [this](int address) {
            if (address == 1)
                sim->dropLink();
        });
        ScopedDialogs boxes;
        window->txtmaxZebu->setText(QStringLiteral("10"));
        window->cmdZebusuchen_Click();
        // The line drops after address 1 has been probed, so the failure shows at address 2, which
        // gets no row.
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral(
                     "Die Verbindung zum Terminal ist unterbrochen. Die Suche wurde bei Adresse 2 beendet.")});
        QCOMPARE(window->ctlZebuSuchListe->topLevelItemCount(), 2);
        QVERIFY(window->cmdZebusuchen->isEnabled());
        // The terminal found before the break can still be stored.
        window->cmdZebuUebernehmen_Click();
        QCOMPARE(table().size(), 1);
    }

    void gridRefusesBadAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("outside") << "300"
                                 << "Die Adresse muss eine ganze Zahl von 0 bis 255 sein.";
        QTest::newRow("duplicate") << "2"
                                   << "Die Adresse 2 ist schon eingetragen.";
        QTest::newRow("accepted") << "254"
                                  << "";
    }
    void gridRefusesBadAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec(QStringLiteral(
            "INSERT INTO ZEBU (Adresse, Bezeichnung, aktiv, Checksum) VALUES (1, 'a', 1, 0), (2, 'b', 1, 0)")));
        // The rows are inserted before this call because the window fills its grid from the table
        // while it is being set up.
        start(zebu::SimConfig::bus(1));
        QCOMPARE(window->ctlZebuListe->rowCount(), 2);
        ScopedDialogs boxes;
        // Edits the row holding address 1. Changing the cell is enough to trigger the check; no
        // button is involved.
        window->ctlZebuListe->item(0, frmRS485::Adresse)->setText(typed);
        QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // "254" is stored as typed, while "300" and "2" leave the old address 1 in place.
        const int expected = message.isEmpty() ? typed.toInt() : 1;
        // The table is read in address order, so an accepted 254 is now the last row and a refused
        // edit leaves 1 as the first.
        QCOMPARE(table().last().adresse == expected || table().first().adresse == expected, true);
        QCOMPARE(table().size(), 2);
        // The grid shows the table again (stored value, in address order).
        const int shownRow = message.isEmpty() ? 1 : 0;
        QTRY_COMPARE(window->ctlZebuListe->item(shownRow, frmRS485::Adresse)->text(), QString::number(expected));
    }

    void activating_data()
    {
        QTest::addColumn<bool>("alle");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        // The typed 7 must be ignored when all terminals are addressed: the command carries 255.
        QTest::newRow("alle") << true << "7" << QByteArray("\x1b!A255;");
        QTest::newRow("Adresse 2") << false << "2" << QByteArray("\x1b!A2;");
    }
    void activating()
    {
        QFETCH(bool, alle);
        QFETCH(QString, typed);
        start(zebu::SimConfig::bus(3));
        // Both start at values other than those expected at the end, so the checks for 0.0 and 2
        // show that activating has set them.
        Variablen::dFirmwareVersion = 2.31;
        Variablen::iFlashStatus = -1;
        window->ctlzebuaktiv[alle ? 1 : 0]->setChecked(true);
        window->txtZebuAktiv->setText(typed);
        // Drops whatever arrived during start(), because the comparison below is with the whole
        // recording.
        sim->clearReceived();
        window->cmdZebuAktivieren_Click();
        QFETCH(QByteArray, sent);
        // The bytes reach the simulator through its own event handling, so the comparison is
        // retried until they are there.
        QTRY_COMPARE(sim->received(), sent);
        QCOMPARE(Variablen::dFirmwareVersion, 0.0);
        QCOMPARE(Variablen::iFlashStatus, 2);
    }
};

QTEST_MAIN(tst_rs485_sim)
#include "tst_rs485_sim.moc"
