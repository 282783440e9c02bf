/*
 * Reads table Makro for lists in a single forward pass. A filter option becomes a type name, run()
 * builds and executes the query, and the callers copy its rows out; an empty type means the whole
 * table.
 */
#include "makroliste.h"

#include "makroviews.h"
#include "platform/database.h"
#include "platform/varnuerror.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
// The type a filter option shows; empty for "Alle".
QString typOf(int filter)
{
    static const char* const kTypen[MakroViews::Count] = {"", "Makro", "MatrixTab", "ATTab", "Grafik", "Terminal"};
    return filter > 0 && filter < MakroViews::Count ? QString::fromLatin1(kTypen[filter]) : QString();
}

// The column list goes into the SQL text as it stands, so pass only fixed names; typ is bound as a
// value.
QSqlQuery run(const QString& columns, const QString& typ)
{
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT %1 FROM Makro").arg(columns);
    if (!typ.isEmpty())
        sql += QStringLiteral(" WHERE typ = ?");
    // Without this clause SQL promises no order, and the lists could differ from the order of
    // storing.
    sql += QStringLiteral(" ORDER BY rowid");
    q.prepare(sql);
    if (!typ.isEmpty())
        q.addBindValue(typ);
    if (!q.exec())
        throw VarnuError(ErrNo::SqlFailed, q.lastError().text());
    return q;
}
} // namespace

QVector<MakroEintrag> MakroListe::eintraege(int filter)
{
    QSqlQuery q = run(QStringLiteral("rowid, Bezeichnung, Nr_im_Display"), typOf(filter));
    QVector<MakroEintrag> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2)});
    return out;
}

QStringList MakroListe::namen(const QString& typ)
{
    QSqlQuery q = run(QStringLiteral("Bezeichnung"), typ);
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}
