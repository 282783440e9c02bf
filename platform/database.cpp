/*
 * Keeps the program's one SQLite connection, from finding or creating the file to closing it.
 * open() resolves the path, has build() create a missing file from the SQL scripts and an older
 * Jet file if one lies beside it, and passes the result to openFile(), which checks it and
 * registers the connection. The connection name, g_readOnly and g_path are the shared state, and
 * close() resets them. Some errors are thrown with the database already open and usable, so after
 * a VarnuError isOpen() tells whether work can go on.
 */
#include "database.h"

#include "dbscript.h"
#include "jetimport.h"
#include "recordset.h"
#include "varnuerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcDb, "varnu.db")

namespace Database {
namespace {

// Key into Qt's global connection registry; connection(), isOpen() and close() find the database
// by this name instead of holding a handle.
const QString kConnection = QStringLiteral("varnu");
const QString kFileName = QStringLiteral("varnu.db");
// Set by openFile() once the file has passed its checks, and meaningful only while the connection
// is open; isReadOnly() and filePath() test that first.
bool g_readOnly = false;
QString g_path;

QString applicationDir()
{
    // applicationDirPath() needs an application object, so without one the current folder stands
    // in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

// The file's own permissions forbid writing (the folder aside).
bool writeProtectedFileOnly(const QString& path)
{
    const QFileInfo fi(path);
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !fi.isWritable() || !(fi.permissions() & anyWrite);
}

// A file nobody may write to counts as write-protected, also for root, which the file
// system would let through; so does a file in a folder nobody may write to.
bool writeProtected(const QString& path)
{
    const QFileInfo dir(QFileInfo(path).absolutePath());
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return writeProtectedFileOnly(path) || !dir.isWritable() || !(dir.permissions() & anyWrite);
}

// The Jet file of an older installation; Windows copies may carry any case ("VARNU.MDB").
QString findJetFile(const QString& dir)
{
    const QStringList names = QDir(dir).entryList(QDir::Files);
    for (const QString& n : names)
        if (n.compare(QStringLiteral("varnu.mdb"), Qt::CaseInsensitive) == 0)
            return QDir(dir).filePath(n);
    return {};
}

// A scratch connection on a file that is not yet the program's database.
class Scratch {
public:
    // The connection name is fixed, so only one Scratch may live at a time; adding a second would
    // replace the first one's connection.
    explicit Scratch(const QString& file) : m_name(QStringLiteral("varnu-scratch"))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        if (!db.open())
            throw VarnuError(
                ErrNo::DatabaseFiles,
                QStringLiteral("Die Datenbank %1 kann nicht angelegt werden: %2").arg(file, db.lastError().text()));
    }
    ~Scratch()
    {
        {
            // The inner block ends this handle's life before removeDatabase(), which wants no
            // QSqlDatabase of that name still in use.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

void removeFile(const QString& file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

// The message about a carry-over with gaps.
QString incompleteText(const QString& jetFile, const JetImport::Result& result)
{
    QStringList lines;
    for (const JetImport::Gap& gap : result.gaps)
        lines << QStringLiteral("- ") + JetImport::describe(gap);
    return QStringLiteral("Die alte Datenbank %1 ließ sich nur unvollständig übernehmen:\n%2\n"
                          "Die alte Datei bleibt unverändert.")
        .arg(QDir::toNativeSeparators(jetFile), lines.join(QLatin1Char('\n')));
}

// Why no database can be created in the folder; empty when it can. Root passes the file
// system's own checks, so the permission bits are looked at as well.
QString folderProblem(const QString& folder)
{
    const QFileInfo fi(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    // Tested before the missing-folder case because mkpath() cannot create a folder where a file
    // of that name stands, and the message should name that cause.
    if (fi.exists() && !fi.isDir())
        return QStringLiteral("Der Datenordner %1 ist eine Datei, kein Ordner; Varnu kann dort keine Datenbank "
                              "anlegen")
            .arg(shown);
    if (!fi.exists())
        return QStringLiteral("Der Datenordner %1 fehlt und kann nicht angelegt werden").arg(shown);
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!fi.isWritable() || !(fi.permissions() & anyWrite))
        return QStringLiteral("Der Datenordner %1 ist schreibgeschützt; Varnu kann dort keine Datenbank anlegen")
            .arg(shown);
    return {};
}

// Builds a database beside target under a temporary name and moves it into place only when
// complete, so an interrupted creation never leaves a half-filled varnu.db. A carry-over with
// gaps is put to accept; declined, nothing is created.
void build(const QString& target, const QString& jetFile, const IncompleteCarryOver& accept = {},
           QString* incomplete = nullptr)
{
    // Checked before the temporary file is touched, so a bad folder gets its own message instead
    // of an SQLite error.
    if (const QString why = folderProblem(QFileInfo(target).absolutePath()); !why.isEmpty())
        throw VarnuError(ErrNo::DatabaseFiles, why);
    const QString temp = target + QStringLiteral(".neu");
    // An interrupted earlier run may have left this file; the schema script has to start on an
    // empty one.
    removeFile(temp);
    try {
        {
            // The order matters: the schema creates the tables, the records fill them, and the Jet
            // copy then works on the delivered rows. The block closes the connection before the
            // file is renamed.
            Scratch s(temp);
            DbScript::run(s.db(), DbScript::load(QStringLiteral("schema.sql")), QStringLiteral("schema.sql"));
            DbScript::run(s.db(), DbScript::load(QStringLiteral("comgeraet.sql")), QStringLiteral("comgeraet.sql"));
            DbScript::run(s.db(), DbScript::load(QStringLiteral("records.sql")), QStringLiteral("records.sql"));
            if (!jetFile.isEmpty()) {
                // The single records of Default/Optionen and the profiles come from the Jet
                // file where it has those tables; the delivered ones only fill its gaps.
                const JetImport::Result result = JetImport::copyInto(jetFile, s.db());
                qCInfo(lcDb) << "carried over from" << jetFile << ":" << result.copied;
                if (!result.complete()) {
                    const QString text = incompleteText(jetFile, result);
                    qCWarning(lcDb).noquote() << text;
                    // Throwing here leads to the catch below, which deletes the temporary file, so
                    // a refusal leaves the folder without a new database.
                    if (accept && !accept(text))
                        throw VarnuError(ErrNo::JetImportIncomplete, text);
                    // With no accept callback the gaps are tolerated and the text goes back to
                    // open(), which raises it once the database is open.
                    if (!accept && incomplete)
                        *incomplete = text;
                }
            }
        }
        // QFile::rename() refuses to overwrite, so a target that has appeared in the meantime is
        // kept and the build fails.
        if (!QFile::rename(temp, target))
            throw VarnuError(ErrNo::DatabaseFiles,
                             QStringLiteral("Die Datenbank %1 kann nicht angelegt werden").arg(target));
    } catch (...) {
        // Reached from a script error, a declined carry-over or a failed rename alike; the caller
        // receives the original exception.
        removeFile(temp);
        throw;
    }
}

// Adds the table to databases that lack it. An existing table is left alone, so device entries
// changed by the user survive each start.
void ensureComGeraet(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ComGeraet'")))
        return;
    if (q.next())
        return;
    // Ends the SELECT so that no open statement stands in the way of the script's schema change.
    q.finish();
    DbScript::run(db, DbScript::load(QStringLiteral("comgeraet.sql")), QStringLiteral("comgeraet.sql"));
    qCInfo(lcDb) << "table ComGeraet added";
}

// Why an opened file is not a usable database of ours; empty when it is.
QString unusable(QSqlDatabase db)
{
    QSqlQuery q(db);
    // SQLite reads the file lazily: ask something that walks its whole structure.
    const bool checked = q.exec(QStringLiteral("PRAGMA quick_check"));
    // An intact file yields the single row "ok". Otherwise the detail is the first problem row, or
    // the driver's error text when the check could not run at all.
    if (!checked || !q.next() || q.value(0).toString() != QLatin1String("ok")) {
        const QString detail = checked ? q.value(0).toString() : q.lastError().databaseText();
        qCWarning(lcDb) << "unusable database:" << detail;
        if (detail.contains(QLatin1String("not a database")))
            return QStringLiteral("keine Datenbankdatei");
        return QStringLiteral("Datei fehlerhaft: %1").arg(detail.left(200));
    }
    // An empty or foreign SQLite file is no database of ours; it is left as it is.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) IN "
                               "('default', 'optionen', 'schnittstelle', 'makro', 'zebu')"))
        || !q.next() || q.value(0).toInt() == 0)
        return QStringLiteral("keine der Tabellen Default, Optionen, Schnittstelle, Makro, ZEBU");
    return {};
}

// Expects the connection name to be free, as close() leaves it. A write-protected database is
// opened and stays open, yet the function still ends in a DatabaseReadOnly error so that the user
// hears of it.
void openFile(const QString& file)
{
    // Decided before connecting, because connect options take effect only when set before open().
    const bool readOnly = writeProtected(file);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(file);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // The content is examined only if opening worked; either way an empty text means the file
        // can be used.
        const QString why = db.open() ? unusable(db) : db.lastError().text();
        if (!why.isEmpty()) {
            db.close();
            // Lets go of the handle before the name is removed, so a later open() can register it
            // afresh.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(kConnection);
            throw VarnuError(ErrNo::DatabaseCorrupt,
                             QStringLiteral("Die Datenbank %1 ist beschädigt oder keine Varnu-Datenbank (%2)")
                                 .arg(QDir::toNativeSeparators(file), why));
        }
        if (!readOnly) {
            try {
                // A failure here is only logged: without the table ComMap::devicePath() falls back
                // to its default devices.
                ensureComGeraet(db);
            } catch (const VarnuError& e) {
                qCWarning(lcDb) << "table ComGeraet not added:" << e.description;
            }
        }
    }
    // Stored before the read-only errors below, since the connection outlives them and
    // requireWritable() depends on the flag.
    g_readOnly = readOnly;
    g_path = file;
    qCInfo(lcDb) << "opened" << file << (readOnly ? "read-only" : "");
    if (!readOnly)
        return;
    // SQLite writes its journal beside the file: a write-protected folder protects the file too.
    const QString folder = QFileInfo(file).absolutePath();
    // The folder is blamed only if the file itself could be written; a protected file gets the
    // second message even when its folder is protected too.
    if (!folderProblem(folder).isEmpty() && !writeProtectedFileOnly(file))
        throw VarnuError(ErrNo::DatabaseReadOnly,
                         QStringLiteral("Der Datenordner %1 ist schreibgeschützt; Änderungen an der Datenbank %2 "
                                        "können nicht gespeichert werden")
                             .arg(QDir::toNativeSeparators(folder), QFileInfo(file).fileName()));
    throw VarnuError(ErrNo::DatabaseReadOnly,
                     QStringLiteral("Die Datenbank %1 ist schreibgeschützt; Änderungen können nicht "
                                    "gespeichert werden")
                         .arg(QDir::toNativeSeparators(file)));
}

} // namespace

QString dataDirectory()
{
    // VARNU_HOME wins, then the program's own folder if a varnu.db already lies there, else the
    // user's data folder.
    QString dir = qEnvironmentVariable("VARNU_HOME");
    if (dir.isEmpty()) {
        const QString portable = applicationDir();
        if (QFileInfo::exists(QDir(portable).filePath(kFileName)))
            dir = portable;
        else
            dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    // The result is not looked at here; if the folder is still missing, folderProblem() reports it
    // when a database has to be built.
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

QString programDirectory()
{
    const QString app = applicationDir();
    QStringList candidates{app, app + QStringLiteral("/../share/varnu")};
#ifdef VARNU_INSTALL_PREFIX
    candidates << QStringLiteral(VARNU_INSTALL_PREFIX "/share/varnu");
#endif
#ifdef VARNU_BUILD_RUNTIME_DIR
    // Tests run from their own folder of the build tree.
    candidates << QStringLiteral(VARNU_BUILD_RUNTIME_DIR);
#endif
    // The first candidate holding a "data" or "fonts" folder wins, so files beside the program go
    // before installed ones. With no match the program's folder is returned.
    for (const QString& c : candidates) {
        const QDir d(c);
        if (d.exists(QStringLiteral("data")) || d.exists(QStringLiteral("fonts")))
            return d.absolutePath();
    }
    return app;
}

QString targetPath(const QString& path)
{
    return QFileInfo(path.isEmpty() ? QDir(dataDirectory()).filePath(kFileName) : path).absoluteFilePath();
}

void open(const QString& path) { open(path, {}); }

void open(const QString& path, const IncompleteCarryOver& acceptIncomplete)
{
    // Drops the previous connection and its state first, so a failed open() never leaves the old
    // database in use.
    close();
    const QString file = targetPath(path);
    if (!QFileInfo::exists(file)) {
        // The Jet file is considered only while the database file is missing; once that exists,
        // later starts do not import again.
        const QString jet = findJetFile(QFileInfo(file).absolutePath());
        if (!jet.isEmpty()) {
            QString incomplete;
            try {
                build(file, jet, acceptIncomplete, &incomplete);
            } catch (const VarnuError& e) {
                // A declined carry-over and file trouble go to the caller, as a second build would
                // ignore the refusal or meet the same obstacle. Other errors fall through to a
                // fresh database without the old data.
                if (e.number == ErrNo::JetImportIncomplete || e.number == ErrNo::DatabaseFiles)
                    throw;
                qCWarning(lcDb) << "Jet import failed:" << e.description;
                build(file, {});
                openFile(file);
                // Thrown after openFile(), so the caller gets the message together with a working,
                // open database.
                throw VarnuError(ErrNo::JetImportFailed,
                                 QStringLiteral("Die alte Datenbank %1 konnte nicht übernommen werden (%2). "
                                                "Varnu arbeitet mit einer neuen Datenbank %3; die alte "
                                                "Datei bleibt unverändert")
                                     .arg(QDir::toNativeSeparators(jet), e.description,
                                          QDir::toNativeSeparators(file)));
            }
            if (!incomplete.isEmpty()) {
                // Taken as it came; the user still learns what is missing.
                openFile(file);
                throw VarnuError(ErrNo::JetImportIncomplete, incomplete);
            }
        } else {
            build(file, {});
        }
    }
    openFile(file);
}

// Builds the name in the file's own folder: "varnu.db" becomes "varnu-defekt-<time>.db". The time
// uses hyphens because Windows allows no colon in file names. setAside() relies on the ending
// ".db".
QString asideName(const QString& file, const QDateTime& when)
{
    const QFileInfo fi(file);
    return fi.absoluteDir().filePath(
        QStringLiteral("%1-defekt-%2.db")
            .arg(fi.completeBaseName(), when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))));
}

QString setAside(const QString& file, const QDateTime& when)
{
    // The connection must be gone before its file is renamed.
    close();
    const QString first = asideName(file, when);
    QString aside = first;
    // chopped(3) takes off ".db" so the counter goes before the ending: a taken "x.db" leads to
    // "x-2.db", then "x-3.db".
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = first.chopped(3) + QStringLiteral("-%1.db").arg(n);
    if (!QFile::rename(file, aside))
        throw VarnuError(ErrNo::DatabaseFiles,
                         QStringLiteral("Die Datei %1 kann nicht in %2 umbenannt werden")
                             .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(aside)));
    // A journal left beside it belongs to the broken file, not to the new one.
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(file + suffix))
            QFile::rename(file + suffix, aside + suffix);
    qCWarning(lcDb) << "set aside" << file << "as" << aside;
    return aside;
}

