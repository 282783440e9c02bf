/*
 * Reads and writes the language option in table Optionen, either through the program's open
 * connection or, before that exists, through a short-lived one of its own. Both ways of reading
 * end in readFrom, which turns a closed database, a missing field, a failed query or an empty
 * table into "no choice". Storing is stricter: it throws VarnuError, and it adds the missing field
 * before it touches the record.
 */
#include "languageoption.h"

#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace i18n {
namespace {

const QString kField = QString::fromLatin1(kLanguageField);

bool hasField(QSqlDatabase db) { return db.record(QStringLiteral("Optionen")).indexOf(kField) >= 0; }

LanguageChoice readFrom(QSqlDatabase db)
{
    if (!db.isOpen() || !hasField(db))
        return std::nullopt;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT %1 FROM Optionen LIMIT 1").arg(Database::quoted(kField))) || !q.next())
        return std::nullopt;
    return languageFromCode(q.value(0).toString());
}

} // namespace

LanguageChoice storedLanguage()
{
    if (!Database::isOpen())
        return std::nullopt;
    return readFrom(Database::connection());
}

LanguageChoice peekStoredLanguage(const QString& databaseFile)
{
    if (!QFileInfo(databaseFile).isFile())
        return std::nullopt;
    const QString name = QStringLiteral("varnu-language");
    LanguageChoice choice;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        // Connection options take effect in open(), so they have to be set before it.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            choice = readFrom(db);
        db.close();
    }
    // Has to follow the inner block: Qt wants every QSqlDatabase copy and query of a connection
    // gone before its name is removed.
    QSqlDatabase::removeDatabase(name);
    return choice;
}

void storeLanguage(LanguageChoice choice)
{
    if (!Database::isOpen())
        throw VarnuError(ErrNo::NotOpen, QStringLiteral("Die Datenbank ist nicht geöffnet"));
    if (Database::isReadOnly())
        throw VarnuError(ErrNo::DatabaseReadOnly,
                         QStringLiteral(
                             "Die Datenbank ist schreibgeschützt; die Sprache gilt nur bis zum Programmende"));
    QSqlDatabase db = Database::connection();
    if (!hasField(db)) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("ALTER TABLE Optionen ADD COLUMN %1 TEXT").arg(Database::quoted(kField))))
            throw VarnuError(ErrNo::SqlFailed, q.lastError().text());
    }
    Recordset options(QStringLiteral("Optionen"));
    // An empty table gets its first record here; otherwise the existing one is changed.
    if (options.RecordCount() == 0)
        options.AddNew();
    else
        options.Edit();
    // No choice is written as a null string, which reads back as an empty code and so as no choice
    // again.
    options.setField(kField, choice ? QVariant(languageCode(*choice)) : QVariant(QMetaType(QMetaType::QString)));
    try {
        options.Update();
    } catch (const VarnuError&) {
        // Drops the pending edit before the error goes on to the caller.
        options.CancelUpdate();
        throw;
    }
}

} // namespace i18n
