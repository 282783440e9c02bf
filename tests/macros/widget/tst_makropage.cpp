/*
 * Drives the macro page through its widgets and slots and checks two sides each time it matters:
 * what the page shows and what the Makro table holds. The legacy database is carried over once
 * into an emptied home, and its rows are kept as a snapshot. Before a test function or data row
 * runs, the table is rewritten from that snapshot and a new page is filled from it, so changes do
 * not leak from one test into the next. Controls are looked up by object name, the table is read
 * with direct SQL that bypasses the page, and ScopedDialogs records the message boxes and supplies
 * queued answers.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>

#include "macros/makrostore.h"
#include "macros/ui/makropage.h"
#include "platform/database.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"
#include "tests/macros/pagecontrols.h"
#include "tests/support/scopeddialogs.h"

namespace {
// One Makro record as raw QVariants, so a NULL column stays NULL on its way through readTable()
// and writeTable(). The member order matches the column list of the SELECT, because rows are
// filled by position.
struct Row {
    QVariant bez, typ, nr, wert, lfd, aus, ein;
};
QList<Row> gFixture; // the Jet fixture's macros as carried over

// Reads the whole table in storage order. SQLite promises no row order without ORDER BY, and the
// tests compare complete name lists, so the rowid order is part of the result.
QList<Row> readTable()
{
    QList<Row> rows;
    QSqlQuery q(Database::connection());
    q.exec(QStringLiteral(
        "SELECT Bezeichnung, Typ, Nr_im_Display, Wert, lfdNr, ausgang, eingang FROM Makro ORDER BY rowid"));
    while (q.next())
        rows.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)});
    return rows;
}

// Replaces the table's contents and inserts in the order of the list, which keeps the order that
// readTable() delivers.
void writeTable(const QList<Row>& rows)
{
    QSqlQuery q(Database::connection());
    q.exec(QStringLiteral("DELETE FROM Makro"));
    for (const Row& r : rows) {
        q.prepare(QStringLiteral("INSERT INTO Makro (Bezeichnung, Typ, Nr_im_Display, Wert, lfdNr, ausgang, eingang) "
                                 "VALUES (?,?,?,?,?,?,?)"));
        // Binding is positional: this sequence has to match the column list of the INSERT, or
        // values end up in the wrong columns.
        for (const QVariant& v : {r.bez, r.typ, r.nr, r.wert, r.lfd, r.aus, r.ein})
            q.addBindValue(v);
        q.exec();
    }
}

QStringList names()
{
    QStringList out;
    for (const Row& r : readTable())
        out.append(r.bez.toString());
    return out;
}

// Reads one column of a record found by name. The name is bound, so an apostrophe as in O'Brien's
// Test needs no escaping; where two records share a name, one row is taken.
QVariant field(const QString& name, const QString& column)
{
    QSqlQuery q(Database::connection());
    // A column name cannot be a bound parameter, hence it is put into the text. The callers pass
    // fixed names.
    q.prepare(QStringLiteral("SELECT %1 FROM Makro WHERE Bezeichnung = ?").arg(column));
    q.addBindValue(name);
    q.exec();
    // Without a match the QVariant is invalid and reads as 0 or as an empty string.
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

// Owns the page: init() creates it, cleanup() deletes it, and the write-protection test replaces
// it halfway. Keep page either valid or null, since cleanup() deletes whatever it holds.
class tst_makropage : public QObject {
    Q_OBJECT
    MakroPage* page = nullptr;

    // Searches under the current page on each call, so the lookup still fits after a test has
    // replaced the page.
    template <typename W> W* w(const QString& name) const { return control<W>(page, name); }
    QTreeWidget* list() const { return w<QTreeWidget>(QStringLiteral("ctlMakroliste")); }
    // The names in display order, the counterpart to names(). Comparing the two checks content and
    // order at once.
    QStringList listNames() const
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out.append(list()->topLevelItem(i)->text(0));
        return out;
    }
    QTreeWidgetItem* entry(const QString& name) const { return listEntry(list(), name); }
    // Stands in for a mouse click: setCurrentItem() alone emits no itemClicked(), so the slot is
    // called by hand after the item has become current.
    void click(const QString& name)
    {
        QTreeWidgetItem* item = entry(name);
        QVERIFY(item);
        list()->setCurrentItem(item);
        page->ctlMakroliste_ItemClick(item);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The caller of the test has to set VARNU_HOME. Without it the run stops here, before
        // files are removed from a directory nobody chose.
        const QString home = QString::fromLocal8Bit(qgetenv("VARNU_HOME"));
        QVERIFY(!home.isEmpty());
        QDir().mkpath(home);
        // Both files have to go: a leftover varnu.db would hold the records of an earlier run, and
        // QFile::copy() refuses to overwrite an existing varnu.mdb.
        QFile::remove(home + QStringLiteral("/varnu.db"));
        QFile::remove(home + QStringLiteral("/varnu.mdb"));
        QVERIFY(
            QFile::copy(QStringLiteral(VARNU_TEST_FIXTURES "/legacy-varnu.mdb"), home + QStringLiteral("/varnu.mdb")));
        Database::open();
        // Taken straight after opening, before any test has changed a record. The counts further
        // down (8, 7, 6) all start from these eight rows.
        gFixture = readTable();
        QCOMPARE(gFixture.size(), 8);
    }
    void cleanupTestCase() { Database::close(); }

    // QtTest calls this before each test function and again for each data row. The table is
    // restored first because FillMakroliste() takes the list from it.
    void init()
    {
        writeTable(gFixture);
        page = new MakroPage;
        page->FillMakroliste();
        page->show();
    }
    void cleanup()
    {
        delete page;
        // QtTest runs cleanup() after a failed check too, so the pointer is cleared instead of
        // being left dangling.
        page = nullptr;
    }

    void listShowsTheTableAsStored()
    {
        QCOMPARE(listNames(), names());
        QCOMPARE(entry(QString::fromUtf8("Begrüßung"))->text(1), QStringLiteral("5"));
        // A stored -1 is shown as it is; compare toolbarNewAddsABlankEntry(), where a new entry's
        // cell stays blank.
        QCOMPARE(entry(QStringLiteral("(neuer Name)"))->text(1), QStringLiteral("-1"));
        QCOMPARE(list()->headerItem()->text(1), QStringLiteral("Nr im Display"));
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            QCOMPARE(list()->topLevelItem(i)->checkState(0), Qt::Unchecked);
        QVERIFY(w<QPushButton>(QStringLiteral("cmdSetMakro"))->isEnabled());
        // The page is itself the store that other pages reach through instance(). The cast makes
        // both sides pointers to the same base class.
        QCOMPARE(MakroStore::instance(), static_cast<MakroStore*>(page));
    }

    // The number is the index in the button's object name chkMakroTyp(n). The five filters show 3
    // + 1 + 1 + 1 + 1 = 7 of the eight records; "(neuer Name)" appears under none of them, only
    // under 0.
    void filters_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("Makros") << 1 << QStringList{QString::fromUtf8("Begrüßung"), "Autostart", "O'Brien's Test"};
        QTest::newRow("Matrix") << 2 << QStringList{"Matrix 4x4"};
        QTest::newRow("AT") << 3 << QStringList{"AT Umlaute"};
        QTest::newRow("Zeichnungen") << 4 << QStringList{"Startbild"};
        QTest::newRow("aus Terminal") << 5 << QStringList{"Terminalmakro_M_007"};
    }
    void filters()
    {
        QFETCH(int, option);
        QFETCH(QStringList, shown);
        // click() emits the button's signal, so the connection to the page is covered as well as
        // the filter itself.
        w<QRadioButton>(QStringLiteral("chkMakroTyp(%1)").arg(option))->click();
        QCOMPARE(page->selectedFilter(), option);
        QCOMPARE(listNames(), shown);
        w<QRadioButton>(QStringLiteral("chkMakroTyp(0)"))->click();
        QCOMPARE(listNames().size(), 8);
    }

    void emptyFilterDisablesTransfer()
    {
        // Startbild is the one record of this type, so filter 4 has nothing left to show. The SQL
        // bypasses the page, which learns of it when the filter is applied next.
        QSqlQuery(Database::connection()).exec(QStringLiteral("DELETE FROM Makro WHERE Typ = 'Grafik'"));
        page->chkMakroTyp_Click(4);
        QCOMPARE(list()->topLevelItemCount(), 0);
        QVERIFY(!w<QPushButton>(QStringLiteral("cmdSetMakro"))->isEnabled());
        QVERIFY(!w<QPushButton>(QStringLiteral("cmdSetAutostartMakro"))->isEnabled());
        // Going back to the full list has to enable both buttons again, not just leave them as the
        // empty view set them.
        page->chkMakroTyp_Click(0);
        QVERIFY(w<QPushButton>(QStringLiteral("cmdSetMakro"))->isEnabled());
        QVERIFY(w<QPushButton>(QStringLiteral("cmdSetAutostartMakro"))->isEnabled());
    }

    void clickShowsTheRecord()
    {
        // The apostrophes in the name and in the text would end an SQL string literal early if
        // they were pasted into a statement.
        click(QStringLiteral("O'Brien's Test"));
        QCOMPARE(w<QLineEdit>(QStringLiteral("txtMakroBez"))->text(), QStringLiteral("O'Brien's Test"));
        QCOMPARE(w<QLineEdit>(QStringLiteral("txtMakroNr"))->text(), QStringLiteral("-1"));
        QCOMPARE(w<QPlainTextEdit>(QStringLiteral("txtMakro"))->toPlainText(), QStringLiteral("it's quoted"));
        QCOMPARE(w<QLabel>(QStringLiteral("Label61"))->text(), QStringLiteral("O'Brien's Test"));
    }

    void updateGivesTypeMakroAndNumberZero()
    {
        click(QStringLiteral("(neuer Name)"));
        w<QLineEdit>(QStringLiteral("txtMakroBez"))->setText(QStringLiteral("Neu"));
        // An empty number field has to be stored as 0, not as the -1 the record had before.
        w<QLineEdit>(QStringLiteral("txtMakroNr"))->clear();
        w<QPlainTextEdit>(QStringLiteral("txtMakro"))->setPlainText(QStringLiteral("<ESC>GC"));
        ScopedDialogs boxes;
        w<QPushButton>(QStringLiteral("cmdMakroUpdate"))->click();
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(field(QStringLiteral("Neu"), QStringLiteral("Typ")).toString(), QStringLiteral("Makro"));
        QCOMPARE(field(QStringLiteral("Neu"), QStringLiteral("Nr_im_Display")).toInt(), 0);
        QCOMPARE(field(QStringLiteral("Neu"), QStringLiteral("Wert")).toString(), QStringLiteral("<ESC>GC"));
        // The old name is gone, so the update renamed the clicked record instead of adding a
        // second one beside it.
        QVERIFY(!names().contains(QStringLiteral("(neuer Name)")));
        QVERIFY(entry(QStringLiteral("Neu")));
        QCOMPARE(w<QLabel>(QStringLiteral("Label61"))->text(), QStringLiteral("Neu"));
    }

    // The name field decides which record is written. Autostart is current, but the typed name
    // belongs to Begrüßung: that record receives the text "neu", Autostart keeps its own, and the
    // count stays at 8.
    void updateOntoAnExistingNameKeepsTheCurrentRecord()
    {
        click(QStringLiteral("Autostart"));
        w<QLineEdit>(QStringLiteral("txtMakroBez"))->setText(QString::fromUtf8("Begrüßung"));
        w<QPlainTextEdit>(QStringLiteral("txtMakro"))->setPlainText(QStringLiteral("neu"));
        ScopedDialogs boxes;
        page->cmdMakroUpdate_Click();
        QCOMPARE(field(QString::fromUtf8("Begrüßung"), QStringLiteral("Wert")).toString(), QStringLiteral("neu"));
        QCOMPARE(field(QStringLiteral("Autostart"), QStringLiteral("Wert")).toString(), QStringLiteral("<ESC>!A1;"));
        QCOMPARE(names().size(), 8);
    }

    void typedEditsAreKeptWhenAnotherEntryIsClicked()
    {
        click(QStringLiteral("O'Brien's Test"));
        auto* text = w<QPlainTextEdit>(QStringLiteral("txtMakro"));
        // After setPlainText() the caret stands at the start, so without this move the typed words
        // would land in front of the old text.
        text->moveCursor(QTextCursor::End);
        // Real key events, because programmatic changes do not look like typing to the widgets;
        // QLineEdit, for one, emits textEdited() for user input and not for setText().
        QTest::keyClicks(text, QStringLiteral(" und mehr"));
        QTest::keyClicks(w<QLineEdit>(QStringLiteral("txtMakroNr")), QStringLiteral("2")); // "-1" -> "-12"
        ScopedDialogs boxes;
        click(QStringLiteral("Autostart"));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(field(QStringLiteral("O'Brien's Test"), QStringLiteral("Wert")).toString(),
                 QStringLiteral("it's quoted und mehr"));
        // The typed "-12" is not taken over as a number: the record keeps -1 although the edited
        // text beside it is saved.
        QCOMPARE(field(QStringLiteral("O'Brien's Test"), QStringLiteral("Nr_im_Display")).toInt(), -1);
        QCOMPARE(text->toPlainText(), QStringLiteral("<ESC>!A1;"));
        // only looking at entries writes nothing
        const QList<Row> before = readTable();
        // Neither field has been touched since the last click, so moving between entries must not
        // trigger the saving seen above.
        click(QStringLiteral("Startbild"));
        click(QStringLiteral("Autostart"));
        QCOMPARE(readTable().size(), before.size());
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(readTable().at(i).wert, before.at(i).wert);
    }

    void renameInTheList()
    {
        QTreeWidgetItem* item = entry(QStringLiteral("Autostart"));
        list()->setCurrentItem(item);
        // The new name has 45 characters. The limit of 30 belongs to the name field, see
        // nameFieldIsCutOnLeaving(), and does not apply to renaming in the list.
        item->setText(0, QStringLiteral("Start, länger als dreißig Zeichen ist erlaubt")); // what the editor commits
        QCOMPARE(
            field(QStringLiteral("Start, länger als dreißig Zeichen ist erlaubt"), QStringLiteral("Wert")).toString(),
            QStringLiteral("<ESC>!A1;"));
        QVERIFY(!names().contains(QStringLiteral("Autostart")));
        // a check mark is no rename
        item->setCheckState(0, Qt::Checked);
        // A check mark raises itemChanged() just as a new text does, so the page has to tell the
        // two apart before it writes.
        QCOMPARE(names().size(), 8);
    }

    void renameThroughTheEditor()
    {
        // Keyboard focus for the cell editor depends on the window being active.
        page->activateWindow();
        QTreeWidgetItem* item = entry(QStringLiteral("Startbild"));
        list()->setCurrentItem(item);
        list()->editItem(item, 0);
        QLineEdit* editor = nullptr;
        // The editor is a child of the list's viewport. The extra parentheses let the macro poll
        // an assignment, so editor is set as soon as the widget turns up.
        QTRY_VERIFY((editor = list()->viewport()->findChild<QLineEdit*>()));
        editor->setText(QStringLiteral("abgebrochen"));
        QTest::keyClick(editor, Qt::Key_Escape);
        // Qt removes a closed editor with a delay, so one that still exists but is hidden counts
        // as closed.
        QTRY_VERIFY(!list()->viewport()->findChild<QLineEdit*>()
                    || !list()->viewport()->findChild<QLineEdit*>()->isVisible());
        QVERIFY(names().contains(QStringLiteral("Startbild")));

        list()->editItem(item, 0);
        // The cancelled editor may still be found for a moment; asking for visibility makes sure
        // that the text goes into the new one.
        QTRY_VERIFY((editor = list()->viewport()->findChild<QLineEdit*>()) && editor->isVisible());
        editor->setText(QStringLiteral("Titelbild"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(names().contains(QStringLiteral("Titelbild")));
        QVERIFY(!names().contains(QStringLiteral("Startbild")));
        // The label has to follow the rename without another click on the entry.
        QCOMPARE(w<QLabel>(QStringLiteral("Label61"))->text(), QStringLiteral("Titelbild"));

        // the number column is not typed into
        list()->editItem(item, 1);
        QVERIFY(!list()->viewport()->findChild<QLineEdit*>()
                || !list()->viewport()->findChild<QLineEdit*>()->isVisible());
    }

    // Names are not unique in the table, so an entry has to remember its record by something other
    // than its text.
    void entriesWithTheSameNameReachTheirOwnRecord()
    {
        QSqlQuery(Database::connection())
            .exec(QStringLiteral(
                "UPDATE Makro SET Bezeichnung = 'Doppelt' WHERE Bezeichnung IN ('Autostart', 'Startbild')"));
        // The list still shows the old names, since the SQL went past the page.
        page->FillMakroliste();
        const auto twins = list()->findItems(QStringLiteral("Doppelt"), Qt::MatchExactly, 0);
        QCOMPARE(twins.size(), 2);
        page->ctlMakroliste_ItemClick(twins[1]);
        // The numbers tell the twins apart: Startbild has -1 and Autostart has 0.
        QCOMPARE(w<QLineEdit>(QStringLiteral("txtMakroNr"))->text(), QStringLiteral("-1")); // Startbild
        twins[1]->setCheckState(0, Qt::Checked);
        ScopedDialogs boxes;
        page->toolbarLoeschen();
        // One Doppelt is left by now, so the lookup by name is unambiguous. A result of -1 would
        // mean that the wrong twin was deleted.
        QCOMPARE(field(QStringLiteral("Doppelt"), QStringLiteral("Nr_im_Display")).toInt(), 0); // Autostart stays
        QCOMPARE(names().size(), 7);
    }

    void deleteMarkedAfterOneQuestion()
    {
        entry(QStringLiteral("Autostart"))->setCheckState(0, Qt::Checked);
        entry(QStringLiteral("Startbild"))->setCheckState(0, Qt::Checked);
        // No answer is queued and the deletion still goes through, so an unanswered question
        // counts as agreed to. A refusal has to be queued, as in deleteCurrentWhenNoneMarked().
        ScopedDialogs boxes;
        page->toolbarLoeschen();
        // Two marked entries, one question. The full comparison also fails if a box per macro or a
        // closing message appears.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Ausgewählte Makros löschen ?")});
        QCOMPARE(Dialogs::history().first().icon, Dialogs::Icon::Question);
        QCOMPARE(names().size(), 6);
        QVERIFY(!names().contains(QStringLiteral("Autostart")));
        QVERIFY(!names().contains(QStringLiteral("Startbild")));
        // The list has to be refilled or trimmed by the page itself; nothing here refreshes it.
        QCOMPARE(listNames(), names());
    }

    void deleteCurrentWhenNoneMarked()
    {
        // With no check mark set, the current entry is the one to delete, and the question then
        // names it.
        click(QStringLiteral("Matrix 4x4"));
        {
            // The inner scope ends this recorder before the second attempt, so the first question
            // does not show up among the later texts.
            ScopedDialogs boxes;
            boxes.queue(Dialogs::Answer::No);
            page->toolbarLoeschen();
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Makro 'Matrix 4x4' löschen ?")});
            QCOMPARE(names().size(), 8);
        }
        ScopedDialogs boxes;
        page->toolbarLoeschen();
        QVERIFY(!names().contains(QStringLiteral("Matrix 4x4")));
        QCOMPARE(listNames(), names());
    }

    void deleteOnAnEmptyViewAsksNothing()
    {
        // Leaves seven records, all hidden by filter 4. With nothing marked and nothing current
        // there is no question, and the hidden records must survive.
        QSqlQuery(Database::connection()).exec(QStringLiteral("DELETE FROM Makro WHERE Typ = 'Grafik'"));
        page->chkMakroTyp_Click(4);
        ScopedDialogs boxes;
        page->toolbarLoeschen();
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(names().size(), 7);
    }

    void selectAllAndNone()
    {
        w<QPushButton>(QStringLiteral("cmdSelectAllMakros"))->click();
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            QCOMPARE(list()->topLevelItem(i)->checkState(0), Qt::Checked);
        w<QPushButton>(QStringLiteral("cmdSelectNoMakros"))->click();
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            QCOMPARE(list()->topLevelItem(i)->checkState(0), Qt::Unchecked);
        // Marking all entries changes every item in the list; none of these changes may reach the
        // table.
        QCOMPARE(names().size(), 8);
    }

    void nameFieldIsCutOnLeaving()
    {
        ScopedDialogs boxes;
        auto* bez = w<QLineEdit>(QStringLiteral("txtMakroBez"));
        // 35 characters are five over the limit: one message appears and the first 30 characters
        // stay in the field.
        bez->setText(QString(35, u'n'));
        page->txtMakroBez_LostFocus();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Makrobezeichnung max. 30 Zeichen")});
        QCOMPARE(bez->text(), QString(30, u'n'));
    }

    // The lower number is held between 0 and the smaller of 255 and the upper number: -3 becomes
    // 0, 300 with an upper 300 becomes 255, and 50 with an upper 20 becomes 20.
    void fromNumberIsKeptInRange_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("result");
        QTest::newRow("negative") << "-3"
                                  << "20"
                                  << "0";
        QTest::newRow("too large") << "300"
                                   << "300"
                                   << "255";
        QTest::newRow("above bis") << "50"
                                   << "20"
                                   << "20";
        QTest::newRow("fine") << "7"
                              << "20"
                              << "7";
    }
    void fromNumberIsKeptInRange()
    {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, result);
        w<QLineEdit>(QStringLiteral("txtMakroNrBis"))->setText(bis);
        w<QLineEdit>(QStringLiteral("txtMakroNrVon"))->setText(von);
        // Called directly, since a real loss of focus would depend on the window being active.
        // Both fields are filled by then, because the result depends on both.
        page->txtMakroNrVon_LostFocus();
        QCOMPARE(w<QLineEdit>(QStringLiteral("txtMakroNrVon"))->text(), result);
    }

    void insertEscAtTheCaret()
    {
        auto* text = w<QPlainTextEdit>(QStringLiteral("txtMakro"));
        text->setPlainText(QStringLiteral("ABCD"));
        // textCursor() returns a copy; moving it has no effect on the widget until setTextCursor()
        // hands it back.
        QTextCursor c = text->textCursor();
        c.setPosition(2);
        text->setTextCursor(c);
        w<QPushButton>(QStringLiteral("cmdInsertESC"))->click();
        QCOMPARE(text->toPlainText(), QStringLiteral("AB<ESC>CD"));
        // Anchor 0 and position 2 select "AB" in "AB<ESC>CD", so the insertion yields
        // "<ESC><ESC>CD".
        c.setPosition(0);
        c.setPosition(2, QTextCursor::KeepAnchor); // a selection is replaced
        text->setTextCursor(c);
        page->cmdInsertESC_Click();
        QCOMPARE(text->toPlainText(), QStringLiteral("<ESC><ESC>CD"));
    }

    // With a write-protected database every write of the page says so and changes nothing.
    void writeProtectedDatabaseIsToldOnEveryWrite_data()
    {
        QTest::addColumn<QString>("action");
        // The second column steers the if chain in the test, so a new value needs a branch there;
        // anything unknown falls through to the rename.
        QTest::newRow("neu") << "neu";
        QTest::newRow("aktualisieren, no current record") << "aktualisieren";
        QTest::newRow("aktualisieren, current record") << "aktualisieren current";
        QTest::newRow("speichern") << "speichern";
        QTest::newRow("löschen") << "loeschen";
        QTest::newRow("rename in the list") << "rename";
    }
    void writeProtectedDatabaseIsToldOnEveryWrite()
    {
        QFETCH(QString, action);
        const QString file = Database::filePath();
        // The page goes before the connection it works on is closed. The null pointer matters if a
        // check fails before the new page exists, because cleanup() deletes it again.
        delete page;
        page = nullptr;
        Database::close();
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        // Runs on every way out, including a failed check, which returns early. The next init()
        // writes to the table and therefore needs a writable, open database.
        const auto restore = qScopeGuard([file] {
            Database::close();
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            Database::open();
        });
        try {
            // On a protected file open() reports by throwing but leaves the database open for
            // reading, so the exception is caught and the test goes on.
            Database::open();
        } catch (const VarnuError& e) {
            QCOMPARE(e.number, ErrNo::DatabaseReadOnly);
        }
        QVERIFY(Database::isReadOnly());
        page = new MakroPage;
        page->FillMakroliste();
        page->show();

        // Saving needs a current record; for updating, both cases are covered, with and without
        // one.
        if (action == "aktualisieren current" || action == "speichern")
            click(QStringLiteral("Autostart"));
        ScopedDialogs boxes;
        if (action == "neu") {
            page->toolbarNeu();
        } else if (action.startsWith("aktualisieren")) {
            // The field is filled so that the update has a name to store and gets as far as the
            // write.
            w<QLineEdit>(QStringLiteral("txtMakroBez"))->setText(QStringLiteral("Neu"));
            w<QPushButton>(QStringLiteral("cmdMakroUpdate"))->click();
        } else if (action == "speichern") {
            page->toolbarSpeichern();
        } else if (action == "loeschen") {
            entry(QStringLiteral("Autostart"))->setCheckState(0, Qt::Checked);
            page->toolbarLoeschen();
        } else {
            entry(QStringLiteral("Autostart"))->setText(0, QStringLiteral("Umbenannt"));
        }
        QVERIFY(!boxes.texts().isEmpty());
        // The last box counts, as others may come first, such as the question before deleting.
        QVERIFY2(boxes.texts().last().contains(QString::fromUtf8("schreibgeschützt")),
                 qPrintable(boxes.texts().join('|')));
        QCOMPARE(readTable().size(), gFixture.size());
        QVERIFY(names().contains(QStringLiteral("Autostart")));
        // For the rename this means that the list must drop "Umbenannt" again and show the stored
        // name.
        QCOMPARE(listNames(), names());
    }

    void toolbarNewAddsABlankEntry()
    {
        // With the untyped records gone, the entry checked below is the one that toolbarNeu()
        // adds.
        QSqlQuery(Database::connection()).exec(QStringLiteral("DELETE FROM Makro WHERE Typ IS NULL"));
        page->chkMakroTyp_Click(1);
        page->toolbarNeu();
        QTreeWidgetItem* item = entry(QStringLiteral("(neuer Name)"));
        QVERIFY(item);
        // The cell stays blank although the record stores -1, as checked two lines on.
        QCOMPARE(item->text(1), QString());
        QCOMPARE(w<QLineEdit>(QStringLiteral("txtMakroBez"))->text(), QStringLiteral("(neuer Name)"));
        QCOMPARE(field(QStringLiteral("(neuer Name)"), QStringLiteral("Nr_im_Display")).toInt(), -1);
        // the toolbar save names it after its own field, as a macro
        w<QPlainTextEdit>(QStringLiteral("txtMakro"))->setPlainText(QStringLiteral("x"));
        w<QLineEdit>(QStringLiteral("txtMakroNr"))->setText(QStringLiteral("9"));
        page->toolbarSpeichern();
        QCOMPARE(field(QStringLiteral("(neuer Name)"), QStringLiteral("Typ")).toString(), QStringLiteral("Makro"));
        QCOMPARE(field(QStringLiteral("(neuer Name)"), QStringLiteral("Nr_im_Display")).toInt(), 9);
        QVERIFY(entry(QStringLiteral("(neuer Name)")));
    }

    void otherPagesStoreThroughTheStore()
    {
        ScopedDialogs boxes;
        // The queued answer carries the text typed into the input box; SaveMakro() has to store
        // under that name and merely offer the one passed in as the default.
        boxes.queue(Dialogs::Answer::Ok, QStringLiteral("Mein Bild"));
        MakroStore::instance()->SaveMakro(QStringLiteral("(neuer Name)"), QStringLiteral("Grafik"),
                                          QStringLiteral("<ESC>GC"), -1, true, false);
        QCOMPARE(Dialogs::history().first().kind, Dialogs::Kind::Input);
        QCOMPARE(Dialogs::history().first().text, QStringLiteral("Bezeichnung für dieses Makro :"));
        QCOMPARE(Dialogs::history().first().defaultText, QStringLiteral("(neuer Name)"));
        QCOMPARE(field(QStringLiteral("Mein Bild"), QStringLiteral("Typ")).toString(), QStringLiteral("Grafik"));
        QVERIFY(entry(QStringLiteral("Mein Bild")));
        // Storing from elsewhere also selects the result: list and name field both show the new
        // macro.
        QCOMPARE(w<QLineEdit>(QStringLiteral("txtMakroBez"))->text(), QStringLiteral("Mein Bild"));
    }

    void pageActionFocusesTheList()
    {
        page->activateWindow();
        page->pageShown();
        // Focus arrives through the event loop, so the check polls instead of asking once.
        QTRY_VERIFY(list()->hasFocus());
    }
};

// Supplies the QApplication that widgets need. The moc file is included because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(tst_makropage)
#include "tst_makropage.moc"
