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
void open(const QString& path = {});
void close();
bool isOpen();
QSqlDatabase connection();

} // namespace Database
