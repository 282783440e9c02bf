/*
 * Decides which terminal entries may enter table ZEBU and writes them. Store reads the addresses
 * already in the table, lets NewEntries drop the candidates that clash, and inserts the rest
 * inside the same transaction, so that a failure at any step undoes the whole. AddressProblem is a
 * separate check for a typed address and touches no database.
 */
#include "zeburegistry.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/database.h"
#include "platform/numeric.h"
#include "platform/varnuerror.h"

namespace ZebuRegistry {

QList<Entry> NewEntries(const QList<Entry>& candidates, const QList<int>& existing)
{
    // Accepted addresses join the set as well, so the first of two equal candidates wins: with 5
    // stored, candidates 5, 7, 7 yield a single entry for 7.
    QSet<int> taken(existing.begin(), existing.end());
    QList<Entry> out;
    for (const Entry& e : candidates) {
        if (taken.contains(e.address))
            continue;
        taken.insert(e.address);
        out.append(e);
    }
    return out;
}

QString AddressProblem(const QVariant& typed, const QList<int>& others)
{
    const QString text = typed.toString().trimmed();
    bool isNumber = false;
    const long long address = text.toLongLong(&isNumber);
    // The range is tested on the long long, so the narrowing to int below cannot cut a large
    // number down to a valid address.
    if (!isNumber || address < MinAddress || address > MaxAddress)
        return QStringLiteral("Die Adresse muss eine ganze Zahl von %1 bis %2 sein.").arg(MinAddress).arg(MaxAddress);
    if (others.contains(int(address)))
        return QStringLiteral("Die Adresse %1 ist schon eingetragen.").arg(address);
    return {};
}

namespace {
[[noreturn]] void fail(const QSqlError& error) { throw VarnuError(ErrNo::SqlFailed, error.text()); }
} // namespace

int Store(const QList<Entry>& candidates)
{
    Database::requireWritable();
    QSqlDatabase db = Database::connection();
    // Begun outside the try block: when no transaction starts there is nothing to roll back.
    if (!db.transaction())
        fail(db.lastError());
    try {
        QList<int> existing;
        QSqlQuery read(db);
        if (!read.exec(QStringLiteral("SELECT Adresse FROM ZEBU WHERE Adresse IS NOT NULL")))
            fail(read.lastError());
        while (read.next())
            existing.append(read.value(0).toInt());
        const QList<Entry> added = NewEntries(candidates, existing);
        QSqlQuery insert(db);
        if (!insert.prepare(
                QStringLiteral("INSERT INTO ZEBU (Adresse, Bezeichnung, aktiv, Checksum) VALUES (?, ?, 1, ?)")))
            fail(insert.lastError());
        for (const Entry& e : added) {
            insert.addBindValue(e.address);
            insert.addBindValue(e.bezeichnung);
            insert.addBindValue(e.checksum ? 1 : 0);
            if (!insert.exec())
                fail(insert.lastError());
        }
        if (!db.commit())
            fail(db.lastError());
        return int(added.size());
    } catch (...) {
        db.rollback();
        throw;
    }
}

bool ClearAll()
{
    QSqlDatabase db = Database::connection();
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    // The short circuit skips the commit after a failed delete; either failure ends in the
    // rollback.
    if (!q.exec(QStringLiteral("DELETE FROM ZEBU")) || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

} // namespace ZebuRegistry
