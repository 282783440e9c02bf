/*
 * Asks the terminal for its memory sizes and turns the replies into numbers; the two free-byte
 * queries run with a longer timeout.
 */
#include "terminalmemory.h"

#include "link/main.h"
#include "link/replytimeout.h"
#include "link/variablen.h"
#include "platform/numeric.h"

namespace {
QByteArray queryWithLongTimeout(const QByteArray& query)
{
    // The object stays alive until Getpara has returned, so it must remain a named local.
    const Main::ReplyTimeout timeout(MemoryQueryTimeoutMs);
    QByteArray reply = query;
    return Main::Getpara(reply, MemoryQueryTimeoutMs);
}
} // namespace

long long GetEEpromBytes() { return Count16FromReply(queryWithLongTimeout("E?F")); }

double GetFlashfreeBytes() { return Val(queryWithLongTimeout("S?F")); }

long long GetMaxEESpeicher()
{
    QByteArray query = "E??";
    return MaxEESpeicherFromChipList(Main::Getpara(query));
}
