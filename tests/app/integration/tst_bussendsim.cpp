// "Send" with bus operation on: the drawing drawn in the real window goes through
// "Terminals auswählen" to a virtual bus of three terminals, one of which gets its sum wrong.
#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "tests/app/integration/simwindowtest.h"
#include "app/ui/frmhaupt.h"
#include "bus/ui/frmzebu.h"
#include "graphics/drawing.h"
#include "graphics/ui/display.h"
#include "graphics/ui/frmgrafik.h"
#include "link/link.h"
#include "link/main.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/serialport.h"
#include "sim/zebusim.h"
#include "tests/graphics/support/modaldialog.h"
#include "tests/support/pixels.h"
#include "tests/support/scopeddialogs.h"

// Each test starts with the real window on three virtual terminals and a drawing already made,
// sets the bus option and the terminal table in the database, and presses toolbar button 10 to
// send. Results are read on both sides: the window that lists the terminals, and the simulator's
// bytes and displays.
class tst_bussendsim : public SimWindowTest {
    Q_OBJECT

    void busOperation(bool on, int terminals)
    {
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec(QStringLiteral("UPDATE Optionen SET rs485enable = %1").arg(on ? 1 : 0)));
        // Starts from an empty table, so no address of an earlier set-up stays behind. Address a
        // becomes "Kasse a", which puts it at list row and simulator index a - 1.
        QVERIFY(q.exec("DELETE FROM ZEBU"));
        for (int a = 1; a <= terminals; ++a) {
            q.prepare("INSERT INTO ZEBU (Adresse, Bezeichnung, aktiv, Checksum) VALUES (?, ?, 1, 1)");
            q.addBindValue(a);
            q.addBindValue(QStringLiteral("Kasse %1").arg(a));
            QVERIFY(q.exec());
        }
        // The rows were changed by plain SQL behind the window's recordset, which has to read them
        // again.
        w->rsZebu()->Requery();
    }

