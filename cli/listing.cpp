/*
 * Renders a table as text lines: columnsOf picks the query and the fields for the requested list,
 * and listing walks the records and joins those fields with tabs. The header comes from the same
 * field list as the values, so the two cannot drift apart.
 */
#include "listing.h"

#include "platform/recordset.h"

namespace Cli {

namespace {

struct Columns {
    QString source;
    QStringList fields;
};

Columns columnsOf(ListWhat what)
{
    switch (what) {
    // The null test is needed because in SQL a null is never "not in" a list of values, so macros
    // without a type would drop out.
    case ListWhat::Makros:
        // Everything the macro list shows except the keyboard tables, which have their own list.
        return {QStringLiteral("select * from Makro where typ is null or typ not in ('MatrixTab', 'ATTab') "
                               "order by Bezeichnung"),
                {QStringLiteral("Bezeichnung"), QStringLiteral("Nr_im_Display"), QStringLiteral("Typ")}};
    case ListWhat::Tastaturtabellen:
        return {QStringLiteral(
                    "select * from Makro where typ = 'MatrixTab' or typ = 'ATTab' order by Typ, Bezeichnung"),
                {QStringLiteral("Bezeichnung"), QStringLiteral("Typ")}};
    case ListWhat::Profile:
        return {QStringLiteral("select * from Schnittstelle order by satznr"),
                {QStringLiteral("satznr"), QStringLiteral("ComNr"), QStringLiteral("Baud1"), QStringLiteral("Parity1"),
                 QStringLiteral("Bits1"), QStringLiteral("StopBit1"), QStringLiteral("Shake1")}};
    case ListWhat::Terminals:
        return {QStringLiteral("select * from ZEBU order by Adresse"),
                {QStringLiteral("Adresse"), QStringLiteral("Bezeichnung"), QStringLiteral("aktiv"),
                 QStringLiteral("Checksum")}};
    }
    return {};
}

// Chosen by column name, whichever list is printed; a null value converts to false and prints as
// "nein".
bool isYesNo(const QString& field) { return field == QLatin1String("aktiv") || field == QLatin1String("Checksum"); }

} // namespace

QStringList listing(ListWhat what)
{
    const Columns c = columnsOf(what);
    QStringList lines{c.fields.join(QLatin1Char('\t'))};
    Recordset rs(c.source);
    // An empty table still yields the header line.
    if (rs.RecordCount() == 0)
        return lines;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        for (const QString& f : c.fields) {
            const QVariant v = rs.Field(f);
            QString text = isYesNo(f) ? (v.toBool() ? QStringLiteral("ja") : QStringLiteral("nein")) : v.toString();
            // A tab or line break inside a name would split the record for the reader.
            text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            // A null field becomes an empty string but keeps its place, so each line has as many
            // columns as the header.
            values << text;
        }
        lines << values.join(QLatin1Char('\t'));
    }
    return lines;
}

} // namespace Cli
