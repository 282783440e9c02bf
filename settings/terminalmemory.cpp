#include "terminalmemory.h"

#include "link/link.h"
#include "link/main.h"
#include "link/variablen.h"
#include "platform/numeric.h"

namespace {
QByteArray queryWithLongTimeout(const QByteArray& query)
{
    using Variablen::sBefehl;
    QTimer& timer = Link::instance().tmrTimeout();
    timer.setInterval(10000);
    sBefehl = query;
    sBefehl = Main::Getpara(sBefehl, 10000);
    timer.setInterval(1000);
    return sBefehl;
}
} // namespace

long long GetEEpromBytes() { return Count16FromReply(queryWithLongTimeout("E?F")); }

double GetFlashfreeBytes() { return Val(queryWithLongTimeout("S?F")); }

long long GetMaxEESpeicher()
{
    using Variablen::sBefehl;
    sBefehl = "E??";
    sBefehl = Main::Getpara(sBefehl);
    return MaxEESpeicherFromChipList(sBefehl);
}
