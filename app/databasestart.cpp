/*
 * Opens the database and turns two kinds of failure into yes/no questions for the host. open()
 * tries once; if the file is corrupt and the user agrees, it renames the file and tries a second
 * time. A refused question ends in Quit, while other errors, and a second corrupt result, reach
 * the caller as exceptions.
 */
#include "databasestart.h"

#include "applog.h"
#include "platform/database.h"
#include "platform/varnuerror.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace StartDatabase {

QString setAsideQuestion(const QString& file, const QString& why, const QString& aside)
{
    // The three-argument arg() fills all places in one pass, so a "%2" inside the error text or
    // path is not replaced.
    return QStringLiteral("%1\n\nSoll Varnu die Datei %2 in %3 umbenennen und mit einer neuen Datenbank beginnen?\n"
                          "Bei „Nein“ wird Varnu beendet; die Datei bleibt unverändert.")
        .arg(why, QDir::toNativeSeparators(file), QFileInfo(aside).fileName());
}

QString incompleteQuestion(const QString& report)
{
    return report
        + QStringLiteral("\n\nMit den übernommenen Daten weiterarbeiten? Bei „Nein“ wird Varnu beendet, "
                         "und der nächste Start versucht die Übernahme erneut.");
}

namespace {
// Database::open(); false when the user declined an incomplete carry-over.
bool openAsking(DatabaseStartHost& host, const QString& path)
{
    try {
        Database::open(path,
                       [&host](const QString& report) { return host.askTakeIncomplete(incompleteQuestion(report)); });
    } catch (const VarnuError& e) {
        // A declined carry-over arrives as this error with no database open; the same number with
        // an open database is passed on.
        if (e.number == ErrNo::JetImportIncomplete && !Database::isOpen())
            return false;
        throw;
    }
    return true;
}
} // namespace

DatabaseStart open(DatabaseStartHost& host, const QString& path)
{
    const QString file = Database::targetPath(path);
    try {
        return openAsking(host, path) ? DatabaseStart::Opened : DatabaseStart::Quit;
    } catch (const VarnuError& e) {
        if (e.number != ErrNo::DatabaseCorrupt)
            throw;
        // One timestamp serves both question and rename, so the file gets the name the user agreed
        // to.
        const QDateTime now = QDateTime::currentDateTime();
        if (!host.askSetAside(setAsideQuestion(file, e.description, Database::asideName(file, now))))
            return DatabaseStart::Quit;
        const QString aside = Database::setAside(file, now);
        qCWarning(lcApp) << "broken database set aside as" << aside;
    }
    // The broken file is out of the way: a fresh database (or the Jet file's contents again).
    return openAsking(host, path) ? DatabaseStart::Opened : DatabaseStart::Quit;
}

} // namespace StartDatabase
