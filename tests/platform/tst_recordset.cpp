/*
 * Exercises Recordset against a real database: moving, searching, editing, adding, deleting and
 * switching the view. Each test starts from a new database with the same five macros, whose
 * insertion order fixes the positions used in the checks. Writes follow the sequence Edit or
 * AddNew, setField, Update; a second Recordset on the same table often shows whether a value is
 * stored or still in the edit buffer. Misuse is expected to raise a numbered error, which errorOf
 * turns into a value to compare.
 */
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"
#include "tests/support/errorof.h"

namespace {

// Names are UTF-8 literals, which init() decodes with fromUtf8, so umlauts arrive intact.
struct Entry {
    const char* name;
    const char* typ;
    int nr;
};

// Wert and the other fields are left unassigned and therefore null, which several tests rely on.
// The new record is appended and becomes the current one of rs.
void addMakro(Recordset& rs, const QString& name, const QVariant& typ, int nr)
{
    rs.AddNew();
    rs.setField("Bezeichnung", name);
    rs.setField("Typ", typ);
    rs.setField("Nr_im_Display", nr);
    rs.Update();
}


// Walks the whole view and leaves it at Eof, so a caller has to position it again before reading
// fields.
QStringList names(Recordset& rs)
{
    QStringList out;
    // MoveFirst raises NoCurrentRecord on an empty view, so that case has to return before the
    // loop.
    if (rs.RecordCount() == 0)
        return out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        out << rs.Field("Bezeichnung").toString();
    return out;
}

} // namespace

