#pragma once
// The program's database file varnu.db in the data directory, opened once for the run.
#include <QSqlDatabase>
#include <QString>

namespace Database {

// $VARNU_HOME, else the folder beside the executable when it holds varnu.db (portable),
// else the per-user application data directory. Created when missing.
QString dataDirectory();

// Read-only files that come with the program (fonts/, um*.pdf, data/*.sql): beside the
// executable in the build tree, or <prefix>/share/varnu when installed.
QString programDirectory();

// Opens <dataDirectory>/varnu.db. A missing file is created from the delivered SQL, or
// carried over from a Jet varnu.mdb lying there. Throws VarnuError when the file cannot be
// opened or is not a usable database.
// Two failures still leave a database open (isOpen() true) and only report: a write-protected
// varnu.db (opened read-only, DatabaseReadOnly), and a Jet file that could not be carried over
// (a new varnu.db from the delivered SQL is opened, the Jet file stays as it was, JetImportFailed).
// Every open makes sure the table ComGeraet (port entry -> device path) exists.
void open(const QString& path = {});
void close();
bool isOpen();
bool isReadOnly();
QString filePath(); // the open file, empty when closed
QSqlDatabase connection();

// Quotes a table or field name for SQL ("Default" is a keyword).
[[nodiscard]] QString quoted(const QString& identifier);

} // namespace Database
