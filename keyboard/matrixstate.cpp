/*
 * Turns a state report into row and column flags and the table command it carries. readMatrixState
 * gathers the masks word by word, then asks reportedTable for the table. Rows need both: the table
 * gives the range, the mask the lines in use.
 */
#include "matrixstate.h"

#include <QList>

namespace keyboard {

QByteArray reportedTable(const QByteArray& reply)
{
    const int at = reply.indexOf("EWK");
    if (at < 0)
        return {};
    QByteArray table = reply.mid(at);
    if (const int end = table.indexOf(' '); end >= 0)
        table.truncate(end);
    return table;
}

MatrixZustand readMatrixState(const QByteArray& reply)
{
    MatrixZustand out;
    int unusedInputs = 0, unusedOutputs = 0;
    for (const QByteArray& word : reply.split(' ')) {
        if (word.startsWith("MC")) {
            const QList<QByteArray> v = word.mid(2).split(',');
            if (v.size() >= 5) {
                unusedInputs = v[3].toInt() & 0xFF;
                unusedOutputs = v[4].toInt() & 0xFF;
            }
        } else if (word.startsWith("EMK") && word.size() > 3 && word != "EMK-") {
            out.tableNumber = word.mid(3);
        }
    }
    out.table = reportedTable(reply);
    for (int c = 0; c < kMatrixSize; ++c)
        out.columns[c] = !((unusedInputs >> c) & 1);
    // Without a table the start row is unknown, so every row stays false.
    if (out.table.isEmpty())
        return out;
    // start = 128 + 8 * first row; eight codes a row.
    const QList<QByteArray> values = out.table.split(',');
    bool ok = false;
    const int start = values.size() > 1 ? values[1].toInt(&ok, 16) : 0;
    if (!ok || start < 128 || start > 128 + 8 * 7)
        return out;
    // Start B0 is 176, so f is 6; 18 values leave 16 codes, and (16 + 7) / 8 gives two rows, 6 and
    // 7.
    const int f = (start - 128) / 8;
    const int rowsReported = std::max<int>(1, int((values.size() - 2 + 7) / 8));
    for (int r = f; r < kMatrixSize && r < f + rowsReported; ++r)
        out.rows[r] = !((unusedOutputs >> (7 - r)) & 1);
    return out;
}

} // namespace keyboard
