#pragma once
// The matrix keyboard's rules, free of widgets: the key code notation of a field, the masks of
// the chosen rows and columns, the table command "EWK", its reading back into the 64 fields,
// the scanning configuration, and what a key arriving from the terminal does to the grid.
// Field k belongs to row k mod 8 and column k div 8.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace keyboard {

inline constexpr int kMatrixSize = 8;
inline constexpr int kMatrixFields = 64;

using Lines = std::array<bool, kMatrixSize>;             // chosen rows or columns
using MatrixFields = std::array<QString, kMatrixFields>; // the field texts

[[nodiscard]] constexpr int fieldIndex(int row, int column) { return row + kMatrixSize * column; }

// "nur einzelnes Zeichen oder '&' ..." — the message of a refused field text.
[[nodiscard]] QString notationMessage();

// The field check on leaving a field: the text the field shows when accepted ("&d" becomes
// "&0D"), nothing when refused.
[[nodiscard]] std::optional<QString> checkKeyField(const QString& text);

// The code of an accepted field text as the table command writes it: "FF" for an empty field,
// upper-case hexadecimal without leading zeros for a character or "#" number, the digits of an
// "&" text as written.
[[nodiscard]] QByteArray keyCodeText(const QString& fieldText);

// Bit 7 - r for every chosen row r; bit c for every chosen column c.
[[nodiscard]] int ausgangMaske(const Lines& rows);
[[nodiscard]] int eingangMaske(const Lines& columns);
[[nodiscard]] Lines rowsFromMaske(int ausgang);
[[nodiscard]] Lines columnsFromMaske(int eingang);

// First and last chosen row: 7 and 0 when none is chosen.
[[nodiscard]] int firstRow(const Lines& rows);
[[nodiscard]] int lastRow(const Lines& rows);

struct TastTab {
    QByteArray command; // "<ESC>EWK" n "," start {"," code} ";"
    int badField = -1;  // a field whose text is no valid notation; the command is empty then
};

// The table command for table n from the rows f..l of the fields.
[[nodiscard]] TastTab CreateTastTab(int n, const Lines& rows, const MatrixFields& fields);

// The text a field shows for a stored code: "#" and the decimal value below 32 and above 128,
// empty for 255, otherwise the character.
[[nodiscard]] QString fieldTextForCode(int code);

struct TastTabAnzeige {
    MatrixFields fields; // rows f..l filled as far as the text could be read, the rest empty
    QString error;       // empty when the whole table was read
};

// Reads a table command back for the chosen rows: the codes after the command head and the
// start value, eight per row from row f to row l. A missing or non-hexadecimal value ends the
// reading with an error; what was read before stays.
[[nodiscard]] TastTabAnzeige ReadTastTab(const QByteArray& text, const Lines& rows);

// "<ESC>MS" cols "," rows ";<ESC>MC2,10,35," unused inputs "," unused outputs ",5;<ESC>ME"
[[nodiscard]] QByteArray CreateMatrixMode(const Lines& rows, const Lines& columns);

// What a chunk of characters from the terminal does to the grid while the page shows.
struct LiveKey {
    int field = 0;            // the field to highlight (iTastFeld afterwards)
    QString fieldText;        // the field's new text; null when it keeps its text
    bool klartextSet = false; // lblTastKlartext = klartext instead of appending it
    QString klartext;         // appended (or set); null when the label stays
};
[[nodiscard]] LiveKey liveKey(const QByteArray& chunk, const MatrixFields& fields, int iTastFeld);

} // namespace keyboard