class tst_recordset : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("VARNU_HOME", m_home->path().toUtf8());
        Database::open();
        Recordset all("Makro");
        // Neither the names nor the numbers are in ascending order, so a test can tell stored
        // order from sorted order. The types are mixed as well, so a filtered view has to skip
        // records in between.
        const Entry entries[] = {{"Begrüßung", "Makro", 5},
                                 {"Matrix B", "MatrixTab", 2},
                                 {"O'Brien's Test", "Makro", -1},
                                 {"Matrix A", "MatrixTab", 1},
                                 {"AT 1", "ATTab", 3}};
        for (const Entry& e : entries)
            addMakro(all, QString::fromUtf8(e.name), e.typ, e.nr);
    }
    void cleanup()
    {
        // Closes the database before its directory is deleted, because Windows refuses to delete
        // open files.
        Database::close();
        m_home.reset();
    }

    void movesBofEofAndBookmarks()
    {
        Recordset rs("Makro");
        QCOMPARE(rs.RecordCount(), 5);
        QVERIFY(!rs.Bof() && !rs.Eof());
        QCOMPARE(rs.AbsolutePosition(), 0);
        QCOMPARE(rs.Field("Bezeichnung").toString(), QString::fromUtf8("Begrüßung"));

        // Counts the moves that succeed from here on. There are seven: MoveLast, MoveNext,
        // MovePrevious, MoveFirst, MovePrevious, setBookmark and setAbsolutePosition. Calls that
        // raise an error must not emit the signal.
        QSignalSpy moved(&rs, &Recordset::Reposition);
        rs.MoveLast();
        QCOMPARE(rs.Field("bezeichnung").toString(), QString("AT 1"));
        const QVariant mark = rs.Bookmark();
        // One step beyond the last record is allowed and leads to Eof without a current record. A
        // second one is an error, as are reading, editing and deleting there.
        rs.MoveNext();
        QVERIFY(rs.Eof() && !rs.Bof());
        QCOMPARE(rs.AbsolutePosition(), -1);
        QCOMPARE(errorOf([&] { rs.Field("Bezeichnung"); }), ErrNo::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs.MoveNext(); }), ErrNo::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs.Edit(); }), ErrNo::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs.Delete(); }), ErrNo::NoCurrentRecord);
        // From Eof the way back leads to the last record, not to the one before it, so the
        // bookmark matches again.
        rs.MovePrevious();
        QCOMPARE(rs.Bookmark(), mark);
        rs.MoveFirst();
        rs.MovePrevious();
        QVERIFY(rs.Bof());
        QCOMPARE(errorOf([&] { rs.MovePrevious(); }), ErrNo::NoCurrentRecord);
        rs.setBookmark(mark);
        QCOMPARE(rs.Field("Bezeichnung").toString(), QString("AT 1"));
        QCOMPARE(errorOf([&] { rs.setBookmark(QVariant(999999)); }), ErrNo::InvalidBookmark);
        // Positions start at 0, so 2 is the third record.
        rs.setAbsolutePosition(2);
        QCOMPARE(rs.Field("Bezeichnung").toString(), QString("O'Brien's Test"));
        QCOMPARE(moved.count(), 7);

        QCOMPARE(errorOf([&] { rs.Field("gibtsnicht"); }), ErrNo::ItemNotFound);
        QCOMPARE(rs.fieldNames(),
                 QStringList({"Bezeichnung", "Typ", "Nr_im_Display", "Wert", "lfdNr", "ausgang", "eingang"}));
    }

    // An empty view reports both ends at once. Moves and Bookmark raise an error, whereas a search
    // only returns false and sets NoMatch.
    void emptyViewIsBofAndEof()
    {
        Recordset rs("select * from Makro where typ = 'Grafik'");
        QCOMPARE(rs.RecordCount(), 0);
        QVERIFY(rs.Bof() && rs.Eof() && !rs.hasCurrent());
        QCOMPARE(errorOf([&] { rs.MoveFirst(); }), ErrNo::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs.MoveLast(); }), ErrNo::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs.Bookmark(); }), ErrNo::NoCurrentRecord);
        QVERIFY(!rs.FindFirst("Bezeichnung", "Begrüßung"));
        QVERIFY(rs.NoMatch());
    }

    // A source is either a bare table name or a select text with a filter or an order. Without an
    // order, records come as they were inserted: Matrix B before Matrix A.
    void fixedSelectTexts_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("table") << "Makro"
                               << QStringList{QString::fromUtf8("Begrüßung"), "Matrix B", "O'Brien's Test", "Matrix A",
                                              "AT 1"};
        QTest::newRow("matrix") << "select * from Makro where typ = 'MatrixTab'" << QStringList{"Matrix B", "Matrix A"};
        QTest::newRow("at") << "select * from Makro where typ = 'ATTab'" << QStringList{"AT 1"};
        QTest::newRow("macros") << "select * from Makro where typ = 'Makro'"
                                << QStringList{QString::fromUtf8("Begrüßung"), "O'Brien's Test"};
        // Keywords in capitals must be understood too. The numbers -1, 1, 2, 3, 5 give the
        // expected sequence.
        QTest::newRow("ordered") << "SELECT * FROM Makro ORDER BY Nr_im_Display"
                                 << QStringList{"O'Brien's Test", "Matrix A", "Matrix B", "AT 1",
                                                QString::fromUtf8("Begrüßung")};
    }
    void fixedSelectTexts()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, expected);
        Recordset rs(source);
        QCOMPARE(rs.RecordCount(), expected.size());
        QCOMPARE(names(rs), expected);
    }

    void zebuByAddressAndDefaultTable()
    {
        Recordset zebu("ZEBU");
        // Address 1 is entered twice, since the table accepts duplicates and the ordered view must
        // show both.
        for (int a : {3, 1, 7, 1}) {
            zebu.AddNew();
            zebu.setField("Adresse", a);
            zebu.setField("Bezeichnung", QString("T%1").arg(a));
            zebu.Update();
        }
        Recordset ordered("select * from ZEBU Order by Adresse");
        QList<int> addresses;
        for (ordered.MoveFirst(); !ordered.Eof(); ordered.MoveNext())
            addresses << ordered.Field("Adresse").toInt();
        QCOMPARE(addresses, QList<int>({1, 1, 3, 7}));

        QCOMPARE(errorOf([] { Recordset("Tabelle"); }), ErrNo::TableNotFound);
        // DEFAULT is a reserved word in SQL, so this name needs special treatment before the
        // engine can accept it.
        Recordset def("select * from Default");
        QCOMPARE(def.Field("displayx").toString(), QString("240"));
    }

    void findFirstBindsTheValue()
    {
        Recordset rs("Makro");
        QVERIFY(rs.FindFirst("Bezeichnung", "O'Brien's Test"));
        QVERIFY(!rs.NoMatch());
        QCOMPARE(rs.Field("Nr_im_Display").toInt(), -1);

        rs.MoveFirst();
        // Text that would change a criterion built by concatenation finds nothing.
        QVERIFY(!rs.FindFirst("Bezeichnung", "x' OR '1'='1"));
        QVERIFY(rs.NoMatch());
        QCOMPARE(rs.AbsolutePosition(), 0); // no match leaves the current record

        // Names compare without regard to case, as Jet did.
        QVERIFY(rs.FindFirst("bezeichnung", "matrix a"));
        QCOMPARE(rs.Field("Nr_im_Display").toInt(), 1);
        // The text "2" has to match the number in the integer column.
        QVERIFY(rs.FindFirst("Nr_im_Display", "2"));
        QCOMPARE(rs.Field("Bezeichnung").toString(), QString("Matrix B"));

        // Found only within the view, in the view's order.
        Recordset matrix("select * from Makro where typ = 'MatrixTab'");
        // The name exists in the table but not among the records of this view, so the search must
        // fail.
        QVERIFY(!matrix.FindFirst("Bezeichnung", QString::fromUtf8("Begrüßung")));
        QVERIFY(matrix.FindFirst("Typ", "MatrixTab"));
        QCOMPARE(matrix.Field("Bezeichnung").toString(), QString("Matrix B"));
        // FindNext goes on behind the current record: from Matrix B it reaches Matrix A, and after
        // that there is nothing left.
        QVERIFY(matrix.FindNext("Typ", "MatrixTab"));
        QCOMPARE(matrix.Field("Bezeichnung").toString(), QString("Matrix A"));
        QVERIFY(!matrix.FindNext("Typ", "MatrixTab"));

        // A null value has to find records whose field is null. In SQL a comparison with = is
        // never true for null, so the search needs its own form for this case.
        QVERIFY(rs.FindFirst("Wert", QVariant()));
        QCOMPARE(errorOf([&] { rs.FindFirst("Name", "x"); }), ErrNo::ItemNotFound);
    }

    void editUpdateAndCancel()
    {
        // Both stand on the same first record; b shows what is stored while a is being edited.
        Recordset a("Makro");
        Recordset b("Makro");
        QCOMPARE(errorOf([&] { a.setField("Wert", "x"); }), ErrNo::UpdateWithoutEdit);
        QCOMPARE(errorOf([&] { a.Update(); }), ErrNo::UpdateWithoutEdit);

        a.Edit();
        QVERIFY(a.isEditing());
        a.setField("wert", "<ESC>GC");
        QCOMPARE(a.Field("Wert").toString(), QString("<ESC>GC")); // the edit buffer
        QVERIFY(b.Field("Wert").isNull());                        // not yet stored
        a.Update();
        QVERIFY(!a.isEditing());
        // b was opened before the change and hasn't been queried again, so its fields can't be a
        // copy made at opening time.
        QCOMPARE(b.Field("Wert").toString(), QString("<ESC>GC")); // reads see the database now

        a.Edit();
        a.setField("Wert", "verworfen");
        a.CancelUpdate();
        QCOMPARE(a.Field("Wert").toString(), QString("<ESC>GC"));

        a.Edit();
        a.setField("Wert", "verworfen");
        // The return to the first record shows the stored text, so the move neither saved the edit
        // nor kept it pending.
        a.MoveNext(); // a move drops the edit
        a.MovePrevious();
        QCOMPARE(a.Field("Wert").toString(), QString("<ESC>GC"));
    }

    // Values are converted to the type of the column when assigned, whatever type the caller
    // passes in.
    void valuesAreStoredInTheFieldsType()
    {
        Recordset zebu("ZEBU");
        zebu.AddNew();
        zebu.setField("Adresse", "12");
        zebu.Update();
        QCOMPARE(zebu.Field("Adresse").toLongLong(), 12LL);
        QCOMPARE(zebu.Field("aktiv").toInt(), 0); // yes/no is never null

        struct Case {
            QVariant in;
            int stored;
        };
        // Yes/no fields store 1 or 0. The -1, given as number or text, counts as yes, the German
        // words are understood, and empty text or null becomes 0 because such a field has no null.
        const Case yesNo[] = {{true, 1},          {false, 0},           {-1, 1},
                              {QString("-1"), 1}, {QString("Wahr"), 1}, {QString("falsch"), 0},
                              {QString(""), 0},   {QVariant(), 0}};
        for (const Case& c : yesNo) {
            zebu.Edit();
            zebu.setField("aktiv", c.in);
            zebu.Update();
            QCOMPARE(zebu.Field("aktiv").toInt(), c.stored);
            QCOMPARE(zebu.Field("aktiv").toBool(), c.stored == 1);
        }

        Recordset makro("Makro");
        makro.Edit();
        // Blanks around a number are ignored, empty text in a number field becomes null, and a
        // number in a text field becomes its digits.
        makro.setField("Nr_im_Display", " 42 ");
        makro.setField("lfdNr", "");
        makro.setField("Bezeichnung", 7);
        makro.Update();
        QCOMPARE(makro.Field("Nr_im_Display").toLongLong(), 42LL);
        QVERIFY(makro.Field("lfdNr").isNull());
        QCOMPARE(makro.Field("Bezeichnung").toString(), QString("7"));

        makro.Edit();
        // The error comes from setField itself, before anything is written; after CancelUpdate the
        // earlier 42 is still there.
        QCOMPARE(errorOf([&] { makro.setField("Nr_im_Display", "zwölf"); }), ErrNo::TypeMismatch);
        makro.CancelUpdate();
        QCOMPARE(makro.Field("Nr_im_Display").toLongLong(), 42LL);

        // In UTF-8 this character takes two bytes, so the 5000 characters need 10000. A length
        // counted in the wrong unit would cut the text.
        const QString memo(5000, QChar(0xfc)); // ü, a long text
        makro.Edit();
        makro.setField("Wert", memo);
        makro.Update();
        QCOMPARE(Recordset("Makro").Field("Wert").toString(), memo);
    }

    void addNewAppendsToTheViewAndBecomesCurrent()
    {
        Recordset matrix("select * from Makro where typ = 'MatrixTab'");
        QSignalSpy moved(&matrix, &Recordset::Reposition);
        matrix.AddNew();
        matrix.setField("Bezeichnung", "(neuer Name)");
        matrix.setField("Nr_im_Display", -1);
        QCOMPARE(matrix.Field("Bezeichnung").toString(), QString("(neuer Name)"));
        matrix.Update();
        // Only Update announces a new position; AddNew and setField emit nothing.
        QCOMPARE(moved.count(), 1);
        // The view had two records, so the new one is the third, at position 2, although its Typ
        // is null and doesn't satisfy the filter.
        QCOMPARE(matrix.RecordCount(), 3);
        QCOMPARE(matrix.AbsolutePosition(), 2);
        QCOMPARE(matrix.Field("Bezeichnung").toString(), QString("(neuer Name)"));
        QVERIFY(matrix.Field("Typ").isNull());

        // A record without the view's type leaves the view when it is read again.
        matrix.Requery();
        QCOMPARE(matrix.RecordCount(), 2);
        // The record is only out of the view, not deleted: the five from init() plus this one make
        // six.
        QCOMPARE(Recordset("Makro").RecordCount(), 6);

        Recordset zebu("ZEBU");
        zebu.AddNew();
        zebu.Update(); // a record with nothing assigned
        QCOMPARE(zebu.RecordCount(), 1);
        QCOMPARE(zebu.Field("Checksum").toInt(), 0);
    }

    void deleteMovesToTheNextRecord()
    {
        Recordset rs("Makro");
        // Position 1 is Matrix B. After the deletion O'Brien's Test moves up to the same position
        // and becomes current.
        rs.setAbsolutePosition(1);
        rs.Delete();
        QCOMPARE(rs.RecordCount(), 4);
        QCOMPARE(rs.Field("Bezeichnung").toString(), QString("O'Brien's Test"));
        rs.MoveLast();
        // No record follows the last one, so deleting it leads to Eof rather than back to the one
        // before.
        rs.Delete();
        QVERIFY(rs.Eof());
        QCOMPARE(names(rs), QStringList({QString::fromUtf8("Begrüßung"), "O'Brien's Test", "Matrix A"}));

        // A record deleted through another view reports so instead of showing stale data.
        Recordset other("Makro");
        rs.MoveFirst();
        other.Delete();
        QCOMPARE(errorOf([&] { rs.Field("Bezeichnung"); }), ErrNo::RecordDeleted);
        rs.Requery();
        QCOMPARE(rs.RecordCount(), 2);
        QCOMPARE(rs.Field("Bezeichnung").toString(), QString("O'Brien's Test"));
    }

    // Update and Delete have to work inside a transaction that the caller has already begun and
    // must not commit it, or the rollback could not undo them.
    void writesNestInTheCallersTransaction()
    {
        QSqlDatabase db = Database::connection();
        Recordset rs("Makro");
        QVERIFY(db.transaction());
        rs.Edit();
        rs.setField("Wert", "im Rahmen");
        rs.Update();
        rs.MoveLast();
        rs.Delete();
        QVERIFY(db.rollback());
        // Reads the table anew, because rs built its list of records before the rollback. Five
        // records and a null Wert show that both writes were undone.
        Recordset fresh("Makro");
        QCOMPARE(fresh.RecordCount(), 5);
        QVERIFY(fresh.Field("Wert").isNull());
    }

    void failedUpdateKeepsTheEditAndWritesNothing()
    {
        // A trigger stands for any refusal of the engine in the middle of a write.
        QVERIFY(QSqlQuery(Database::connection())
                    .exec("CREATE TRIGGER nein BEFORE UPDATE OF Wert ON Makro WHEN NEW.Wert = 'nein' "
                          "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END"));
        Recordset rs("Makro");
        rs.Edit();
        rs.setField("Bezeichnung", "geändert");
        rs.setField("Wert", "nein");
        const int err = errorOf([&] { rs.Update(); });
        QCOMPARE(err, ErrNo::SqlFailed);
        QVERIFY(rs.isEditing());
        // Bezeichnung was part of the refused update and must not have been stored on its own.
        QCOMPARE(Recordset("Makro").Field("Bezeichnung").toString(), QString::fromUtf8("Begrüßung"));
        // Only Wert is assigned again. That Bezeichnung is stored as well afterwards proves that
        // the edit buffer survived the failure.
        rs.setField("Wert", "ja");
        rs.Update();
        QCOMPARE(Recordset("Makro").Field("Bezeichnung").toString(), QString::fromUtf8("geändert"));
    }

    void setSourceSwitchesTheView()
    {
        Recordset rs("Makro");
        rs.MoveLast();
        // Created after MoveLast, so it counts only the signal that setSource emits before leaving
        // the old record.
        QSignalSpy leaving(&rs, &Recordset::aboutToMove);
        rs.setSource("select * from Makro where typ = 'ATTab'");
        QCOMPARE(leaving.count(), 1);
        QCOMPARE(rs.source(), QString("select * from Makro where typ = 'ATTab'"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Field("Bezeichnung").toString(), QString("AT 1"));
        // The new source has to be checked before the old view is given up, otherwise the record
        // read next would be gone.
        QCOMPARE(errorOf([&] { rs.setSource("select * from Gibtsnicht"); }), ErrNo::TableNotFound);
        QCOMPARE(rs.Field("Bezeichnung").toString(), QString("AT 1")); // unchanged after a bad source
    }
};

QTEST_MAIN(tst_recordset)
#include "tst_recordset.moc"
