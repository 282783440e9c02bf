// A stored keyboard table turned into what varnu-cli sends: the command the keyboard page
// would rebuild from the record, and the records that must not reach the terminal.
#include <QTest>

#include "cli/tastaturtabelle.h"

using namespace Cli;

namespace {

// Rows 2 and 3, table 4: row 2 all "A", row 3 "B" in column 1 (as the matrix page saves it).
const QByteArray kMatrix =
    "<ESC>EWK4,90" + QByteArray(",41").repeated(8) + ",FF,42" + QByteArray(",FF").repeated(6) + ";";

// Builds the record under the fixed name "Tasten", which the expected messages quote. The other
// values come in as QVariant so that a row can pass text, a number or nothing for a field.
TabellenFelder felder(const QString& typ, const QVariant& nummer, const QVariant& ausgang, const QVariant& wert)
{
    return {QStringLiteral("Tasten"), typ, nummer, ausgang, wert};
}

} // namespace

// Checks both outcomes of buildTastaturtabelle: either a table is set, whose command and
// activation are compared, or it is empty and the error says why. Both tests build their record
// through felder().
class tst_Tastaturtabelle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void built_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QVariant>("nummer");
        QTest::addColumn<QVariant>("ausgang");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QByteArray>("befehl");
        QTest::addColumn<QByteArray>("aktivierung");

        // The rows field is a bit mask: 0x30 selects rows 2 and 3, with 0x20 for row 2 and 0x10
        // for row 3. Two rows of eight columns need 16 values, and kMatrix has 8 + 1 + 1 + 6 = 16.
        QTest::newRow("matrix as saved") << "MatrixTab" << QVariant(4) << QVariant(0x30) << QString::fromLatin1(kMatrix)
                                         << kMatrix << QByteArray("<ESC>EMK4;");
        // The page sends under the number of the field, not the one in the saved command.
        QByteArray renumbered = kMatrix;
        renumbered.replace("EWK4,", "EWK7,");
        // The number arrives as the text "7" and has to be converted. It must show up in both
        // commands, or the terminal would activate a different table from the one just sent.
        QTest::newRow("matrix renumbered") << "MatrixTab" << QVariant("7") << QVariant(0x30)
                                           << QString::fromLatin1(kMatrix) << renumbered << QByteArray("<ESC>EMK7;");
        // Only the chosen rows count; what the command holds beyond them stays out.
        QTest::newRow("matrix, one row of two")
            << "MatrixTab" << QVariant(4) << QVariant(0x20) << QString::fromLatin1(kMatrix)
            << "<ESC>EWK4,90" + QByteArray(",41").repeated(8) + ";" << QByteArray("<ESC>EMK4;");
        // An AT table is activated by EAK, a matrix table by EMK. The values after the first code
        // belong to consecutive codes: with 61 as the start, 78 is for 61, 62 for 62 and 64 for
        // 63.
        QTest::newRow("AT as saved") << "ATTab" << QVariant(2) << QVariant(0) << "<ESC>EWK2,61,78,62,64;"
                                     << QByteArray("<ESC>EWK2,61,78,62,64;") << QByteArray("<ESC>EAK2;");
        // Table number 0 is valid, and an AT table does not need the rows field, which is left
        // invalid here.
        QTest::newRow("type in other case") << "attab" << QVariant(0) << QVariant() << "<ESC>EWK0,30,31;"
                                            << QByteArray("<ESC>EWK0,30,31;") << QByteArray("<ESC>EAK0;");
    }
    void built()
    {
        QFETCH(QString, typ);
        QFETCH(QVariant, nummer);
        QFETCH(QVariant, ausgang);
        QFETCH(QString, wert);
        const TabellenBau b = buildTastaturtabelle(felder(typ, nummer, ausgang, wert));
        // Leaves the test before the dereferences below if no table was built, and prints the
        // reason.
        QVERIFY2(b.tabelle, qPrintable(b.error));
        QTEST(b.tabelle->befehl, "befehl");
        // The activation is derived from the table just built, so its type and number have to
        // agree with the command.
        QTEST(activationCommand(*b.tabelle), "aktivierung");
    }

    // Refused before the port opens, with the message the page shows for such a table.
    void refused_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QVariant>("nummer");
        QTest::addColumn<QVariant>("ausgang");
        // A QVariant here, unlike in built_data, so that a record with no saved command can be
        // described as well.
        QTest::addColumn<QVariant>("wert");
        QTest::addColumn<QString>("error");

        // Mask 0x30 selects two rows, so 2 * 8 = 16 values are due; after the number and the 90
        // just two follow.
        QTest::newRow("matrix incomplete")
            << "MatrixTab" << QVariant(4) << QVariant(0x30) << QVariant("<ESC>EWK4,90,41,41;")
            << QString::fromUtf8("Tastaturtabelle \"Tasten\": Tabelle unvollständig: 2 von 16 Werten");
        // One row needs eight values and three are given, yet the message has to name the bad
        // value and not the short count.
        QTest::newRow("matrix not hexadecimal") << "MatrixTab" << QVariant(4) << QVariant(0x80)
                                                << QVariant("<ESC>EWK4,80,41,ZZ,41;") << "kein Hexadezimalwert: 'ZZ'";
        QTest::newRow("matrix without rows field")
            << "MatrixTab" << QVariant(4) << QVariant() << QVariant(QString::fromLatin1(kMatrix))
            << QString::fromUtf8("Keine gültige Zeilenauswahl bei \"Tasten\"");
        // 300 does not fit the eight row bits, whose largest mask is 255.
        QTest::newRow("matrix rows field too large")
            << "MatrixTab" << QVariant(4) << QVariant(300) << QVariant(QString::fromLatin1(kMatrix))
            << QString::fromUtf8("Keine gültige Zeilenauswahl");
        // Number 0 and mask 255 are both in range, so it is the missing command that leads to the
        // refusal.
        QTest::newRow("matrix never saved")
            << "MatrixTab" << QVariant(0) << QVariant(255) << QVariant() << "Keine Umkodiertabelle vorhanden";
        QTest::newRow("AT not hexadecimal")
            << "ATTab" << QVariant(2) << QVariant(0) << QVariant("<ESC>EWK2,61,x;") << "kein Hexadezimalwert: 'x'";
        // The first value after the start FF is for code 255, the next would be for code 256, one
        // past the end.
        QTest::newRow("AT past code 255") << "ATTab" << QVariant(2) << QVariant(0) << QVariant("<ESC>EWK2,FF,41,42;")
                                          << QString::fromUtf8("Tabelle zu lang: Code 256");
        // Code 61 is mapped to 61, that is to itself, so no recoding remains to be sent.
        QTest::newRow("AT without a pair") << "ATTab" << QVariant(2) << QVariant(0) << QVariant("<ESC>EWK2,61,61;")
                                           << "Tastaturtabelle \"Tasten\": Keine Umkodiertabelle vorhanden";
        QTest::newRow("AT empty") << "ATTab" << QVariant(2) << QVariant(0) << QVariant("") << "Keine Umkodiertabelle";
        QTest::newRow("number -1") << "ATTab" << QVariant(-1) << QVariant(0) << QVariant("<ESC>EWK2,61,62;")
                                   << QString::fromUtf8("Keine gültige Tabellennummer bei \"Tasten\" (0 bis 255)");
        // First number past the range; -1 in the row above is the first one below it.
        QTest::newRow("number 256") << "MatrixTab" << QVariant(256) << QVariant(0x30)
                                    << QVariant(QString::fromLatin1(kMatrix)) << QString::fromUtf8("Tabellennummer");
        // A missing number must not be taken for 0, which is a valid table number.
        QTest::newRow("no number") << "MatrixTab" << QVariant() << QVariant(0x30)
                                   << QVariant(QString::fromLatin1(kMatrix)) << QString::fromUtf8("Tabellennummer");
        QTest::newRow("a macro") << "Makro" << QVariant(4) << QVariant(0) << QVariant("AB")
                                 << "\"Tasten\" ist keine Tastaturtabelle";
    }
    void refused()
    {
        QFETCH(QString, typ);
        QFETCH(QVariant, nummer);
        QFETCH(QVariant, ausgang);
        QFETCH(QVariant, wert);
        QFETCH(QString, error);
        const TabellenBau b = buildTastaturtabelle(felder(typ, nummer, ausgang, wert));
        QVERIFY(!b.tabelle);
        // The column may hold just part of the message, hence contains() and not a comparison.
        QVERIFY2(b.error.contains(error), qPrintable(b.error));
    }
};

QTEST_GUILESS_MAIN(tst_Tastaturtabelle)
#include "tst_tastaturtabelle.moc"
