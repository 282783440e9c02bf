// Feeds arbitrary text to the matrix table's reading back: the first byte chooses the rows,
// the rest is the table command (or, with its low bit set in the second byte, a state report).
// What is shown must be valid field texts only in the chosen rows, and what was read without
// an error must build a command that reads back to the same fields.
#include "keyboard/matrixstate.h"
#include "keyboard/matrixtable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace keyboard;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const Lines rows = rowsFromMaske(data[0]);
    const QByteArray text(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    if (data[1] & 1) {
        const MatrixZustand state = readMatrixState(text);
        (void)ReadTastTab(state.table, state.rows);
        return 0;
    }
    const TastTabAnzeige shown = ReadTastTab(text, rows);
    const int f = firstRow(rows), l = lastRow(rows);
    for (int k = 0; k < kMatrixFields; ++k) {
        const int r = k % kMatrixSize;
        const QString& t = shown.fields[k];
        if ((r < f || r > l) && !t.isEmpty())
            std::abort();
        if (checkKeyField(t).value_or(QStringLiteral("\x01\x02")) != t)
            std::abort();
    }
    if (shown.error.isEmpty()) {
        const TastTab again = CreateTastTab(4, rows, shown.fields);
        if (again.badField >= 0 || ReadTastTab(again.command, rows).fields != shown.fields)
            std::abort();
    }
    return 0;
}
