#include "jetimport.h"

#include "database.h"
#include "varnuerror.h"

#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

#include <mdbtools.h>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

namespace JetImport {
namespace {

[[noreturn]] void fail(const QString& why)
{
    throw VarnuError(ErrNo::JetImportFailed, why);
}

struct MdbCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using Handle = std::unique_ptr<MdbHandle, MdbCloser>;
using Table = std::unique_ptr<MdbTableDef, TableFreer>;

QString takeString(char* s)
{
    const QString out = QString::fromUtf8(s);
    g_free(s);
    return out;
}

// One field of the row just fetched. Jet keeps yes/no values in the null mask (bit set =
// true); every other type is null when its bit is clear.
QVariant value(MdbHandle* mdb, const MdbColumn* col, const MdbField& field)
{
    if (col->col_type == MDB_BOOL)
        return field.is_null ? 0 : 1; // libmdb reports a set bit as "null"
    if (field.is_null)
        return QVariant();
    const int start = field.start;
    const int len = field.siz;
    switch (col->col_type) {
    case MDB_BYTE:
        return int(mdb_get_byte(mdb->pg_buf, start));
    case MDB_INT:
        return int(int16_t(mdb_get_int16(mdb->pg_buf, start)));
    case MDB_LONGINT:
        return qlonglong(int32_t(mdb_get_int32(mdb->pg_buf, start)));
    case MDB_FLOAT:
        return double(mdb_get_single(mdb->pg_buf, start));
    case MDB_DOUBLE:
        return mdb_get_double(mdb->pg_buf, start);
    case MDB_TEXT:
    case MDB_MEMO:
        if (len == 0)
            return QString(QLatin1String(""));
        return takeString(mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len));
    case MDB_OLE:
    case MDB_BINARY:
        return QVariant(); // no field of ours holds binary data
    default:
        return takeString(mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len));
    }
}

struct TargetField {
    QString name; // as in the SQLite schema
    int jetColumn;
};

// The SQLite field names of a table, in schema order.
QStringList targetFields(QSqlDatabase db, const QString& table)
{
    QStringList names;
    const QSqlRecord rec = db.record(table);
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    return names;
}

// Copies one Jet table; returns the number of rows.
int copyTable(MdbHandle* mdb, MdbCatalogEntry* entry, QSqlDatabase db, const QString& table)
{
    Table def(mdb_read_table(entry));
    if (!def)
        fail(QStringLiteral("Tabelle %1 nicht lesbar").arg(table));
    if (!mdb_read_columns(def.get()))
        fail(QStringLiteral("Felder der Tabelle %1 nicht lesbar").arg(table));

    QHash<QString, int> jetByLower;
    for (unsigned i = 0; i < def->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
        jetByLower.insert(QString::fromUtf8(col->name).toLower(), int(i));
    }
    std::vector<TargetField> fields;
    for (const QString& name : targetFields(db, table)) {
        const auto it = jetByLower.constFind(name.toLower());
        if (it != jetByLower.constEnd())
            fields.push_back({name, it.value()});
        else
            qCWarning(lcDb) << "Jet table" << table << "lacks field" << name;
    }
    if (fields.empty())
        fail(QStringLiteral("Tabelle %1 hat keines der erwarteten Felder").arg(table));

    QSqlQuery clear(db);
    if (!clear.exec(QStringLiteral("DELETE FROM ") + Database::quoted(table)))
        fail(clear.lastError().text());

    QStringList names, marks;
    for (const TargetField& f : fields) {
        names << Database::quoted(f.name);
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Database::quoted(table), names.join(QLatin1Char(',')),
                                 marks.join(QLatin1Char(',')))))
        fail(insert.lastError().text());

    std::vector<MdbField> cracked(def->num_cols);
    int rows = 0;
    mdb_rewind_table(def.get());
    while (mdb_fetch_row(def.get())) {
        // The row just read is still in the page buffer; crack it again to learn which
        // fields are null (the plain row read cannot tell null text from empty text).
        int rowStart = 0;
        size_t rowSize = 0;
        if (mdb_find_row(mdb, int(def->cur_row) - 1, &rowStart, &rowSize) != 0)
            fail(QStringLiteral("Datensatz %1 der Tabelle %2 nicht lesbar").arg(rows + 1).arg(table));
        const int n = mdb_crack_row(def.get(), rowStart & 0x1fff, rowSize, cracked.data());
        if (n < 0)
            fail(QStringLiteral("Datensatz %1 der Tabelle %2 nicht lesbar").arg(rows + 1).arg(table));
        std::vector<const MdbField*> byColumn(def->num_cols, nullptr);
        for (unsigned i = 0; i < def->num_cols; ++i)
            if (cracked[i].colnum >= 0 && unsigned(cracked[i].colnum) < def->num_cols)
                byColumn[cracked[i].colnum] = &cracked[i];
        for (size_t i = 0; i < fields.size(); ++i) {
            const int c = fields[i].jetColumn;
            const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
            insert.bindValue(int(i), byColumn[c] ? value(mdb, col, *byColumn[c]) : QVariant());
        }
        if (!insert.exec())
            fail(QStringLiteral("Tabelle %1: %2").arg(table, insert.lastError().text()));
        ++rows;
    }
    return rows;
}

} // namespace

QStringList tables()
{
    return {QStringLiteral("Default"), QStringLiteral("Optionen"), QStringLiteral("Schnittstelle"),
            QStringLiteral("Makro"), QStringLiteral("ZEBU")};
}

QStringList copyInto(const QString& mdbPath, QSqlDatabase db)
{
    if (!QFileInfo(mdbPath).isReadable())
        fail(QStringLiteral("Datei %1 nicht lesbar").arg(mdbPath));
    Handle mdb(mdb_open(QFile::encodeName(mdbPath).constData(), MDB_NOFLAGS));
    if (!mdb)
        fail(QStringLiteral("keine Jet-Datenbank"));
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        fail(QStringLiteral("Inhaltsverzeichnis der Jet-Datenbank nicht lesbar"));

    QHash<QString, MdbCatalogEntry*> byLower;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE)
            byLower.insert(QString::fromUtf8(e->object_name).toLower(), e);
    }

    QStringList copied;
    if (!db.transaction())
        fail(db.lastError().text());
    try {
        for (const QString& table : tables()) {
            MdbCatalogEntry* e = byLower.value(table.toLower());
            if (!e) {
                qCWarning(lcDb) << "Jet file lacks table" << table;
                continue;
            }
            const int rows = copyTable(mdb.get(), e, db, table);
            qCInfo(lcDb) << "Jet table" << table << rows << "rows";
            copied << table;
        }
        if (copied.isEmpty())
            fail(QStringLiteral("keine der Tabellen %1 gefunden").arg(tables().join(QStringLiteral(", "))));
        if (!db.commit())
            fail(db.lastError().text());
    } catch (...) {
        db.rollback();
        throw;
    }
    return copied;
}

} // namespace JetImport
