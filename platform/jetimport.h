#pragma once
// Carries the tables of an old Jet database (varnu.mdb) over into an SQLite connection that
// already holds the program's schema. Reads the Jet file only (libmdb), never writes it.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace JetImport {

// The tables carried over, in the names of the SQLite schema.
[[nodiscard]] QStringList tables();

// A table that did not come over whole.
struct Gap {
    enum class Kind { Missing, Unreadable, Short };
    QString table;
    Kind kind = Kind::Missing;
    QString reason;      // why the reader stopped or could not read it (German)
    qint64 recorded = 0; // rows the Jet file's table definition records (Short)
    qint64 copied = 0;   // rows carried over (Short)
};

struct Result {
    QStringList copied; // tables carried over, wholly or in part
    QList<Gap> gaps;
    [[nodiscard]] bool complete() const { return gaps.isEmpty(); }
};

// "Tabelle „Makro“ fehlt", "Tabelle „ZEBU“: 2 von 5 Datensätzen übernommen", ...
[[nodiscard]] QString describe(const Gap& gap);

// Copies every table of tables() found in the Jet file into db, matching table and field names
// without regard to case, in one transaction. A table missing or unreadable in the Jet file
// keeps what db holds; it is a gap of the result, as is a table with fewer rows than its
// definition records. Throws VarnuError (JetImportFailed) with a German description when the
// file cannot be read as a Jet database or no table came over; db is then unchanged.
Result copyInto(const QString& mdbPath, QSqlDatabase db);

} // namespace JetImport
