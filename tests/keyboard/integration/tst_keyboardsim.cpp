// The pages "Matrix-Tastatur" and "AT-Tastatur" in the real main window against the virtual
// terminal: tables made, stored, sent and activated; keys pressed on the terminal arrive raw and
// recoded; "vom Mini-Terminal lesen" and a new start show the same table again.
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "keyboard/ui/attastaturpage.h"
#include "keyboard/ui/matrixtastaturpage.h"
#include "link/main.h"
#include "platform/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/varnuerror.h"
#include "tests/app/integration/simwindowtest.h"
#include "tests/support/waitfor.h"

using keyboard::fieldIndex;

namespace {
// One record of table Makro. The defaults mean that nothing was found: an empty typ is how the
// delete test sees that a table is gone.
struct Stored {
    QString typ, wert;
    int nr = -1, ausgang = -1, eingang = -1;
};
// Reads the record with its own query instead of through the page, so the checks see what is in
// the database and not what the page shows. A failing query and an unknown name both give a
// default Stored.
Stored storedTable(const QString& name)
{
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("SELECT Typ, Wert, Nr_im_Display, ausgang, eingang FROM Makro WHERE Bezeichnung = ?"));
    q.addBindValue(name);
    if (!q.exec() || !q.next())
        return {};
    // The values fill Stored by position, so the order of the columns in the SELECT and of the
    // members in Stored must stay the same.
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt()};
}
// The table that makeMatrixTable() enters, as it is stored: number 4, then 16 values for two rows
// of eight. Row 2 is eight times 41, the hex code of "A"; row 3 is FF, 42 for "B", and six more
// FF, where FF stands for an empty field. The <ESC> is written out and becomes the real byte when
// sent.
const QByteArray kMatrixTable =
    "<ESC>EWK4,90" + QByteArray(",41").repeated(8) + ",FF,42" + QByteArray(",FF").repeated(6) + ";";
} // namespace

// Each test runs in a window of its own, started in init() and connected to the virtual terminal.
// Matrix tests share makeMatrixTable() to enter a known table and checkMatrixGrid() to find it
// again after reading back, a new start or moving between records. AT tests fill the list with
// DisplayATTab() or really learn it through learn(), which plays the keys as steps. Boxes are
// answered from a queue, so an answer has to be queued before the click that asks.
class tst_keyboardsim : public SimWindowTest {
    Q_OBJECT
    MatrixTastaturPage* matrix = nullptr;
    // Both pages belong to the window, so these pointers are void after stopWindow().
    ATTastaturPage* at = nullptr;

