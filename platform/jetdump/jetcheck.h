#pragma once
// What varnu-jetdump checks in the raw pages of a Jet file before libmdb reads a table:
// libmdb follows the table definition's pointers to its page maps without looking, and reads
// through a null or wild pointer when one is damaged.
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace JetCheck {

// The layout numbers of one Jet version (libmdb's format constants).
struct Format {
    int pageSize = 4096;
    int rowCountOffset = 0x0c; // row count of a page; the row offsets follow
    int numRowsOffset = 16;    // table definition: number of rows
    int usageMapOffset = 55;   // table definition: page/row of the map of its data pages
    int freeMapOffset = 59;    // table definition: page/row of the map of pages with room
};
[[nodiscard]] Format jet4();
[[nodiscard]] Format jet3();

// Why the table whose definition starts on page tdefPage cannot be read safely; empty when
// its definition page and its two page maps are where they claim to be. German, for the user.
[[nodiscard]] QString tableProblem(QByteArrayView file, const Format& format, quint32 tdefPage);

// The number of rows the table definition records (what a complete read must give).
[[nodiscard]] quint32 recordedRows(QByteArrayView file, const Format& format, quint32 tdefPage);

} // namespace JetCheck
