#pragma once
// Carries the tables of an old Jet database (varnu.mdb) over into an SQLite connection that
// already holds the program's schema. Reads the Jet file only (libmdb), never writes it.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace JetImport {

// The tables carried over, in the names of the SQLite schema.
[[nodiscard]] QStringList tables();

// Copies every table of tables() found in the Jet file into db, matching table and field names
// without regard to case, in one transaction. A table missing in the Jet file keeps what db
// holds. Returns the names of the tables copied. Throws VarnuError (JetImportFailed) with a
// German description when the file cannot be read as a Jet database; db is then unchanged.
QStringList copyInto(const QString& mdbPath, QSqlDatabase db);

} // namespace JetImport
