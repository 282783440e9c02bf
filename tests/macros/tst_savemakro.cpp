/*
 * Runs the saving, renaming and creating of macros against the Makro table and compares the stored
 * records afterwards. Each test opens a Recordset as the page's view, hands it to the function
 * under test together with a ScriptHost that answers the questions from queues, and then reads the
 * table back through a separate query. The view's current record matters as much as the table: it
 * is what gets renamed when a name is not found, and it must be the saved record afterwards. The
 * seed records are written anew before each test function and each data row.
 */
#include <QSqlQuery>
#include <QTest>

#include "macros/makroliste.h"
#include "macros/makroviews.h"
#include "macros/savemakro.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"
#include "tests/support/errorof.h"

using namespace MakroTabelle;

namespace {
// Plays the macro page: scripted answers, the messages it was told, the refresh after a save.
struct ScriptHost : SaveMakroHost {
    // Not owned. It must be set before a save, because afterSave() uses it without a check.
    Recordset* view = nullptr;
    QStringList names;     // answers to the name prompt, in order
    QList<bool> overwrite; // answers to the overwrite question
    QStringList prompts;   // proposals the prompt showed
    QStringList told;
    QStringList asked; // overwrite questions
    int added = 0;
    int saved = 0;

    QString askName(const QString& proposal) override
    {
        prompts.append(proposal);
        // With no answers left the prompt returns an empty name, which SaveMakro takes as giving
        // up, so a script that is too short ends the save instead of looping.
        return names.isEmpty() ? QString() : names.takeFirst();
    }
    void tell(const QString& text) override { told.append(text); }
    bool confirmOverwrite(const QString& name) override
    {
        asked.append(ueberschreibenFrage(name));
        // An exhausted queue means "no" and is left as it is. A row that expects no question
        // therefore passes an empty list.
        return !overwrite.isEmpty() && overwrite.takeFirst();
    }
    void makroAdded(const QString&, const QVariant&) override { ++added; }
    void afterSave() override
    {
        ++saved;
        // Setting the source again reloads the view in the middle of the save. The tests of the
        // current record thus also check that the position survives this refresh.
        view->setSource(view->source()); // the page re-applies its filter
    }
};

void exec(const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(Database::connection());
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    // On failure this marks the test as failed and returns from the helper only; the calling
    // function goes on.
    QVERIFY2(q.exec(), qPrintable(sql));
}

// The table as "name|type|number|value" per record, in stored order.
QStringList table()
{
    // Sorting by rowid puts new records last, which is why the expected lists append them. A
    // missing type is spelled "NULL" so that it differs from an empty one. The four values go into
    // one arg() call, so a percent sign inside a value is not taken for another place marker.
    QSqlQuery q(Database::connection());
    q.exec(QStringLiteral("SELECT Bezeichnung, Typ, Nr_im_Display, Wert FROM Makro ORDER BY rowid"));
    QStringList rows;
    while (q.next())
        rows.append(QStringLiteral("%1|%2|%3|%4")
                        .arg(q.value(0).toString(),
                             q.value(1).isNull() ? QStringLiteral("NULL") : q.value(1).toString(),
                             q.value(2).toString(), q.value(3).toString()));
    return rows;
}

// The longest name accepted at the prompt, and below it the shortest one refused for its length.
const QString k30(30, u'x');
const QString k31(31, u'y');
} // namespace

