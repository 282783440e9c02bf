/*
 * Loads the terminal rows and sends one command sequence to the checked ones, judging a row by the
 * checksum its terminal returns. SendRS485 broadcasts when all rows are checked and queries the
 * sums afterwards; otherwise it serves the checked terminals in turn. Both ways settle a row
 * through the same lambda and leave through finish, which selects KeinTerminal.
 */
#include "zebuauswahl.h"

#include <algorithm>

#include "link/main.h"
#include "link/variablen.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"

namespace bus {

BusLine::~BusLine() = default;

// Checksum is false, so a transmission to this row asks for no sum.
ZebuRow StandardRow() { return {QStringLiteral("Standard"), AlleTerminals, false, true, RowColour::Unchanged}; }

QList<ZebuRow> LoadRows(const QString& source)
{
    QList<ZebuRow> rows;
    try {
        Recordset rs(source);
        // Thrown so that an empty table takes the same way to the standard row as one that cannot
        // be read.
        if (rs.RecordCount() == 0)
            throw VarnuError(ErrNo::NoCurrentRecord, QStringLiteral("ZEBU ist leer"));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            rows.append({rs.Field(QStringLiteral("Bezeichnung")).toString(),
                         rs.Field(QStringLiteral("Adresse")).toInt(), rs.Field(QStringLiteral("Checksum")).toInt() != 0,
                         rs.Field(QStringLiteral("aktiv")).toInt() != 0, RowColour::Unchanged});
        }
    } catch (const VarnuError&) {
        rows.append(StandardRow());
    }
    return rows;
}

QByteArray Payload(const QByteArray& sequence) { return Variablen::sESC + "GC" + Variablen::sESC + "!C0;" + sequence; }

QByteArray Select(int address) { return Variablen::sESC + "!A" + QByteArray::number(address) + ";"; }

QByteArray SelectAndStart(int address) { return Select(address) + Variablen::sESC + "C!"; }

QByteArray EndOfTransmission() { return Select(KeinTerminal); }

// The query itself is part of the summed text, so callers pass the text without it.
qint16 ExpectedChecksum(const QByteArray& text)
{
    return Main::ComputeChecksum(Main::ExpandEsc(text + Variablen::sESC + ChecksumQuery));
}

// Reads the leading hex digits as a signed number, up to four as 16 bits and five to eight as 32
// bits: "FFFE" gives -2, "0000FFFE" gives 65534. Text without digits gives 0.
qint64 ReadChecksum(const QByteArray& reply)
{
    qsizetype i = 0;
    while (i < reply.size() && (reply[i] == ' ' || reply[i] == '\t'))
        ++i;
    quint64 value = 0;
    int digits = 0;
    for (; i < reply.size(); ++i) {
        const char c = reply[i];
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        if (d < 0)
            break;
        if (++digits > 8)
            return qint64(1) << 40;
        value = value * 16 + quint64(d);
    }
    if (digits <= 4)
        return qint16(quint16(value));
    return qint32(quint32(value));
}

// Milliseconds at 6000 bytes a second, rounded up: 100 bytes give 105999 / 6000 = 17.
int BroadcastWaitMs(qsizetype length) { return int((length * 1000 + 5999) / 6000); }

// Half the rate of the broadcast, also rounded up: 100 bytes give 34.
int OneByOneWaitMs(qsizetype length) { return int((length * 1000 + 2999) / 3000); }

// Leaves checked set on a mismatch and clears it on a match, so that a further SendRS485 with the
// same rows repeats the failed ones.
bool Judge(ZebuRow& row, qint64 reply, qint16 expected)
{
    if (reply != expected) {
        row.colour = RowColour::Red;
        row.checked = true;
        return true;
    }
    row.colour = RowColour::Green;
    row.checked = false;
    return false;
}

TransmitResult SendRS485(QList<ZebuRow>& rows, const QByteArray& sequence, BusLine& line)
{
    TransmitResult result;
    const auto finish = [&] {
        line.send(EndOfTransmission());
        return result;
    };
    // Asks the line anew each time and keeps the answer in result, which finish then returns.
    const auto stop = [&] {
        result.cancelled = line.cancelled();
        return result.cancelled;
    };
    // Asks the selected terminal for its sum and judges the row by it.
    const auto verify = [&](ZebuRow& row, qint16 expected) {
        const QByteArray reply = line.query(ChecksumQuery);
        if (Judge(row, ReadChecksum(reply), expected))
            result.mismatch = true;
    };
    // The end of a row once it has its sequence: judged by its sum where it has one, then
    // reported. True when the transmission is to stop.
    const auto settle = [&](int i, ZebuRow& row, qint16 expected) {
        if (row.Checksum) {
            verify(row, expected);
            // A stop during the query leaves the row judged but not reported.
            if (stop())
                return true;
        } else {
            // Without a sum the row counts as done and keeps its colour.
            row.checked = false;
        }
        line.rowDone(i, row);
        return stop();
    };

    // Also true for an empty list and for a single checked row; both are broadcast.
    const bool all = std::all_of(rows.cbegin(), rows.cend(), [](const ZebuRow& r) { return r.checked; });
    QByteArray P = Payload(sequence);
    if (all) {
        line.send(SelectAndStart(AlleTerminals));
        if (stop())
            return finish();
        line.send(P);
        if (stop())
            return finish();
        line.send(EndOfTransmission());
        // Appended before the sum is computed, because the terminals have received this code too;
        // the wait covers it as well.
        P += EndOfTransmission();
        const qint16 expected = ExpectedChecksum(P);
        line.wait(BroadcastWaitMs(P.size()));
        if (stop())
            return finish();
        for (int i = 0; i < rows.size(); ++i) {
            ZebuRow& row = rows[i];
            if (row.Checksum) {
                // The broadcast ended with no terminal selected, so each must be selected before
                // its query. Plain Select suffices, as no new sequence follows.
                line.send(Select(row.Adresse));
                if (stop())
                    return finish();
            }
            if (settle(i, row, expected))
                return finish();
        }
    } else {
        // P holds no terminal's address, so one sum serves all rows.
        const qint16 expected = ExpectedChecksum(P);
        for (int i = 0; i < rows.size(); ++i) {
            ZebuRow& row = rows[i];
            if (!row.checked)
                continue;
            line.send(SelectAndStart(row.Adresse));
            if (stop())
                return finish();
            line.send(P);
            if (stop())
                return finish();
            if (row.Checksum) {
                // Needed just before a query; rows without a sum go on at once.
                line.wait(OneByOneWaitMs(P.size()));
                if (stop())
                    return finish();
            }
            if (settle(i, row, expected))
                return finish();
        }
    }
    return finish();
}

} // namespace bus
