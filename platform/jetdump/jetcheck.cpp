#include "jetcheck.h"

namespace JetCheck {
namespace {

constexpr quint8 kTableDefinition = 0x02;
constexpr int kOffsetMask = 0x1fff;   // row offsets carry flags in their upper bits
constexpr int kMaxRowsPerPage = 1000; // libmdb gives up on rows above this, too

quint32 int32At(QByteArrayView b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
        | quint32(quint8(b[at + 3])) << 24;
}
int int16At(QByteArrayView b, qsizetype at) { return int(quint8(b[at])) | int(quint8(b[at + 1])) << 8; }

qsizetype pageCount(QByteArrayView file, const Format& f) { return file.size() / f.pageSize; }

QByteArrayView page(QByteArrayView file, const Format& f, quint32 number)
{
    if (qsizetype(number) >= pageCount(file, f))
        return {};
    return file.sliced(qsizetype(number) * f.pageSize, f.pageSize);
}

struct Row {
    QByteArrayView bytes;
    QString problem;
};

// The row a page/row pointer names, with the checks libmdb's row lookup leaves out: the page
// exists, the row is one the page has, and its bytes lie inside the page.
Row rowAt(QByteArrayView file, const Format& f, quint32 pointer, const QString& what)
{
    const quint32 number = pointer >> 8;
    const int row = int(pointer & 0xff);
    const QByteArrayView pg = page(file, f, number);
    if (number == 0 || pg.isEmpty())
        return {{}, QStringLiteral("%1 verweist auf Seite %2 außerhalb der Datei").arg(what).arg(number)};
    const int rows = int16At(pg, f.rowCountOffset);
    if (row >= rows || rows > kMaxRowsPerPage || f.rowCountOffset + 2 + 2 * (rows + 1) > f.pageSize)
        return {{}, QStringLiteral("%1 verweist auf einen fehlenden Eintrag der Seite %2").arg(what).arg(number)};
    const int start = int16At(pg, f.rowCountOffset + 2 + 2 * row);
    const int end = row == 0 ? f.pageSize : int16At(pg, f.rowCountOffset + 2 * row) & kOffsetMask;
    // The start is used with its flag bits, so a flagged (deleted) map counts as damaged.
    if (start >= f.pageSize || end > f.pageSize || start > end)
        return {{}, QStringLiteral("%1 auf Seite %2 liegt außerhalb der Seite").arg(what).arg(number)};
    return {pg.sliced(start, end - start), {}};
}

} // namespace

Format jet4() { return {}; }

Format jet3()
{
    Format f;
    f.pageSize = 2048;
    f.rowCountOffset = 0x08;
    f.numRowsOffset = 12;
    f.usageMapOffset = 35;
    f.freeMapOffset = 39;
    return f;
}

QString tableProblem(QByteArrayView file, const Format& f, quint32 tdefPage)
{
    const QByteArrayView def = page(file, f, tdefPage);
    if (tdefPage == 0 || def.isEmpty())
        return QStringLiteral("die Tabellenbeschreibung (Seite %1) liegt außerhalb der Datei").arg(tdefPage);
    if (quint8(def[0]) != kTableDefinition)
        return QStringLiteral("Seite %1 ist keine Tabellenbeschreibung").arg(tdefPage);

    const Row usage = rowAt(file, f, int32At(def, f.usageMapOffset), QStringLiteral("die Belegungstabelle"));
    if (!usage.problem.isEmpty())
        return usage.problem;
    const QByteArrayView map = usage.bytes;
    // Type 0: first page number and a bitmap; type 1: numbers of bitmap pages.
    if (map.isEmpty())
        return QStringLiteral("die Belegungstabelle ist leer");
    if (quint8(map[0]) == 0) {
        if (map.size() < 5)
            return QStringLiteral("die Belegungstabelle ist zu kurz");
    } else if (quint8(map[0]) == 1) {
        for (qsizetype at = 1; at + 4 <= map.size(); at += 4) {
            const quint32 bitmapPage = int32At(map, at);
            if (bitmapPage != 0 && page(file, f, bitmapPage).isEmpty())
                return QStringLiteral("die Belegungstabelle verweist auf Seite %1 außerhalb der Datei").arg(bitmapPage);
        }
    } else {
        return QStringLiteral("die Belegungstabelle hat eine unbekannte Art (%1)").arg(quint8(map[0]));
    }

    const Row free = rowAt(file, f, int32At(def, f.freeMapOffset), QStringLiteral("die Freiraumtabelle"));
    return free.problem;
}

quint32 recordedRows(QByteArrayView file, const Format& f, quint32 tdefPage)
{
    const QByteArrayView def = page(file, f, tdefPage);
    return def.isEmpty() ? 0 : int32At(def, f.numRowsOffset);
}

} // namespace JetCheck