private Q_SLOTS:
    void init()
    {
        zebu::SimConfig config = zebu::SimConfig::bus(3);
        config.baudPace = true;
        startWindow(config);
        // A failed QVERIFY only returns from startWindow(), so without this check init() would go
        // on with pointers that may be null.
        if (QTest::currentTestFailed())
            return;
        Link::instance().setRs485Wait(20);
        grafik->toolbarButton(3)->trigger();
        drag({10, 5}, {50, 30});
        grafik->toolbarButton(6)->trigger();
        drag({60, 0}, {100, 63});
        QTRY_VERIFY(sim->received().endsWith("\x1b!C0;"));
        sim->clearReceived();
    }
    void cleanup()
    {
        // A test may have closed the program and the database with it. Otherwise the rows and the
        // option are reset so that they don't reach the next test.
        if (Database::connection().isOpen()) {
            QSqlQuery q(Database::connection());
            q.exec("DELETE FROM ZEBU");
            q.exec("UPDATE Optionen SET rs485enable = 0");
        }
        stopWindow();
    }

    void sendGoesToTheChosenTerminals()
    {
        busOperation(true, 3);
        // The last argument is an index: 1 is the terminal with address 2, "Kasse 2" in the list.
        sim->setFault(zebu::Fault::WrongChecksum, -1, 1);
        w->toolbarButton(10)->click();
        QPointer<frmZebu> zebu = w->findChild<frmZebu*>("frmZebu");
        QVERIFY(zebu);
        QVERIFY(QTest::qWaitForWindowExposed(zebu));
        QVERIFY(!sim->received().contains("GC")); // nothing sent before the user chooses

        QTest::mouseClick(zebu->cmdSenden, Qt::LeftButton);
        // One transmission serves all three displays, as the comparison below shows. The literal
        // is split because C is a hex digit and would otherwise be read as part of the \x escape.
        QCOMPARE(sim->received().count("\x1b!A255;\x1b"
                                       "C!"),
                 1);
        const QImage first = sim->display(0);
        // Identical blank displays would also pass the comparison, so the first must show a real
        // drawing.
        QVERIFY(blackPixels(first) > 500);
        for (int i = 1; i < 3; ++i)
            QCOMPARE(differingPixels(sim->display(i), first), 0);
        // Kept across the second press of "Send": reading its colour afterwards relies on the list
        // still holding the same item.
        QTreeWidgetItem* failed = zebu->ctlZebuAktivliste->topLevelItem(1);
        QCOMPARE(failed->text(0), QStringLiteral("Kasse 2"));
        QCOMPARE(failed->foreground(0).color(), QColor(255, 0, 0));
        QCOMPARE(zebu->ctlZebuAktivliste->topLevelItem(0)->foreground(0).color(), QColor(0, 128, 0));

        // "Send" again while the window is open shows the same window with its results.
        w->toolbarButton(10)->click();
        QCOMPARE(w->findChildren<frmZebu*>("frmZebu").size(), 1);
        QCOMPARE(failed->foreground(0).color(), QColor(255, 0, 0));

        // The first run must have finished on the line, or its last bytes would land in the log
        // after it is cleared.
        QTRY_VERIFY(sim->received().endsWith("\x1b!A254;"));
        sim->clearFaults();
        sim->clearReceived();
        QTest::mouseClick(zebu->cmdSenden, Qt::LeftButton);
        QTRY_VERIFY(zebu.isNull());
        // The repeat begins with address 2, the one that failed, instead of the 255 of the first
        // run.
        QVERIFY(sim->received().startsWith("\x1b!A2;\x1b"
                                           "C!\x1bGC"));
        QTRY_VERIFY(grafik->isVisible()); // the editor comes back
    }

    // The whole way a user goes: "Busbetrieb", "Anzeigen suchen", "übernehmen", bus operation on,
    // "Send", "übertragen": the drawing on all three displays, each confirmed by its checksum.
    void searchedRegisteredAndSent()
    {
        busOperation(false, 0);
        w->cmdTab->setCurrentIndex(1);
        bool searched = false;
        // Set up before the click on cmdRS485, because the dialog is modal and has to be worked
        // while that click is still running. The flag shows that the steps got past both the
        // search and the take-over.
        ModalDialog search("frmRS485", [&](QWidget* d) {
            // One more than the bus has, yet only 1, 2 and 3 may end up in the table.
            d->findChild<QLineEdit*>("txtmaxZebu")->setText(QStringLiteral("4"));
            ModalDialog::click(d, "cmdZebusuchen"); // returns when the search has ended
            ModalDialog::click(d, "cmdZebuUebernehmen");
            searched = true;
            ModalDialog::click(d, "cmdOK");
        });
        w->findChild<QPushButton*>("cmdRS485")->click();
        QVERIFY(search.ran());
        QVERIFY(searched);
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec(QStringLiteral("SELECT Adresse FROM ZEBU ORDER BY Adresse")));
        QList<int> found;
        while (q.next())
            found << q.value(0).toInt();
        QCOMPARE(found, (QList<int>{1, 2, 3}));
        QVERIFY(q.exec(QStringLiteral("UPDATE Optionen SET rs485enable = 1")));

        w->cmdTab->setCurrentIndex(0);
        for (int i = 0; i < 3; ++i)
            sim->terminal(i).feed(Main::ExpandEsc(Variablen::sESC + "GC"), 0); // the search's displays away
        sim->clearReceived();
        w->toolbarButton(10)->click();
        QPointer<frmZebu> zebu = w->findChild<frmZebu*>("frmZebu");
        QVERIFY(zebu);
        QTest::mouseClick(zebu->cmdSenden, Qt::LeftButton);
        QTRY_VERIFY(zebu.isNull()); // every row confirmed: the window goes
        const QImage first = sim->display(0);
        QVERIFY(blackPixels(first) > 500);
        for (int i = 1; i < 3; ++i)
            QCOMPARE(differingPixels(sim->display(i), first), 0);
        // Three terminals, three queries: the displays are asked one by one.
        QCOMPARE(sim->received().count("\x1b"
                                       "C?"),
                 3);
    }

    // One terminal: no window; bus operation off or no terminal: the single terminal as before.
    void oneTerminalOrNone_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("terminals");
        QTest::addColumn<bool>("viaBus");
        QTest::newRow("one terminal") << true << 1 << true;
        QTest::newRow("no terminal") << true << 0 << false;
        QTest::newRow("bus off") << false << 3 << false;
    }
    void oneTerminalOrNone()
    {
        QFETCH(bool, enabled);
        QFETCH(int, terminals);
        QFETCH(bool, viaBus);
        busOperation(enabled, terminals);
        w->toolbarButton(10)->click();
        // The window object may exist for a while; what counts here is that it isn't visible.
        QVERIFY(!w->findChild<frmZebu*>("frmZebu") || !w->findChild<frmZebu*>("frmZebu")->isVisible());
        QTRY_VERIFY(blackPixels(sim->display(0)) > 500);
        // By bus, the address and C! sequences come before the clearing GC; for the single
        // terminal the text starts with GC at once.
        QVERIFY(sim->received().startsWith(viaBus ? QByteArray("\x1b!A255;\x1b"
                                                               "C!\x1bGC")
                                                  : QByteArray("\x1bGC")));
        QTRY_VERIFY(w->findChild<frmZebu*>("frmZebu") == nullptr);
    }

    // Closing the program while the window waits for the user's choice.
    void shutDownWithTheWindowOpen()
    {
        busOperation(true, 3);
        w->toolbarButton(10)->click();
        QPointer<frmZebu> zebu = w->findChild<frmZebu*>("frmZebu");
        QVERIFY(zebu && zebu->isVisible());
        w->close();
        // A QPointer turns null when its object is destroyed, so this fails if closing merely
        // hides the window.
        QTRY_VERIFY(zebu.isNull());
    }
};

QTEST_MAIN(tst_bussendsim)
#include "tst_bussendsim.moc"