    // Has to follow every startWindow(), as a new window brings new pages.
    void findPages()
    {
        matrix = w->findChild<MatrixTastaturPage*>("MatrixTastaturPage");
        at = w->findChild<ATTastaturPage*>("ATTastaturPage");
        QVERIFY(matrix && at);
    }
    // Rows 2 and 3, table 4: row 2 all "A", in row 3 column 1 "B", the rest empty.
    void makeMatrixTable()
    {
        w->cmdTab->setCurrentIndex(6);
        w->toolbarButton(6)->click(); // "neu"
        // The placeholder shows that the page is on a new record and not on an existing table.
        QCOMPARE(matrix->cboTastTabBez->currentText(), QStringLiteral("(neuer Name)"));
        // The rows are all chosen after "neu"; a click drops one, which leaves 2 and 3.
        for (int r : {0, 1, 4, 5, 6, 7})
            matrix->chkTastZeile(r)->click();
        // Rows count from the high end: row r is bit 7 - r. Row 2 gives bit 5 (32) and row 3 bit 4
        // (16), together 48 or 0x30.
        QCOMPARE(Variablen::iAusgangMaske, 0x30);
        matrix->txtTastTabNr->setText(QStringLiteral("4"));
        for (int c = 0; c < 8; ++c)
            matrix->txtTastMatrix(fieldIndex(2, c))->setText(QStringLiteral("A"));
        matrix->txtTastMatrix(fieldIndex(3, 1))->setText(QStringLiteral("B"));
        // Checked here, so that a wrong entry shows up before a test stores or sends the table.
        QCOMPARE(matrix->CreateTastTab(), kMatrixTable);
    }
    // Expects exactly the table of makeMatrixTable(). The FF values of row 3 must come back as
    // empty fields and not as text, and row 0 stands for the rows that were not chosen.
    void checkMatrixGrid()
    {
        for (int r = 0; r < 8; ++r)
            QCOMPARE(matrix->chkTastZeile(r)->isChecked(), r == 2 || r == 3);
        for (int c = 0; c < 8; ++c) {
            QVERIFY(matrix->chkTastSpalte(c)->isChecked());
            QCOMPARE(matrix->txtTastMatrix(fieldIndex(2, c))->text(), QStringLiteral("A"));
            QCOMPARE(matrix->txtTastMatrix(fieldIndex(3, c))->text(), c == 1 ? QStringLiteral("B") : QString());
            // isHidden() tells whether the field itself was hidden. isVisible() would also be
            // false when just the page around it is not showing, as can be after a new start.
            QVERIFY(matrix->txtTastMatrix(fieldIndex(0, c))->isHidden());
        }
    }
    // Empties the grid by way of the row boxes, since dropping a row clears its fields. With rows
    // 2 and 3 chosen, the first loop drops these two and chooses the other six; the second chooses
    // 2 and 3 again. In the end all rows are chosen and empty, which differs from the table to be
    // read back.
    void clearMatrixGrid()
    {
        for (int r = 0; r < 8; ++r)
            matrix->chkTastZeile(r)->click();
        for (int r = 0; r < 8; ++r)
            if (!matrix->chkTastZeile(r)->isChecked())
                matrix->chkTastZeile(r)->click();
        for (int k = 0; k < 64; ++k)
            QVERIFY(matrix->txtTastMatrix(k)->text().isEmpty());
    }
    // The learn loop runs inside the click on "beginnen"; the terminal's keys are pressed
    // meanwhile by steps, each run once its condition holds (checked on a timer, so nothing
    // here waits inside the loop's own wait). Afterwards, or after 10 s, "fertig" ends it.
    struct Step {
        // Asked on each tick until it holds, so it should look at the state without changing it or
        // waiting.
        std::function<bool()> when;
        // Run once, from the timer and thus inside the learn loop.
        std::function<void()> then;
    };
    // Returns true when all steps have run, and false when the 10 s were over first. An empty list
    // is allowed: the first tick then clicks "fertig", which leaves a list without pairs.
    bool learn(QList<Step> steps)
    {
        at->cmdATTab->setCurrentIndex(1);
        // A step may close the window. If the page is deleted by that, the pointer turns null and
        // the timer no longer touches it.
        const QPointer<ATTastaturPage> page(at);
        QTimer tick;
        QDeadlineTimer deadline(10000);
        bool done = false;
        // The lambda refers to locals of learn(). That holds because the timer is a local too, and
        // the connection ends with it.
        connect(&tick, &QTimer::timeout, this, [&] {
            // Steps whose conditions already hold run in the same tick; the first one that does
            // not hold stops the row, so the order is kept.
            while (!steps.isEmpty() && page && steps.first().when()) {
                // Taken off the list before it runs: if the action handles events and the timer
                // fires within it, the same step must not run a second time.
                const Step step = steps.takeFirst();
                step.then();
            }
            if ((steps.isEmpty() || deadline.hasExpired()) && !done) {
                // Set before the click, so that a tick arriving during it does not click "fertig"
                // again.
                done = true;
                tick.stop();
                if (page)
                    page->cmdATumkodierenEnde->click();
            }
        });
        // Has to run before the click on "beginnen", which does not return until learning is over.
        tick.start(5);
        at->cmdATumkodierenStart->click();
        return steps.isEmpty();
    }
    // A step for the moment when the page wants the old key: its arrow is shown and the code
    // beside it is empty. Asking for both keeps the key back while a former code is still on show.
    Step waitOld(std::function<void()> then)
    {
        return {[this] { return at && !at->lblATalterCodePfeil->isHidden() && at->lblATalterCode->text().isEmpty(); },
                std::move(then)};
    }
    // The counterpart for the new key, where the arrow alone tells that the page is ready.
    Step waitNew(std::function<void()> then)
    {
        return {[this] { return at && !at->lblATneuerCodePfeil->isHidden(); }, std::move(then)};
    }
    Step key(char c)
    {
        return {[] { return true; },
                [this, c] {
                    sim->injectAtKey(quint8(c));
                }};
    }
    // Old key, new key, and the list holds pairs afterwards.
    QList<Step> press(char alt, char neu, int pairsAfter)
    {
        // The last of the three steps does nothing but wait for the list to reach its size, so a
        // step that follows sees the finished pair. The size need not grow: learning a known old
        // key again replaces its pair.
        return {waitOld([this, alt] { sim->injectAtKey(quint8(alt)); }),
                waitNew([this, neu] { sim->injectAtKey(quint8(neu)); }),
                {[this, pairsAfter] { return at->lernListe().paare().size() == pairsAfter; },
                 [] {
                 }}};
    }

private Q_SLOTS:
    void init()
    {
        startWindow({});
        // A failed check in startWindow() leaves just that function, so the failure has to be
        // asked for before searching a window that may not exist.
        if (!QTest::currentTestFailed())
            findPages();
    }
    void cleanup() { stopWindow(); }

