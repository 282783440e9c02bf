/*
 * Turns the stored fields of a keyboard table into the command that writes it, or into a German
 * error naming the record. buildTastaturtabelle settles type, number and a non-empty value first,
 * then hands over to matrix or at, which parse the saved command and create it afresh from what
 * was parsed. No port or database is touched; activationCommand supplies the separate command a
 * sender issues after the table has been written.
 */
#include "tastaturtabelle.h"

#include "keyboard/attable.h"
#include "keyboard/matrixtable.h"
#include "macros/makrotransfer.h"
#include "platform/ansi.h"

namespace Cli {

namespace {

QString named(const QString& name, const QString& message)
{
    return QStringLiteral("Tastaturtabelle \"%1\": %2").arg(name, message);
}

QString keineTabelle() { return QStringLiteral("Keine Umkodiertabelle vorhanden"); }

// The grid the matrix page shows for the record, turned back into its command.
TabellenBau matrix(const TabellenFelder& f, int nummer, const QByteArray& wert)
{
    // The page only ever stores a mask 0..255; anything else would pick rows nobody chose.
    const std::optional<int> ausgang = MakroTransfer::makroNummer(f.ausgang.toString());
    if (!ausgang)
        return {std::nullopt,
                QStringLiteral("Keine gültige Zeilenauswahl bei \"%1\" (Feld ausgang, 0 bis 255)").arg(f.bezeichnung)};
    // Reading and creating must use the same rows, since the parsed fields are laid out for this
    // selection.
    const keyboard::Lines rows = keyboard::rowsFromMaske(*ausgang);
    const keyboard::TastTabAnzeige read = keyboard::ReadTastTab(wert, rows);
    if (!read.error.isEmpty())
        return {std::nullopt, named(f.bezeichnung, read.error)};
    const keyboard::TastTab table = keyboard::CreateTastTab(nummer, rows, read.fields);
    // badField is the index of a field whose notation could not be converted; a negative value
    // means the command is usable.
    if (table.badField >= 0)
        return {std::nullopt, named(f.bezeichnung, keyboard::notationMessage())};
    return {Tastaturtabelle{f.bezeichnung, TabellenTyp::Matrix, nummer, table.command}, {}};
}

// The learn list the AT page shows for the record, turned back into its command.
TabellenBau at(const TabellenFelder& f, int nummer, const QByteArray& wert)
{
    const keyboard::ATTabAnzeige read = keyboard::ReadATTab(wert);
    if (!read.error.isEmpty())
        return {std::nullopt, named(f.bezeichnung, read.error)};
    // A value can parse without an error and still hold no pairs; that is refused here, before a
    // command without entries is built.
    if (read.paare.isEmpty())
        return {std::nullopt, named(f.bezeichnung, keineTabelle())};
    return {Tastaturtabelle{f.bezeichnung, TabellenTyp::AT, nummer, keyboard::CreateATTab(nummer, read.paare)}, {}};
}

} // namespace

std::optional<TabellenTyp> tabellenTyp(const QString& typ)
{
    if (typ.compare(QLatin1String("MatrixTab"), Qt::CaseInsensitive) == 0)
        return TabellenTyp::Matrix;
    if (typ.compare(QLatin1String("ATTab"), Qt::CaseInsensitive) == 0)
        return TabellenTyp::AT;
    return std::nullopt;
}

TabellenBau buildTastaturtabelle(const TabellenFelder& f)
{
    const std::optional<TabellenTyp> typ = tabellenTyp(f.typ);
    if (!typ)
        return {std::nullopt, QStringLiteral("\"%1\" ist keine Tastaturtabelle").arg(f.bezeichnung)};
    // The terminal keeps its tables under the numbers 0..255; the page would send any number.
    const std::optional<int> nummer = MakroTransfer::makroNummer(f.nummer.toString());
    if (!nummer)
        return {std::nullopt, QStringLiteral("Keine gültige Tabellennummer bei \"%1\" (0 bis 255)").arg(f.bezeichnung)};
    // A null or blank field ends here. Only the test trims: the parsers get the value with its
    // outer spaces.
    const QByteArray wert = toAnsi(f.wert.toString());
    if (wert.trimmed().isEmpty())
        return {std::nullopt, named(f.bezeichnung, keineTabelle())};
    return *typ == TabellenTyp::Matrix ? matrix(f, *nummer, wert) : at(f, *nummer, wert);
}

QByteArray activationCommand(const Tastaturtabelle& t)
{
    // Matrix table 7 gives "<ESC>EMK7;", AT table 7 gives "<ESC>EAK7;".
    return QByteArray(t.typ == TabellenTyp::Matrix ? "<ESC>EMK" : "<ESC>EAK") + QByteArray::number(t.nummer) + ';';
}

QString typName(TabellenTyp typ)
{
    return typ == TabellenTyp::Matrix ? QStringLiteral("Matrixtabelle") : QStringLiteral("AT-Tabelle");
}

} // namespace Cli
