/*
 * Maps a filter option to its record source. The order of the sources must match the type names in
 * makroliste.cpp, or list and view would show different records.
 */
#include "makroviews.h"

#include <array>

namespace {
const std::array<const char*, MakroViews::Count> kSources = {
    "Makro",
    "select * from Makro where typ = 'Makro'",
    "select * from Makro where typ = 'MatrixTab'",
    "select * from Makro where typ = 'ATTab'",
    "select * from Makro where typ = 'Grafik'",
    "select * from Makro where typ = 'Terminal'",
};
} // namespace

QString MakroViews::recordSource(int i)
{
    // Both -1 and 6 become option 0, keeping the index inside the array.
    if (i < 0 || i >= Count)
        i = Alle;
    return QString::fromLatin1(kSources[size_t(i)]);
}

QString MakroViews::matrixTables() { return recordSource(2); }
QString MakroViews::atTables() { return recordSource(3); }