    void startupBindsTheKeyboardDataControls()
    {
        // Both pages keep their tables in Makro, told apart by typ alone.
        QCOMPARE(matrix->ctlTastData->recordSource(), QStringLiteral("select * from Makro where typ = 'MatrixTab'"));
        QCOMPARE(at->ctlATData->recordSource(), QStringLiteral("select * from Makro where typ = 'ATTab'"));
        QCOMPARE(w->startupMissing(), QStringList()); // a missing binding would be listed here
    }

    void rawMatrixKeyIsShownInItsField()
    {
        w->cmdTab->setCurrentIndex(6);
        sim->injectMatrixKey(1, 3); // 147
        // Without a table the key arrives as its raw code: 147 is hex 93, written &93 in the
        // field.
        QTRY_COMPARE(matrix->txtTastMatrix(25)->text(), QStringLiteral("&93"));
        QCOMPARE(matrix->iTastFeld(), 25);
        // Compared at once, without polling, because the timeout will soon take the colour away.
        QCOMPARE(matrix->txtTastMatrix(25)->palette().color(QPalette::Base), MatrixTastaturPage::kHighlight);
        // The timeout removes the highlight and the plain text.
        QTRY_COMPARE(matrix->txtTastMatrix(25)->palette().color(QPalette::Base), QColor(Qt::white));
        QVERIFY(matrix->lblTastKlartext->text().isEmpty());
    }

