#pragma once
// A stored keyboard table as varnu-cli sends it: the fields of its record in table Makro turned
// into the table command the way the keyboard pages rebuild it when the table is picked, with
// the checks that keep a broken record off the line. Pure: no database, no port.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace Cli {

enum class TabellenTyp { Matrix, AT };

struct Tastaturtabelle {
    QString name;
    TabellenTyp typ = TabellenTyp::Matrix;
    int nummer = 0;    // the table number in the terminal, 0..255
    QByteArray befehl; // "<ESC>EWK" n "," start {"," code} ";"
};

// The fields of a record as they are stored.
struct TabellenFelder {
    QString bezeichnung;
    QString typ;
    QVariant nummer;  // Nr_im_Display
    QVariant ausgang; // the rows of a matrix table
    QVariant wert;    // the table command as saved
};

struct TabellenBau {
    std::optional<Tastaturtabelle> tabelle;
    QString error; // German, naming the table; set when no tabelle
};

// "MatrixTab" and "ATTab" (in any case); nothing for every other type.
[[nodiscard]] std::optional<TabellenTyp> tabellenTyp(const QString& typ);

[[nodiscard]] TabellenBau buildTastaturtabelle(const TabellenFelder& felder);

// "<ESC>EMK" n ";" for a matrix table, "<ESC>EAK" n ";" for an AT table.
[[nodiscard]] QByteArray activationCommand(const Tastaturtabelle& tabelle);

// "Matrixtabelle" or "AT-Tabelle", for the messages.
[[nodiscard]] QString typName(TabellenTyp typ);

} // namespace Cli