class tst_savemakro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Database::open(); }
    void cleanupTestCase() { Database::close(); }

    // Qt Test calls this before every data row too, so a row cannot see what an earlier one
    // stored.
    void init()
    {
        exec(QStringLiteral("DELETE FROM Makro"));
        // The positions matter: expected tables address these records by index, 0 to 3. Three have
        // type Makro and one MatrixTab, which lets a type filter hide a name. The fields are split
        // at "|", so no value may contain that character.
        const QStringList seed = {"A|Makro|1|a", "B|Makro|2|b", "M|MatrixTab|3|m", "O'Brien's Test|Makro|-1|q"};
        for (const QString& row : seed) {
            const QStringList f = row.split(u'|');
            exec(QStringLiteral("INSERT INTO Makro (Bezeichnung, Typ, Nr_im_Display, Wert, lfdNr) VALUES (?,?,?,?,0)"),
                 {f[0], f[1], f[2].toInt(), f[3]});
        }
    }

    // The page's typed edits and renames: only the changed fields, in one edit; numbers below 0
    // stored as -1.
    void editsOfTheCurrentRecord_data()
    {
        QTest::addColumn<QString>("name");
        // An invalid variant means that the number is not part of the edit; an empty name or value
        // means the same for its field.
        QTest::addColumn<QVariant>("nummer");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("row"); // B afterwards
        QTest::newRow("rename") << "B2" << QVariant() << QString() << "B2|Makro|2|b";
        QTest::newRow("number below 0") << QString() << QVariant(-7LL) << QString() << "B|Makro|-1|b";
        QTest::newRow("all three") << "C" << QVariant(9LL) << "neu"
                                   << "C|Makro|9|neu";
    }
    void editsOfTheCurrentRecord()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, nummer);
        QFETCH(QString, wert);
        QFETCH(QString, row);
        Recordset view(QStringLiteral("select * from Makro where Typ = 'Makro'"));
        view.MoveFirst();
        view.MoveNext(); // B
        // A field that stays unset here must keep its stored value. In the "rename" row only the
        // name is set, so B keeps number 2 and value b.
        MakroTabelle::MakroAenderung aenderung;
        if (!name.isEmpty())
            aenderung.bezeichnung = name;
        if (nummer.isValid())
            aenderung.nummer = nummer.toLongLong();
        if (!wert.isEmpty())
            aenderung.wert = wert;
        MakroTabelle::AendereMakro(view, aenderung);
        QCOMPARE(table().at(1), row);
        // Still four records: the edit changed B in place and added nothing.
        QCOMPARE(table().size(), 4);
    }

    void editWithoutCurrentRecordThrows()
    {
        // No seed record has this type, so the view is empty and has no current record to edit.
        Recordset view(QStringLiteral("select * from Makro where Typ = 'Nichts'"));
        MakroTabelle::MakroAenderung aenderung;
        aenderung.bezeichnung = QStringLiteral("X");
        QCOMPARE(errorOf([&] { MakroTabelle::AendereMakro(view, aenderung); }), ErrNo::NoCurrentRecord);
        QCOMPARE(table().size(), 4);
    }

    void branches_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("sName");
        QTest::addColumn<QString>("sArt");
        QTest::addColumn<int>("iNummer");
        // Decides what happens to a name that is not found: true adds a record, false overwrites
        // the current one.
        QTest::addColumn<bool>("bAnlegen");
        // When true, the save asks neither for a name nor about overwriting.
        QTest::addColumn<bool>("bOhneFrage");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QList<bool>>("overwrite");
        QTest::addColumn<QStringList>("expected"); // the table afterwards; B was current before
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QString>("current"); // name of the current record afterwards

        const QStringList untouched = {"A|Makro|1|a", "B|Makro|2|b", "M|MatrixTab|3|m", "O'Brien's Test|Makro|-1|q"};
        // The seed table with record i replaced, for saves that overwrite.
        auto with = [&](int i, const QString& row) {
            QStringList t = untouched;
            t[i] = row;
            return t;
        };
        // The seed table with one record added at the end, for saves that create.
        auto plus = [&](const QString& row) {
            return untouched + QStringList{row};
        };

        QTest::newRow("found, without question: replaced, current one unchanged")
            << 0 << "A"
            << "Makro" << 4 << false << true << QStringList() << QList<bool>() << with(0, "A|Makro|4|neu")
            << QStringList() << "A";
        // B is current and C does not exist, so B's record takes the new name, number and value:
        // "B|Makro|2|b" becomes "C|Makro|5|neu".
        QTest::newRow("not found, not created: the current record is renamed")
            << 0 << "C"
            << "Makro" << 5 << false << true << QStringList() << QList<bool>() << with(1, "C|Makro|5|neu")
            << QStringList() << "C";
        QTest::newRow("not found, created (read from the terminal)")
            << 0 << "Terminalmakro_M_003"
            << "Terminal" << 3 << true << true << QStringList() << QList<bool>()
            << plus("Terminalmakro_M_003|Terminal|3|neu") << QStringList() << "Terminalmakro_M_003";
        QTest::newRow("-5 is stored as -1") << 0 << "A"
                                            << "Makro" << -5 << false << true << QStringList() << QList<bool>()
                                            << with(0, "A|Makro|-1|neu") << QStringList() << "A";
        QTest::newRow("0 stays 0 (autostart)") << 0 << "A"
                                               << "Makro" << 0 << false << true << QStringList() << QList<bool>()
                                               << with(0, "A|Makro|0|neu") << QStringList() << "A";
        // Three answers are used up: the first two are each refused with a message and asked
        // again, and the 30-character name is stored.
        QTest::newRow("asked: (neuer Name) and 31 characters refused, 30 accepted")
            << 0 << "(neuer Name)"
            << "Grafik" << -1 << true << false << QStringList{"(neuer Name)", k31, k30} << QList<bool>()
            << plus(k30 + "|Grafik|-1|neu") << QStringList{"Bezeichnung ungültig", "Bezeichnung max. 30 Zeichen"}
            << k30;
        QTest::newRow("asked: empty answer stores nothing")
            << 0 << "(neuer Name)"
            << "Makro" << -1 << true << false << QStringList{""} << QList<bool>() << untouched << QStringList() << "B";
        // Overwriting replaces the type as well: A changes from Makro to Grafik.
        QTest::newRow("asked, exists, overwrite yes")
            << 0 << "(neuer Name)"
            << "Grafik" << -1 << true << false << QStringList{"A"} << QList<bool>{true} << with(0, "A|Grafik|-1|neu")
            << QStringList() << "A";
        QTest::newRow("asked, exists, overwrite no, asked again")
            << 0 << "(neuer Name)"
            << "Makro" << -1 << true << false << QStringList{"A", "D"} << QList<bool>{false} << plus("D|Makro|-1|neu")
            << QStringList() << "D";
        // The prompt is skipped at first and "A" is taken as given. Since A exists the overwrite
        // question comes, and its "no" leads to the prompt, which answers "E".
        QTest::newRow("terminal type is not asked, but a refused overwrite asks the name")
            << 0 << "A"
            << "Terminal" << 7 << true << false << QStringList{"E"} << QList<bool>{false} << plus("E|Terminal|7|neu")
            << QStringList() << "E";
        // The search sees only the records of the view. Filter 1 hides the MatrixTab record M, so
        // the name counts as new and the table ends up with two records called M.
        QTest::newRow("name only under another type while a filter is on: created twice")
            << 1 << "M"
            << "Makro" << -1 << true << true << QStringList() << QList<bool>() << plus("M|Makro|-1|neu")
            << QStringList() << "M";
        QTest::newRow("single quotes in the name are found")
            << 0 << "O'Brien's Test"
            << "Makro" << 9 << false << true << QStringList() << QList<bool>() << with(3, "O'Brien's Test|Makro|9|neu")
            << QStringList() << "O'Brien's Test";
        // The search finds A, but the record is stored under the spelling that was passed in, "a".
        QTest::newRow("names compare without regard to case")
            << 0 << "a"
            << "Makro" << 1 << false << true << QStringList() << QList<bool>() << with(0, "a|Makro|1|neu")
            << QStringList() << "a";
    }
    void branches()
    {
        QFETCH(int, filter);
        QFETCH(QString, sName);
        QFETCH(QString, sArt);
        QFETCH(int, iNummer);
        QFETCH(bool, bAnlegen);
        QFETCH(bool, bOhneFrage);
        QFETCH(QStringList, answers);
        QFETCH(QList<bool>, overwrite);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, told);
        QFETCH(QString, current);

        Recordset view(MakroViews::recordSource(filter));
        // Makes B current, the record that the rows without a match expect to be overwritten or
        // left alone.
        QVERIFY(view.FindFirst(QStringLiteral("Bezeichnung"), QStringLiteral("B")));
        ScriptHost host;
        host.view = &view;
        host.names = answers;
        host.overwrite = overwrite;

        // The order is name, type, value, number, create if missing, save without asking. The
        // value is "neu" in each row, which makes the written record easy to tell from the seed.
        SaveMakro(view, host, {sName, sArt, QStringLiteral("neu"), iNummer, bAnlegen, bOhneFrage});

        QCOMPARE(table(), expected);
        QCOMPARE(host.told, told);
        QVERIFY(host.names.isEmpty()); // every scripted answer was asked for
        QVERIFY(host.overwrite.isEmpty());
        for (const QString& p : host.prompts)
            QCOMPARE(p, sName); // the prompt proposes the caller's name each time
        if (view.hasCurrent())
            QCOMPARE(view.Field(QStringLiteral("Bezeichnung")).toString(), current);
        else
            QCOMPARE(QString(), current);
    }

    void overwriteQuestionText()
    {
        Recordset view(MakroViews::recordSource(0));
        ScriptHost host;
        host.view = &view;
        host.names = {QStringLiteral("B")};
        host.overwrite = {true};
        // The first name only serves as the proposal; the scripted answer "B" is what collides and
        // appears in the question.
        QCOMPARE(SaveMakro(view, host, {QStringLiteral("(neuer Name)"), QStringLiteral("Makro"), {}, -1, true, false}),
                 Ergebnis::Gespeichert);
        QCOMPARE(host.asked, QStringList{QStringLiteral("Bezeichnung 'B' existiert schon, überschreiben ?")});
    }

    void runningNumberIsViewCountMinusOne()
    {
        Recordset view(MakroViews::recordSource(1)); // three macros
        ScriptHost host;
        host.view = &view;
        SaveMakro(view, host, {QStringLiteral("N"), QStringLiteral("Makro"), {}, 1, true, true});
        QSqlQuery q(Database::connection());
        q.exec(QStringLiteral("SELECT lfdNr FROM Makro WHERE Bezeichnung = 'N'"));
        QVERIFY(q.next());
        // The view holds three seed macros and the new one, so 4 - 1 = 3. Counting the whole
        // table, five records by now, would give 4.
        QCOMPARE(q.value(0).toInt(), 3); // four records in the view after the new one
    }

    void newMakroIsBlankAndCurrent()
    {
        Recordset view(MakroViews::recordSource(2)); // a filtered view: the blank record has no type
        ScriptHost host;
        host.view = &view;
        // With its type null, the new record does not match a filter on a type. The field checks
        // below require it to be the current record all the same.
        NewMakro(view, host);
        QCOMPARE(host.added, 1);
        // This is the name that SaveMakro refuses as an answer, so a record that still has it must
        // be given a real name when the save asks.
        QCOMPARE(view.Field(QStringLiteral("Bezeichnung")).toString(), QStringLiteral("(neuer Name)"));
        QCOMPARE(view.Field(QStringLiteral("Nr_im_Display")).toInt(), -1);
        QVERIFY(view.Field(QStringLiteral("Typ")).isNull());
        QVERIFY(view.Field(QStringLiteral("Wert")).isNull());
    }

    void failureIsToldAndNothingStored()
    {
        // Without records there is neither a match nor a current record, and creating is switched
        // off below, so no way of saving is left.
        exec(QStringLiteral("DELETE FROM Makro"));
        Recordset view(MakroViews::recordSource(0));
        ScriptHost host;
        host.view = &view;
        // empty view, name not found, nothing to rename: editing fails
        QCOMPARE(SaveMakro(view, host, {QStringLiteral("X"), QStringLiteral("Makro"), {}, 1, false, true}),
                 Ergebnis::Fehler);
        QCOMPARE(host.told.size(), 1);
        // The message is an error text followed by this suffix. The size check after it makes sure
        // that the text in front is not empty.
        QVERIFY(host.told[0].endsWith(QStringLiteral(" / SaveMacro / ")));
        QVERIFY(host.told[0].size() > QStringLiteral(" / SaveMacro / ").size());
        QVERIFY(table().isEmpty());
        // The refresh belongs to a successful save only; a failed one must not trigger it.
        QCOMPARE(host.saved, 0);
    }

    void listEntriesFollowTheView()
    {
        for (int filter = 0; filter < MakroViews::Count; ++filter) {
            Recordset view(MakroViews::recordSource(filter));
            const QVector<MakroEintrag> entries = MakroListe::eintraege(filter);
            // Comparing the counts first keeps the loop below within the view, since a mismatch
            // ends the test here. The cast is needed because QCOMPARE wants both sides to have the
            // same type.
            QCOMPARE(entries.size(), qsizetype(view.RecordCount()));
            for (const MakroEintrag& e : entries) {
                // The walk starts without MoveFirst(), so it relies on a newly opened view
                // standing on its first record. List and view must agree in order as well as
                // content, since each entry is compared with the record at the same position.
                QCOMPARE(view.Bookmark().toLongLong(), e.bookmark);
                QCOMPARE(view.Field(QStringLiteral("Bezeichnung")).toString(), e.bezeichnung);
                QCOMPARE(view.Field(QStringLiteral("Nr_im_Display")), e.nummer);
                view.MoveNext();
            }
        }
        QCOMPARE(MakroListe::namen(QStringLiteral("MatrixTab")), QStringList{QStringLiteral("M")});
    }
};

// Creates a core application without a GUI, which Qt needs for loading its SQL driver plugins.
QTEST_GUILESS_MAIN(tst_savemakro)
#include "tst_savemakro.moc"