    void matrixTableStoredSentRecodedAndReadBack()
    {
        makeMatrixTable();
        // The name for the box that the save opens; the click does not return before that box is
        // answered.
        boxes->queue(Dialogs::Answer::Ok, QStringLiteral("Tasten A"));
        w->toolbarButton(8)->click(); // save
        const Stored s = storedTable(QStringLiteral("Tasten A"));
        QCOMPARE(s.typ, QStringLiteral("MatrixTab"));
        QCOMPARE(s.wert, QString::fromLatin1(kMatrixTable));
        QCOMPARE(s.nr, 4);
        // The row mask, the same 0x30 as in makeMatrixTable(); 255 below means all eight columns.
        QCOMPARE(s.ausgang, 0x30);
        QCOMPARE(s.eingang, 255);
        QCOMPARE(matrix->cboTastTabBez->currentText(), QStringLiteral("Tasten A"));
        QCOMPARE(boxes->texts(), QStringList{QString::fromUtf8("Bezeichnung für diese Tastaturtabelle :")});
        // The box that asked for the name is done with; from here on a box would mean that sending
        // failed.
        Dialogs::clearHistory();

        matrix->cmdSetMatrixTab->click();
        QTRY_COMPARE(sim->terminal().activeMatrixTable(), 4);
        QCOMPARE(boxes->texts(), QStringList());
        // The terminal gets the real escape byte, so the written-out <ESC> is expanded before
        // comparing.
        QVERIFY(sim->received().contains(Main::ExpandEsc(kMatrixTable)));

        // Recoded keys: the first field holding the character lights up.
        sim->injectMatrixKey(3, 1);
        // "B" is in one field alone, so here the field found is also the key pressed.
        QTRY_COMPARE(matrix->iTastFeld(), fieldIndex(3, 1));
        QCOMPARE(matrix->lblTastKlartext->text(), QStringLiteral("(Klartext bei gesetzter Umkodiertabelle)B"));
        sim->injectMatrixKey(2, 5);
        // Column 5 was pressed, but "A" fills the whole row, so the first field, column 0, is the
        // one marked.
        QTRY_COMPARE(matrix->iTastFeld(), fieldIndex(2, 0));
        QVERIFY(matrix->lblTastKlartext->text().endsWith(QStringLiteral("BA")));

        // "vom Mini-Terminal lesen" shows the terminal's state and the table again.
        clearMatrixGrid();
        matrix->cmdMatrixRead->click();
        // No waiting here: the reading takes place within the click and ends with one box.
        QCOMPARE(boxes->texts().size(), 1);
        QVERIFY2(boxes->texts().first().contains(QStringLiteral("EMK4")), qPrintable(boxes->texts().first()));
        checkMatrixGrid();

        // A new start shows the stored table from the database.
        stopWindow();
        startWindow({});
        // The old page pointers went with the first window and must be renewed before the checks.
        findPages();
        QCOMPARE(matrix->cboTastTabBez->currentText(), QStringLiteral("Tasten A"));
        QCOMPARE(matrix->txtTastTabNr->text(), QStringLiteral("4"));
        checkMatrixGrid();
    }

