// The decoder of an entry read from the terminal ("ER" reply), for each entry type, and the
// number check of the fields the read takes its range from. The first byte picks the type.
#include "macros/makrotransfer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int typ = 1 + data[0] % 5;
    const QByteArray antwort(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString text = MakroTransfer::dekodiereEintrag(antwort, typ);
    // Every decoded character comes from at least four received ones; ESC never stays raw.
    if (text.contains(QChar(27)) || text.size() > 5 * (antwort.size() / 4 + 1))
        __builtin_trap();
    const QString feld = QString::fromLatin1(antwort);
    if (const auto nummer = MakroTransfer::makroNummer(feld)) {
        if (*nummer < 0 || *nummer > 255 || !MakroTransfer::istZahl(feld))
            __builtin_trap();
    }
    return 0;
}
