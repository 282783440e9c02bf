#pragma once
// The terminal's report of its keyboard state ("EM?", "EA?"): the scanning configuration and,
// when the terminal reports it, the active table as a table command.
#include "keyboard/matrixtable.h"

#include <QByteArray>

namespace keyboard {

struct MatrixZustand {
    Lines rows{};           // rows the active table covers that the scanning uses
    Lines columns{};        // columns the scanning uses
    QByteArray table;       // "EWK" n "," start "," codes...; empty when not reported
    QByteArray tableNumber; // n of the active table; empty when none
};

// Reads "MS c,r MC2,10,35,in,out,5 ME|MD EMKn EWKn,start,codes...". Without "MC" every column
// counts as used; the rows are those from the table's start row over its length.
[[nodiscard]] MatrixZustand readMatrixState(const QByteArray& reply);

// The table command part ("EWK" ...) of a state report; empty when there is none.
[[nodiscard]] QByteArray reportedTable(const QByteArray& reply);

} // namespace keyboard
