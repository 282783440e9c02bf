#pragma once
// The program's database file varnu.db in the data directory, opened once for the run.
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <functional>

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

// Asked when a Jet carry-over left tables out or short; the text names each such table.
// True: the database is made from what came over. False: nothing is created and open()
// throws JetImportIncomplete (the next start tries the carry-over again).
using IncompleteCarryOver = std::function<bool(const QString& text)>;
// As open(path), but an incomplete carry-over is put to acceptIncomplete instead of being
// taken and reported afterwards.
void open(const QString& path, const IncompleteCarryOver& acceptIncomplete);

// The path the database file would get: <dataDirectory>/varnu.db, or path itself.
[[nodiscard]] QString targetPath(const QString& path = {});

// The name a broken database file is set aside under: varnu-defekt-<date>_<time>.db beside it.
[[nodiscard]] QString asideName(const QString& file, const QDateTime& when);
// Renames a broken database file (and its journal) to a free asideName(); returns the new
// path. Throws VarnuError (DatabaseFiles) when the file cannot be renamed; it stays as it was.
QString setAside(const QString& file, const QDateTime& when = QDateTime::currentDateTime());

// Throws VarnuError (DatabaseReadOnly) when the open database is write-protected; every
// write calls it first, so that the user learns why nothing was saved.
void requireWritable();

void close();
bool isOpen();
bool isReadOnly();
QString filePath(); // the open file, empty when closed
QSqlDatabase connection();

// Quotes a table or field name for SQL ("Default" is a keyword).
[[nodiscard]] QString quoted(const QString& identifier);

} // namespace Database
