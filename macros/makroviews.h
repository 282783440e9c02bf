#pragma once
// The record sources through which the program looks at table Makro, indexed like the
// filter options of the macro page (0 all entries ... 5 read from the terminal).
#include <QString>

namespace MakroViews {

constexpr int Count = 6;
constexpr int Alle = 0;
constexpr int Terminal = 5;

// Record source of filter option i (0..5); out-of-range gives the whole table.
[[nodiscard]] QString recordSource(int i);

// The two views the keyboard pages bind to.
[[nodiscard]] QString matrixTables();
[[nodiscard]] QString atTables();

} // namespace MakroViews
