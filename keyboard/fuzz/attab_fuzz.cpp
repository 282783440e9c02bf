// Feeds arbitrary text to the AT table's reading back (with the first byte's low bit set, as a
// state report). The pairs must be codes 0..255 in rising order that map to another code, and
// what was read without an error must build a command that reads back to the same pairs.
#include "keyboard/attable.h"
#include "keyboard/matrixstate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace keyboard;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1)
        text = reportedTable(text);
    const ATTabAnzeige shown = ReadATTab(text);
    int last = -1;
    for (const ATPaar& p : shown.paare) {
        if (p.alt <= last || p.alt > 255 || p.neu < 0 || p.neu > 255 || p.neu == p.alt)
            std::abort();
        last = p.alt;
    }
    if (shown.error.isEmpty() && !shown.paare.isEmpty()) {
        const ATTabAnzeige again = ReadATTab(CreateATTab(7, shown.paare));
        if (!again.error.isEmpty() || again.paare != shown.paare)
            std::abort();
    }
    return 0;
}
