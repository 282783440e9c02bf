// The matrix keyboard's rules: notation, masks, the table command and reading it back, the
// scanning configuration and the live key display.
#include <QTest>

#include "keyboard/matrixstate.h"
#include "keyboard/matrixtable.h"

using namespace keyboard;

namespace {
// Turns a list of line numbers into flags. The index is not checked, so only 0 to 7 may be passed.
Lines lines(std::initializer_list<int> chosen)
{
    Lines l{};
    for (int i : chosen)
        l[i] = true;
    return l;
}
Lines all() { return lines({0, 1, 2, 3, 4, 5, 6, 7}); }
} // namespace

class tst_matrixtable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("code"); // as the table command writes it
        // An empty field is valid and is written as FF, the same code that #255 and &FF give.
        QTest::newRow("empty") << "" << true << "" << QByteArray("FF");
        QTest::newRow("one character") << "A" << true << "A" << QByteArray("41");
        QTest::newRow("hash alone is a character") << "#" << true << "#" << QByteArray("23");
        // One character is written as its single 8-bit code, E4, not as the two bytes it has in
        // UTF-8.
        QTest::newRow("umlaut by its 8-bit code")
            << QString::fromUtf8("ä") << true << QString::fromUtf8("ä") << QByteArray("E4");
        // Decimal notation is converted to hexadecimal without padding, so 13 becomes D. The &
        // notation below passes its digits on as they stand, so &0D becomes 0D.
        QTest::newRow("#13") << "#13" << true << "#13" << QByteArray("D");
        QTest::newRow("#255") << "#255" << true << "#255" << QByteArray("FF");
        QTest::newRow("&0D") << "&0D" << true << "&0D" << QByteArray("0D");
        QTest::newRow("&d upper case, two digits") << "&d" << true << "&0D" << QByteArray("0D");
        QTest::newRow("&ff") << "&ff" << true << "&FF" << QByteArray("FF");
        // Four characters are accepted when the value fits: 0FF is 255. The extra zero survives
        // into the command, which is why ReadTastTab must take three-digit values, as
        // readBack_data checks.
        QTest::newRow("&0FF leading zero") << "&0FF" << true << "&0FF" << QByteArray("0FF");
        QTest::newRow("#256") << "#256" << false << "" << QByteArray();
        QTest::newRow("&100") << "&100" << false << "" << QByteArray();
        QTest::newRow("#ab") << "#ab" << false << "" << QByteArray();
        QTest::newRow("AB") << "AB" << false << "" << QByteArray();
        QTest::newRow("&G") << "&G" << false << "" << QByteArray();
        QTest::newRow("#-1") << "#-1" << false << "" << QByteArray();
        QTest::newRow("&") << "& " << false << "" << QByteArray();
        // The value 13 would fit, but the text is longer than a field may be.
        QTest::newRow("five characters") << "#0013" << false << "" << QByteArray();
    }
    void fieldCheck()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        QFETCH(QByteArray, code);
        const std::optional<QString> checked = checkKeyField(typed);
        QCOMPARE(checked.has_value(), accepted);
        // A refused text yields no value to dereference. The shown and code columns of such rows
        // are only placeholders.
        if (accepted) {
            QCOMPARE(*checked, shown);
            QCOMPARE(keyCodeText(*checked), code);
        }
    }

    // Rows and columns count their bits in opposite directions: row r is bit 7 - r, column c is
    // bit c. Swapping the two would go unnoticed with all or no lines chosen, hence the partial
    // rows below.
    void masks_data()
    {
        QTest::addColumn<Lines>("rows");
        QTest::addColumn<Lines>("columns");
        QTest::addColumn<int>("ausgang");
        QTest::addColumn<int>("eingang");
        QTest::newRow("all") << all() << all() << 255 << 255;
        QTest::newRow("row 0 is bit 7, column 0 bit 0") << lines({0}) << lines({0}) << 128 << 1;
        // Row 5 is bit 7 - 5 = 2 with the value 4, so 251 remains.
        QTest::newRow("without row 5") << lines({0, 1, 2, 3, 4, 6, 7}) << all() << 255 - 4 << 255;
        // Rows 0 and 1 give 128 + 64 = 192, columns 0 to 3 give 1 + 2 + 4 + 8 = 15.
        QTest::newRow("rows 0, 1, columns 0..3") << lines({0, 1}) << lines({0, 1, 2, 3}) << 192 << 15;
        QTest::newRow("none") << Lines{} << Lines{} << 0 << 0;
    }
    void masks()
    {
        QFETCH(Lines, rows);
        QFETCH(Lines, columns);
        QFETCH(int, ausgang);
        QFETCH(int, eingang);
        QCOMPARE(ausgangMaske(rows), ausgang);
        QCOMPARE(eingangMaske(columns), eingang);
        // The way back must give the same flags, since readMatrixState recovers the chosen lines
        // from masks.
        QCOMPARE(rowsFromMaske(ausgang), rows);
        QCOMPARE(columnsFromMaske(eingang), columns);
    }

    void tableCommand_data()
    {
        QTest::addColumn<Lines>("rows");
        QTest::addColumn<QStringList>("row2"); // the texts of row 2 (columns 0..7), others empty
        QTest::addColumn<QByteArray>("command");
        const QStringList a(8, QStringLiteral("A"));
        // The start code is 128 + 8 * first row: row 2 gives 144, written 90. Eight values follow
        // for each row, here the As of row 2 and FF for the empty fields of row 3.
        QTest::newRow("rows 2 and 3, row 2 all A")
            << lines({2, 3}) << a
            << QByteArray("<ESC>EWK4,90" + QByteArray(",41").repeated(8) + QByteArray(",FF").repeated(8) + ";");
        // The commands keep the difference in notation: #13 gives D and &0D gives 0D. The empty
        // field, #255 and &FF all end as FF, and #0 as a single 0.
        QTest::newRow("notations") << lines({2}) << QStringList{"#13", "&0D", "", "a", "#255", "&FF", "#0", "&7F"}
                                   << QByteArray("<ESC>EWK4,90,D,0D,FF,61,FF,FF,0,7F;");
        // The values have no addresses of their own and count on from the start code, so a gap
        // cannot be left out. Rows 1 to 4 are sent as 8 + 8 + 16 values, and row 2 keeps its texts
        // although it is not chosen.
        QTest::newRow("rows 1 and 4: rows between go too")
            << lines({1, 4}) << a
            << QByteArray("<ESC>EWK4,88" + QByteArray(",FF").repeated(8) + QByteArray(",41").repeated(8)
                          + QByteArray(",FF").repeated(16) + ";");
        // With no row chosen the start is B8, which is 128 + 8 * 7, and no value follows.
        QTest::newRow("no row") << Lines{} << a << QByteArray("<ESC>EWK4,B8;");
    }
    void tableCommand()
    {
        QFETCH(Lines, rows);
        QFETCH(QStringList, row2);
        QFETCH(QByteArray, command);
        MatrixFields fields;
        for (int c = 0; c < 8; ++c)
            fields[fieldIndex(2, c)] = row2[c];
        const TastTab t = CreateTastTab(4, rows, fields);
        // -1 means that every field could be written. Otherwise badField is the index of a field
        // that could not.
        QCOMPARE(t.badField, -1);
        QCOMPARE(t.command, command);

        // Read back for the same rows, shown and built again, the table stays the same.
        if (rows == Lines{})
            return;
        const TastTabAnzeige shown = ReadTastTab(t.command, rows);
        QVERIFY2(shown.error.isEmpty(), qPrintable(shown.error));
        const TastTab again = CreateTastTab(4, rows, shown.fields);
        // The fields are compared rather than the commands, because reading back loses the
        // notation: 0D is shown as #13 and would be written as D the next time.
        QCOMPARE(ReadTastTab(again.command, rows).fields, shown.fields);
    }

    // CreateTastTab does not tidy up texts. checkKeyField would turn &d into &0D, but a field that
    // skipped this step is reported by its index and the whole command stays empty, so no partial
    // table can be sent.
    void invalidFieldSendsNothing()
    {
        MatrixFields fields;
        fields[fieldIndex(3, 2)] = QStringLiteral("&d"); // typed, never checked
        const TastTab t = CreateTastTab(1, all(), fields);
        QCOMPARE(t.badField, fieldIndex(3, 2));
        QVERIFY(t.command.isEmpty());
    }

    // Codes without a character to show fall back to decimal notation, as 13 and 129 do. Code 255
    // becomes the empty text, the counterpart of an empty field being written as FF.
    void codesShown_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("65") << 65 << "A";
        QTest::newRow("13") << 13 << "#13";
        QTest::newRow("200") << 200 << "#200";
        QTest::newRow("255") << 255 << "";
        QTest::newRow("32") << 32 << " ";
        QTest::newRow("128") << 128 << QString::fromUtf8("€");
        QTest::newRow("129") << 129 << "#129";
    }
    void codesShown()
    {
        QFETCH(int, code);
        QFETCH(QString, shown);
        QCOMPARE(fieldTextForCode(code), shown);
        // Every shown text is a valid notation that gives the code back.
        QCOMPARE(checkKeyField(shown).value_or("?"), shown);
        QCOMPARE(keyCodeText(shown).toInt(nullptr, 16), code);
    }

    void readBack_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Lines>("rows");
        QTest::addColumn<QStringList>("row2");
        QTest::addColumn<bool>("failed");
        const QStringList empty(8, QString());
        // The five first values cover the different ways of showing a code: 41 is A, D is #13, C8
        // is #200, FF is empty and 20 is a blank.
        QTest::newRow("stored table") << QByteArray("<ESC>EWK4,90,41,D,C8,FF,20,41,41,41;") << lines({2})
                                      << QStringList{"A", "#13", "#200", "", " ", "A", "A", "A"} << false;
        QTest::newRow("as the terminal reports it, no semicolon")
            << QByteArray("EWK4,90,41,41,41,41,41,41,41,41") << lines({2}) << QStringList(8, "A") << false;
        // One row needs eight values and only three arrive. They are kept, the other five fields
        // stay empty and an error is set.
        QTest::newRow("truncated: what was read stays") << QByteArray("<ESC>EWK4,90,41,42,43") << lines({2})
                                                        << QStringList{"A", "B", "C", "", "", "", "", ""} << true;
        // The bad second value ends the reading. The valid 43 behind it is not taken, so no value
        // can land in a field after a gap.
        QTest::newRow("not hexadecimal") << QByteArray("<ESC>EWK4,90,41,4G,43,41,41,41,41,41;") << lines({2})
                                         << QStringList{"A", "", "", "", "", "", "", ""} << true;
        // 141 is 321 in decimal and too large for a key code. It is the value that counts here,
        // not the number of digits, as the row with 041 and 0FF shows.
        QTest::newRow("value above FF") << QByteArray("<ESC>EWK4,90,141,41,41,41,41,41,41,41;") << lines({2}) << empty
                                        << true;
        QTest::newRow("leading zero, as a field &0FF is stored")
            << QByteArray("<ESC>EWK4,90,041,0FF,41,41,41,41,41,41;") << lines({2})
            << QStringList{"A", "", "A", "A", "A", "A", "A", "A"} << false;
        QTest::newRow("no comma at all") << QByteArray("<ESC>EWK4") << lines({2}) << empty << true;
        QTest::newRow("empty value") << QByteArray("<ESC>EWK4,90,41,,41,41,41,41,41,41;") << lines({2})
                                     << QStringList{"A", "", "", "", "", "", "", ""} << true;
    }
    void readBack()
    {
        QFETCH(QByteArray, text);
        QFETCH(Lines, rows);
        QFETCH(QStringList, row2);
        QFETCH(bool, failed);
        const TastTabAnzeige shown = ReadTastTab(text, rows);
        QCOMPARE(!shown.error.isEmpty(), failed);
        // Each table in the data starts at 90, which is row 2, so its eight columns are the ones
        // to compare.
        for (int c = 0; c < 8; ++c)
            QCOMPARE(shown.fields[fieldIndex(2, c)], row2[c]);
    }

    void scanningConfiguration_data()
    {
        QTest::addColumn<Lines>("rows");
        QTest::addColumn<Lines>("columns");
        QTest::addColumn<QByteArray>("command");
        // MS takes the highest chosen column and row, each plus one: 4 and 2. The fourth and fifth
        // numbers of MC are the lines not in use, 255 - 15 = 240 for the columns and 255 - 192 =
        // 63 for the rows.
        QTest::newRow("rows 0, 1, columns 0..3")
            << lines({0, 1}) << lines({0, 1, 2, 3}) << QByteArray("<ESC>MS4,2;<ESC>MC2,10,35,240,63,5;<ESC>ME");
        // The column count never drops to 0 here: MS says 1 while the mask 255 still marks all
        // eight columns as unused.
        QTest::newRow("no column reports one")
            << lines({0, 1}) << Lines{} << QByteArray("<ESC>MS1,2;<ESC>MC2,10,35,255,63,5;<ESC>ME");
        QTest::newRow("all") << all() << all() << QByteArray("<ESC>MS8,8;<ESC>MC2,10,35,0,0,5;<ESC>ME");
        // A single line counts by its position, so column 2 gives 3 and row 5 gives 6. Both have
        // the bit value 4, hence 251 twice.
        QTest::newRow("last chosen counts")
            << lines({5}) << lines({2}) << QByteArray("<ESC>MS3,6;<ESC>MC2,10,35,251,251,5;<ESC>ME");
    }
    void scanningConfiguration()
    {
        QFETCH(Lines, rows);
        QFETCH(Lines, columns);
        QFETCH(QByteArray, command);
        QCOMPARE(CreateMatrixMode(rows, columns), command);
    }

    void liveKeys_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<bool>("klartextSet");
        QTest::addColumn<QString>("klartext");
        // 147 - 128 = 19 = 16 * 1 + 3, and the field is 8 * 3 + 1 = 25. The low half of the code
        // counts the eights of the field index, the upper part the ones.
        QTest::newRow("raw 147: field 25 &93") << QByteArray("\x93") << 25 << "&93" << false << QString();
        QTest::newRow("raw 128: field 0") << QByteArray("\x80") << 0 << "&80" << false << QString();
        // Both parts are 7, which gives the last field, 8 * 7 + 7 = 63.
        QTest::newRow("raw row 7 column 7")
            << QByteArray(1, char(128 + 16 * 7 + 7)) << 63 << "&F7" << false << QString();
        // Fields 10 and 20 both hold B in liveKeys(), and the lower index wins.
        QTest::newRow("recoded B: first field with B") << QByteArray("B") << 10 << QString() << false << "B";
        // No field holds Z, so the 7 that liveKeys() passes in as the last field comes back.
        QTest::newRow("recoded, no field: keeps the last") << QByteArray("Z") << 7 << QString() << false << "Z";
        // A control code has no character to show. It appears as & with its hexadecimal value,
        // without the padding that checkKeyField would add.
        QTest::newRow("control code: label set") << QByteArray("\r") << 7 << QString() << true << "&D";
    }
    void liveKeys()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(int, field);
        QFETCH(QString, fieldText);
        QFETCH(bool, klartextSet);
        QFETCH(QString, klartext);
        MatrixFields fields;
        fields[10] = fields[20] = QStringLiteral("B");
        const LiveKey k = liveKey(chunk, fields, 7);
        QCOMPARE(k.field, field);
        QCOMPARE(k.fieldText, fieldText);
        // QCOMPARE treats a null and an empty string as equal. The null state is compared
        // separately because it tells "no text for the field" from a text that is empty.
        QCOMPARE(k.fieldText.isNull(), fieldText.isNull());
        QCOMPARE(k.klartextSet, klartextSet);
        QCOMPARE(k.klartext, klartext);
    }

    void stateReport_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Lines>("rows");
        QTest::addColumn<Lines>("columns");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QByteArray>("number");
        // Sixteen values from 90 on fill exactly rows 2 and 3.
        const QByteArray t = "EWK4,90" + QByteArray(",41").repeated(16);
        // The masks 0,0 leave all lines in use, yet only rows 2 and 3 are reported, because the
        // extent of the table limits the rows.
        QTest::newRow("table of rows 2 and 3")
            << QByteArray("MS8,8 MC2,10,35,0,0,5 ME EMK4 " + t) << lines({2, 3}) << all() << t << QByteArray("4");
        // 255 - 240 = 15 gives columns 0 to 3, and 255 - 223 = 32 is bit 5, which is row 2. The
        // table would cover row 3 as well, but the mask excludes it.
        QTest::newRow("unused inputs and outputs") << QByteArray("MS8,8 MC2,10,35,240,223,5 ME EMK4 " + t) << lines({2})
                                                   << lines({0, 1, 2, 3}) << t << QByteArray("4");
        // Without a table no row is reported, although the mask has them all in use. The columns
        // depend on the mask alone.
        QTest::newRow("no table") << QByteArray("MS8,8 MC2,10,35,0,0,5 MD EMK-") << Lines{} << all() << QByteArray()
                                  << QByteArray();
        // The start 20 lies below 80, the code of row 0, so no rows can be derived. Table text and
        // number are still handed on, and without an MC part all columns count as used.
        QTest::newRow("start out of range")
            << QByteArray("MS8,8 EMK1 EWK1,20,41") << Lines{} << all() << QByteArray("EWK1,20,41") << QByteArray("1");
    }
    void stateReport()
    {
        QFETCH(QByteArray, reply);
        QFETCH(Lines, rows);
        QFETCH(Lines, columns);
        QFETCH(QByteArray, table);
        QFETCH(QByteArray, number);
        const MatrixZustand state = readMatrixState(reply);
        QCOMPARE(state.rows, rows);
        QCOMPARE(state.columns, columns);
        QCOMPARE(state.table, table);
        QCOMPARE(state.tableNumber, number);
        QCOMPARE(reportedTable("AT EAK2 EWK2,61,62"), QByteArray("EWK2,61,62"));
    }
};

QTEST_APPLESS_MAIN(tst_matrixtable)
#include "tst_matrixtable.moc"