void requireWritable()
{
    // Passes when no database is open, because isReadOnly() is then false; it guards against write
    // protection only.
    if (isReadOnly())
        throw VarnuError(ErrNo::DatabaseReadOnly,
                         QStringLiteral("Aktualisieren nicht möglich; Datenbank oder Objekt ist schreibgeschützt."));
}

void close()
{
    // Queries still held by Recordset use this connection, so they are released before it is
    // closed and removed.
    Recordset::releaseQueries();
    if (QSqlDatabase::contains(kConnection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(kConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kConnection);
    }
    g_readOnly = false;
    g_path.clear();
}

// The argument false keeps a mere question from opening the connection.
bool isOpen() { return QSqlDatabase::contains(kConnection) && QSqlDatabase::database(kConnection, false).isOpen(); }

bool isReadOnly() { return isOpen() && g_readOnly; }

QString filePath() { return isOpen() ? g_path : QString(); }

// Gives an invalid QSqlDatabase when nothing is open, so callers ask isOpen() first, as ComMap
// does.
QSqlDatabase connection() { return QSqlDatabase::database(kConnection, false); }

QString quoted(const QString& identifier)
{
    // Inner quotes are doubled as SQL requires: a"b becomes "a""b". This is for table and column
    // names; values belong in bound parameters.
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace Database
