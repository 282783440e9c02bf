/*
 * Turns the text of an SQL file into single statements and executes them so that either all take
 * effect or none. The text is read whole as UTF-8 and cut by a character scan, since a QSqlQuery
 * is given one statement at a time here. The connection must have no open transaction when the run
 * starts.
 */
#include "dbscript.h"

#include "database.h"
#include "varnuerror.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace DbScript {

QStringList split(const QString& sql)
{
    QStringList out;
    QString cur;
    QChar quote; // ' or " while inside a literal or identifier
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar(); // a doubled quote re-opens at once on the next character
            continue;
        }
        if (c == '-' && i + 1 < sql.size() && sql.at(i + 1) == '-') {
            while (i < sql.size() && sql.at(i) != '\n')
                ++i;
            // The line break stays, so "a--x" followed by "b" on the next line does not become
            // "ab".
            cur += '\n';
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            cur += c;
            continue;
        }
        if (c == ';') {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    // A last statement without a closing semicolon counts too.
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

QString load(const QString& name)
{
    const QString path = QDir(Database::programDirectory()).filePath(QStringLiteral("data/") + name);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw VarnuError(ErrNo::DatabaseFiles, QStringLiteral("Die Datenbankvorlage %1 fehlt (%2)").arg(name, path));
    return QString::fromUtf8(f.readAll());
}

void run(QSqlDatabase db, const QString& sql, const QString& origin)
{
    if (!db.transaction())
        throw VarnuError(ErrNo::DatabaseFiles, db.lastError().text() + QStringLiteral(" / ") + origin);
    for (const QString& statement : split(sql)) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            // The text is taken before finish() and rollback() can replace it; finish() releases
            // the statement so that it cannot hold up the rollback.
            const QString why = q.lastError().text();
            q.finish();
            db.rollback();
            throw VarnuError(ErrNo::DatabaseFiles, QStringLiteral("%1: %2 / %3").arg(origin, why, statement.left(80)));
        }
    }
    if (!db.commit()) {
        const QString why = db.lastError().text();
        db.rollback();
        throw VarnuError(ErrNo::DatabaseFiles, why + QStringLiteral(" / ") + origin);
    }
}

} // namespace DbScript
