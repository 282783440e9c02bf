#pragma once
// A keyboard table's record in table Makro (Typ "MatrixTab" or "ATTab"), shared by both pages.
#include <QString>

class Recordset;

namespace keyboard {

struct TableRecord {
    QString typ;     // "MatrixTab", "ATTab"
    int ausgang = 0; // row mask of a matrix table
    int eingang = 0; // column mask of a matrix table
    int nummer = 0;  // Nr_im_Display: the table's number in the terminal
    QString wert;    // the table command as stored
};

// Writes the current record under name; the record stays current. Throws VarnuError.
void WriteTableRecord(Recordset& rs, const QString& name, const TableRecord& table);

// Makes the record of name current, or the first record when there is none of that name.
// Throws VarnuError.
void MoveToTable(Recordset& rs, const QString& name);

} // namespace keyboard
