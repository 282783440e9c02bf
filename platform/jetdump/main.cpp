// varnu-jetdump <file.mdb> <table>...: reads the named tables of a Jet database with libmdb
// and writes them as a JetDump stream to standard output. A program of its own because libmdb
// can crash on a damaged file; Varnu then reports the file instead of going down with it.
// What can be checked in the raw pages is checked before libmdb sees them (jetcheck.h).
#include "jetcheck.h"
#include "jetdump.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

#include <mdbtools.h>

namespace {

struct Failure {
    QString why;
};

struct MdbCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

QString takeString(char* s)
{
    const QString out = QString::fromUtf8(s);
    g_free(s);
    return out;
}

// One field of the row in the page buffer. Jet keeps yes/no values in the null mask, so a
// yes/no field that libmdb calls null is false.
QVariant value(MdbHandle* mdb, const MdbColumn* col, const MdbField& field)
{
    if (col->col_type == MDB_BOOL)
        return field.is_null ? 0 : 1;
    if (field.is_null)
        return QVariant();
    const int start = field.start;
    const int len = field.siz;
    switch (col->col_type) {
    case MDB_BYTE: return int(mdb_get_byte(mdb->pg_buf, start));
    case MDB_INT: return int(int16_t(mdb_get_int16(mdb->pg_buf, start)));
    case MDB_LONGINT: return qlonglong(int32_t(mdb_get_int32(mdb->pg_buf, start)));
    case MDB_FLOAT: return double(mdb_get_single(mdb->pg_buf, start));
    case MDB_DOUBLE: return mdb_get_double(mdb->pg_buf, start);
    case MDB_TEXT:
    case MDB_MEMO:
        if (len == 0)
            return QString(QLatin1String("")); // empty, not null
        return takeString(mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len));
    case MDB_OLE:
    case MDB_BINARY: return QVariant(); // no field of Varnu holds binary data
    default: return takeString(mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len));
    }
}

JetCheck::Format formatOf(const MdbHandle* mdb)
{
    JetCheck::Format f;
    f.pageSize = int(mdb->fmt->pg_size);
    f.rowCountOffset = mdb->fmt->row_count_offset;
    f.numRowsOffset = mdb->fmt->tab_num_rows_offset;
    f.usageMapOffset = mdb->fmt->tab_usage_map_offset;
    f.freeMapOffset = mdb->fmt->tab_free_map_offset;
    return f;
}

void unreadable(QDataStream& out, const QString& name, const QString& why)
{
    out << name << quint8(JetDump::TableState::Unreadable) << why;
}

// One table into the stream. A table that cannot be read is told as such; the others are
// still read.
void dumpTable(MdbHandle* mdb, QByteArrayView file, MdbCatalogEntry* entry, const QString& name, QDataStream& out)
{
    const JetCheck::Format format = formatOf(mdb);
    const quint32 tdef = quint32(entry->table_pg);
    if (const QString why = JetCheck::tableProblem(file, format, tdef); !why.isEmpty())
        return unreadable(out, name, why);
    std::unique_ptr<MdbTableDef, TableFreer> def(mdb_read_table(entry));
    if (!def)
        return unreadable(out, name, QStringLiteral("Tabellenbeschreibung nicht lesbar"));
    if (!mdb_read_columns(def.get()))
        return unreadable(out, name, QStringLiteral("Felder nicht lesbar"));
    QStringList fields;
    for (unsigned i = 0; i < def->num_cols; ++i)
        fields << QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i))->name);
    out << name << quint8(JetDump::TableState::Found) << JetCheck::recordedRows(file, format, tdef) << fields;

    std::vector<MdbField> cracked(def->num_cols);
    std::vector<const MdbField*> byColumn(def->num_cols);
    int row = 0;
    QString stopped;
    mdb_rewind_table(def.get());
    while (mdb_fetch_row(def.get())) {
        ++row;
        // The row just read is still in the page buffer; crack it again to learn which
        // fields are null (the plain row read cannot tell null text from empty text).
        int rowStart = 0;
        size_t rowSize = 0;
        if (mdb_find_row(mdb, int(def->cur_row) - 1, &rowStart, &rowSize) != 0
            || mdb_crack_row(def.get(), rowStart & 0x1fff, rowSize, cracked.data()) < 0) {
            stopped = QStringLiteral("Datensatz %1 nicht lesbar").arg(row);
            break;
        }
        std::fill(byColumn.begin(), byColumn.end(), nullptr);
        for (const MdbField& f : cracked)
            if (f.colnum >= 0 && unsigned(f.colnum) < def->num_cols)
                byColumn[f.colnum] = &f;
        QVariantList values;
        for (unsigned c = 0; c < def->num_cols; ++c) {
            const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
            values << (byColumn[c] ? value(mdb, col, *byColumn[c]) : QVariant());
        }
        out << true << values;
    }
    out << false << stopped;
}

} // namespace

int main(int argc, char** argv)
{
    // libmdb prints its complaints, some to standard output: that becomes standard error,
    // and the stream gets a descriptor of its own.
    const int streamFd = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    if (argc < 3 || streamFd < 0) {
        std::fprintf(stderr, "Aufruf: varnu-jetdump <Datei.mdb> <Tabelle>...\n");
        return JetDump::kFailed;
    }
    try {
        QFile input(QString::fromLocal8Bit(argv[1]));
        if (!input.open(QIODevice::ReadOnly))
            throw Failure{QStringLiteral("Datei nicht lesbar")};
        const QByteArray file = input.readAll();
        input.close();
        std::unique_ptr<MdbHandle, MdbCloser> mdb(mdb_open(argv[1], MDB_NOFLAGS));
        if (!mdb)
            throw Failure{QStringLiteral("keine Jet-Datenbank")};
        // The catalog is itself a table (MSysObjects, defined on page 2).
        if (const QString why = JetCheck::tableProblem(file, formatOf(mdb.get()), 2); !why.isEmpty())
            throw Failure{QStringLiteral("Inhaltsverzeichnis der Jet-Datenbank nicht lesbar (%1)").arg(why)};
        if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
            throw Failure{QStringLiteral("Inhaltsverzeichnis der Jet-Datenbank nicht lesbar")};
        QHash<QString, MdbCatalogEntry*> byLower;
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (e->object_type == MDB_TABLE)
                byLower.insert(QString::fromUtf8(e->object_name).toLower(), e);
        }

        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << JetDump::kMagic << JetDump::kVersion;
        for (int i = 2; i < argc; ++i) {
            const QString wanted = QString::fromUtf8(argv[i]);
            if (MdbCatalogEntry* e = byLower.value(wanted.toLower()))
                dumpTable(mdb.get(), file, e, wanted, out);
            else
                out << wanted << quint8(JetDump::TableState::Missing);
        }
        out << QString();

        QFile stream;
        if (!stream.open(streamFd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
            || stream.write(bytes) != bytes.size())
            throw Failure{QStringLiteral("Ausgabe nicht schreibbar")};
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s\n", f.why.toUtf8().constData());
        return JetDump::kFailed;
    }
    return 0;
}