    void rowsColumnsAndFieldCheck()
    {
        w->cmdTab->setCurrentIndex(6);
        w->toolbarButton(6)->click();
        for (int k = 0; k < 64; ++k)
            matrix->txtTastMatrix(k)->setText(QStringLiteral("A"));
        matrix->chkTastZeile(5)->click(); // dropped: its fields hidden and emptied, bit 2 clear
        // Row 5 is bit 7 - 5 = 2, worth 4, so 251 remains.
        QCOMPARE(Variablen::iAusgangMaske, 255 - 4);
        for (int c = 0; c < 8; ++c) {
            QVERIFY(matrix->txtTastMatrix(fieldIndex(5, c))->isHidden());
            QVERIFY(matrix->txtTastMatrix(fieldIndex(5, c))->text().isEmpty());
        }
        matrix->chkTastSpalte(0)->click();
        // Columns count the other way round from rows: column 0 is bit 0, so 255 - 1 = 254.
        QCOMPARE(Variablen::iEingangMaske, 254);
        QVERIFY(matrix->txtTastMatrix(fieldIndex(1, 0))->isHidden());
        matrix->chkTastSpalte(0)->click(); // chosen again: shown for the chosen rows only
        QVERIFY(!matrix->txtTastMatrix(fieldIndex(1, 0))->isHidden());
        // A field shows when both its row and its column are chosen, and row 5 is still dropped.
        QVERIFY(matrix->txtTastMatrix(fieldIndex(5, 0))->isHidden());

        // Leaving a field runs the check.
        QLineEdit* field = matrix->txtTastMatrix(fieldIndex(2, 3));
        // The loop above put "A" here; without clearing, the typed text would be added to it.
        field->clear();
        w->activateWindow();
        // A field gets the focus just in an active window, and without focus there is no leaving
        // and no check.
        QVERIFY(QTest::qWaitForWindowActive(w));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("&d"));
        matrix->txtTastTabNr->setFocus(); // leaves the field
        // One hex digit is accepted and filled up to two.
        QTRY_COMPARE(field->text(), QStringLiteral("&0D"));
        QVERIFY(boxes->texts().isEmpty());
        field->setText(QStringLiteral("&G"));
        // Setting the text moves no focus, so the check is called directly. "G" is no hex digit:
        // the result is false, the field is emptied and the message appears.
        QVERIFY(!matrix->txtTastMatrix_LostFocus(fieldIndex(2, 3)));
        QVERIFY(field->text().isEmpty());
        QCOMPARE(boxes->texts(), QStringList{keyboard::notationMessage()});
    }

    void truncatedTableShowsWhatCanBeRead()
    {
        makeMatrixTable();
        boxes->queue(Dialogs::Answer::Ok, QStringLiteral("kurz"));
        w->toolbarButton(8)->click();
        Dialogs::clearHistory();
        matrix->DisplayTastTab("<ESC>EWK4,90,41,42");
        // After 90 there are two values, 41 and 42, where two rows of eight need 16. They go to
        // the first two fields of row 2 as "A" and "B".
        QCOMPARE(boxes->texts(), QStringList{"Tabelle unvollständig: 2 von 16 Werten / DisplayTastTab"});
        QCOMPARE(matrix->txtTastMatrix(fieldIndex(2, 0))->text(), QStringLiteral("A"));
        QCOMPARE(matrix->txtTastMatrix(fieldIndex(2, 1))->text(), QStringLiteral("B"));
        // This field held "A" and the next one "B" from makeMatrixTable(), so both being empty
        // shows that no remains of the old table stay.
        QVERIFY(matrix->txtTastMatrix(fieldIndex(2, 2))->text().isEmpty());
        QVERIFY(matrix->txtTastMatrix(fieldIndex(3, 1))->text().isEmpty());
    }

    void arrowsOfTheDataControlShowTheirTable()
    {
        makeMatrixTable();
        boxes->queue(Dialogs::Answer::Ok, QStringLiteral("erste"));
        w->toolbarButton(8)->click();
        w->toolbarButton(6)->click();
        // Leaves row 0 alone, so the second table shares no row with the first.
        for (int r = 1; r < 8; ++r)
            matrix->chkTastZeile(r)->click();
        matrix->txtTastMatrix(0)->setText(QStringLiteral("Z"));
        boxes->queue(Dialogs::Answer::Ok, QStringLiteral("zweite"));
        w->toolbarButton(8)->click();

        // After the save the data control stands on "zweite", so one step back is "erste".
        matrix->ctlTastData->movePrevious();
        QCOMPARE(matrix->cboTastTabBez->currentText(), QStringLiteral("erste"));
        checkMatrixGrid();
        matrix->ctlTastData->moveNext();
        QCOMPARE(matrix->cboTastTabBez->currentText(), QStringLiteral("zweite"));
        QCOMPARE(matrix->txtTastMatrix(0)->text(), QStringLiteral("Z"));
        // Row 2 belonged to "erste": moving between records must bring the choice of rows along
        // and not just the texts.
        QVERIFY(matrix->txtTastMatrix(fieldIndex(2, 0))->isHidden());
    }

    void deleteTableFromToolbar()
    {
        makeMatrixTable();
        boxes->queue(Dialogs::Answer::Ok, QStringLiteral("weg"));
        w->toolbarButton(8)->click();
        Dialogs::clearHistory();
        // The first click is answered with No and must leave the record. For the second nothing is
        // queued, and the question then counts as Yes.
        boxes->queue(Dialogs::Answer::No);
        w->toolbarButton(12)->click();
        QCOMPARE(storedTable(QStringLiteral("weg")).typ, QStringLiteral("MatrixTab"));
        QCOMPARE(boxes->requests().last().icon, Dialogs::Icon::Question);
        w->toolbarButton(12)->click(); // Yes
        QCOMPARE(boxes->texts().last(), QString::fromUtf8("Umkodiertabelle 'weg' löschen ?"));
        QVERIFY(storedTable(QStringLiteral("weg")).typ.isEmpty());
        QCOMPARE(matrix->cboTastTabBez->findText(QStringLiteral("weg")), -1);
    }

    void newAtTableKeepsTheListAndSavesIt()
    {
        w->cmdTab->setCurrentIndex(5);
        at->DisplayATTab("<ESC>EWK3,61,62;");
        w->toolbarButton(6)->click(); // "neu": the list stays
        // The table text is hex and the list holds numbers: 61 and 62 are 97 and 98.
        QCOMPARE(at->lernListe().paare(), (QVector<keyboard::ATPaar>{{97, 98}}));
        at->txtATTastNr->setText(QStringLiteral("3"));
        boxes->queue(Dialogs::Answer::Ok, QStringLiteral("neu AT"));
        w->toolbarButton(8)->click();
        const Stored s = storedTable(QStringLiteral("neu AT"));
        QCOMPARE(s.typ, QStringLiteral("ATTab"));
        QCOMPARE(s.wert, QStringLiteral("<ESC>EWK3,61,62;"));
        QCOMPARE(s.nr, 3);
        // An AT table has no rows to choose, so the mask is stored as 0.
        QCOMPARE(s.ausgang, 0);

        // Without pairs the save fails and the record keeps its table.
        QVERIFY(learn({}));
        Dialogs::clearHistory();
        w->toolbarButton(8)->click();
        QCOMPARE(boxes->texts(), QStringList{"Keine Umkodiertabelle vorhanden / SaveATTab"});
        // The refused save must not have overwritten the record with an empty table.
        QCOMPARE(storedTable(QStringLiteral("neu AT")).wert, QStringLiteral("<ESC>EWK3,61,62;"));
    }

    void refusedNotationSendsNothing()
    {
        makeMatrixTable();
        // Drops what the start has sent, so the last check speaks for this click alone.
        sim->clearReceived();
        matrix->txtTastMatrix(fieldIndex(3, 4))->setText(QStringLiteral("#ab"));
        matrix->cmdSetMatrixTab->click();
        QCOMPARE(boxes->texts(), QStringList{keyboard::notationMessage()});
        // Setting the text ran no check, so the click on send has to find the bad field, empty it
        // and stop before sending.
        QVERIFY(matrix->txtTastMatrix(fieldIndex(3, 4))->text().isEmpty());
        QVERIFY(!sim->received().contains("EWK"));
    }

    void failedStoreOrDeleteIsReported_data()
    {
        QTest::addColumn<bool>("atPage");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("message");
        // The faults travel as int, which a test column carries without a declared metatype, and
        // are cast back where they are used.
        const int nak = int(zebu::Fault::Nak), silence = int(zebu::Fault::NoAnswer);
        QTest::newRow("matrix: NAK on store") << false << nak << false << "Fehler beim EEPROM";
        QTest::newRow("matrix: no answer on store") << false << silence << false << "keine Reaktion / cmdSetMatrixTab";
        QTest::newRow("matrix: no answer on delete")
            << false << silence << true << "keine Reaktion / cmdClearMatrixTast";
        QTest::newRow("AT: NAK on store") << true << nak << false << "Fehler beim EEPROM";
        QTest::newRow("AT: no answer on store") << true << silence << false << "keine Reaktion / cmdSetATTab";
        QTest::newRow("AT: no answer on delete") << true << silence << true << "keine Reaktion / cmdClearATTast";
    }
    void failedStoreOrDeleteIsReported()
    {
        QFETCH(bool, atPage);
        QFETCH(int, fault);
        QFETCH(bool, deleting);
        QFETCH(QString, message);
        if (atPage) {
            w->cmdTab->setCurrentIndex(5);
            at->DisplayATTab("<ESC>EWK2,61,62;");
        } else {
            makeMatrixTable();
        }
        // The free-space question is answered; the store or delete that follows is not.
        if (deleting) {
            sim->setFault(zebu::Fault(fault), 1);
            (atPage ? at->cmdClearATTast : matrix->cmdClearMatrixTast)->click();
        } else {
            // For a store the fault is not set before the click but when the table itself arrives,
            // so that the exchange before it still gets its answer. The number of the fault is
            // copied into the lambda, since the connection can outlast this function.
            QObject::connect(sim, &zebu::ZebuSim::bytesReceived, this, [this, fault](const QByteArray& b) {
                if (b.contains("EWK"))
                    sim->setFault(zebu::Fault(fault), 1);
            });
            (atPage ? at->cmdSetATTab : matrix->cmdSetMatrixTab)->click();
        }
        QCOMPARE(boxes->texts(), QStringList{message});
        // A failed transfer does not activate the table.
        QCOMPARE(sim->terminal().activeMatrixTable(), -1);
        // -1 means that no table is active. Both kinds are looked at, whichever page the row is
        // about.
        QCOMPARE(sim->terminal().activeAtTable(), -1);
        QVERIFY(!sim->received().contains("EMK") && !sim->received().contains("EAK"));
    }

    void matrixConfigurationAsMacro()
    {
        makeMatrixTable();
        matrix->ctlMatrixSpeicheroption->setChecked(true);
        boxes->queue(Dialogs::Answer::Ok, QStringLiteral("Matrix ein"));
        w->toolbarButton(11)->click();
        const Stored s = storedTable(QStringLiteral("Matrix ein"));
        // Saved with its own button and as an ordinary macro, not as a table of typ MatrixTab.
        QCOMPARE(s.typ, QStringLiteral("Makro"));
        QCOMPARE(s.wert, QStringLiteral("<ESC>MS8,4;<ESC>MC2,10,35,0,207,5;<ESC>ME;<ESC>EMK4;"));
        matrix->cmdMatrixEnable->click();
        // Switching on sends the same commands as far as ME, but not the EMK4 at the end of the
        // macro. The escapes end where they should because "M" is no hex digit.
        QTRY_VERIFY(sim->received().endsWith("\x1bMS8,4;\x1bMC2,10,35,0,207,5;\x1bME"));
        matrix->cmdMatrixDisable->click();
        QTRY_VERIFY(!sim->terminal().matrixScanning());
    }

    void atTableLearntStoredSentRecodedAndReadBack()
    {
        w->cmdTab->setCurrentIndex(5);
        w->toolbarButton(6)->click(); // "neu"
        at->txtATTastNr->setText(QStringLiteral("2"));
        // No threshold has this value, so finding 0 later also proves that the step ran.
        int thresholdWhileLearning = -1;
        QByteArray afterTwo;
        QList<Step> steps = press('a', 'b', 1);
        steps << Step{[] { return true; },
                      [&] {
                          // Read in the middle of learning: the page holds the threshold at 0 for
                          // that time and has to set it back to 1 at the end, even though learning
                          // stops with a key half entered.
                          thresholdWhileLearning = Link::instance().com1()->RThreshold();
                      }};
        steps << press('c', 'd', 2);
        steps << Step{[] { return true; },
                      [&] {
                          afterTwo = at->CreateATTab();
                      }};
        steps << press('a', 'x', 2); // replaces a -> b
        steps << waitOld([this] { sim->injectAtKey('q'); });
        // Ends learning with "q" waiting for its partner; the row count below shows that it left
        // nothing in the list.
        steps << waitNew([this] { at->cmdATumkodierenEnde->click(); }); // waiting for the new key: no pair
        QVERIFY(learn(steps));
        QCOMPARE(afterTwo, QByteArray("<ESC>EWK2,61,62,62,64;"));
        QVERIFY(!at->learning());
        QCOMPARE(thresholdWhileLearning, 0);
        QCOMPARE(Link::instance().com1()->RThreshold(), 1);
        QCOMPARE(at->ctlATTabListe->rowCount(), 3); // two pairs and the empty row
        QCOMPARE(at->ctlATTabListe->item(0, 0)->text(), QStringLiteral("a"));
        // The last column is the new code in decimal: 120 is "x", so the second learning of "a"
        // won.
        QCOMPARE(at->ctlATTabListe->item(0, 3)->text(), QStringLiteral("120"));
        QCOMPARE(at->CreateATTab(), QByteArray("<ESC>EWK2,61,78,62,64;"));

        boxes->queue(Dialogs::Answer::Ok, QStringLiteral("AT x"));
        w->toolbarButton(8)->click();
        QCOMPARE(storedTable(QStringLiteral("AT x")).wert, QStringLiteral("<ESC>EWK2,61,78,62,64;"));
        at->cmdSetATTab->click();
        QTRY_COMPARE(sim->terminal().activeAtTable(), 2);

        // Test field: keys arrive recoded.
        at->cmdATTab->setCurrentIndex(0);
        at->cmdATTab_Click(0);
        sim->injectAtKey('a');
        sim->injectAtKey('b');
        QTRY_COMPARE(at->lblATKlartext->text(), QStringLiteral("xb"));
        // The code of the last key, 98 for "b". It has no pair as an old key and passes unchanged.
        QCOMPARE(at->lblAThexcode->text(), QStringLiteral("98"));

        // "vom Mini-Terminal lesen" and a new start show the same pairs.
        at->DisplayATTab("<ESC>EWK2,30,31;");
        // Other pairs are shown first, so that the reading must replace them and cannot pass on
        // what was there before.
        QCOMPARE(at->lernListe().paare().size(), 1);
        at->cmdATRead->click();
        QCOMPARE(at->lernListe().paare(), (QVector<keyboard::ATPaar>{{97, 120}, {99, 100}}));
        stopWindow();
        startWindow({});
        findPages();
        QCOMPARE(at->cboATTabBez->currentText(), QStringLiteral("AT x"));
        QCOMPARE(at->lernListe().paare(), (QVector<keyboard::ATPaar>{{97, 120}, {99, 100}}));
    }

    void emptyAtListSendsNothing()
    {
        w->cmdTab->setCurrentIndex(5);
        QVERIFY(learn({})); // "beginnen" empties the list; "fertig" at once
        // Just the empty row that stands after the pairs.
        QCOMPARE(at->ctlATTabListe->rowCount(), 1);
        sim->clearReceived();
        at->cmdSetATTab->click();
        QCOMPARE(boxes->texts(), QStringList{"Keine Umkodiertabelle vorhanden"});
        QVERIFY(!sim->received().contains("EWK"));
    }

    void learnLoopEndsWhenThePortVanishes()
    {
        w->cmdTab->setCurrentIndex(5);
        QList<Step> steps = press('a', 'b', 1);
        steps << Step{[] { return true; },
                      [this] {
                          // The port goes away while the loop is waiting, after one pair is
                          // complete; that pair must outlive the loss.
                          sim->dropLink();
                      }};
        QVERIFY(learn(steps));
        QVERIFY(!at->learning());
        QCOMPARE(at->lernListe().paare().size(), 1);
    }

    void learnLoopEndsWhenTheWindowCloses()
    {
        w->cmdTab->setCurrentIndex(5);
        // The window closes from inside the click on "beginnen", with the learn loop still running
        // beneath. The page is asked again afterwards, so closing must end the loop and leave the
        // page in existence.
        QVERIFY(learn({waitOld([this] { w->close(); })}));
        QVERIFY(!at->learning());
        // Busy is shared by the program; left set by the ended loop, it would outlast the window.
        QVERIFY(!Main::Busy());
    }
};

QTEST_MAIN(tst_keyboardsim)
#include "tst_keyboardsim.moc"
