/*
 * Turns an optional on/off choice into terminal command bytes; no choice gives an empty array,
 * which the page tests so that it sends nothing.
 */
#include "fixtext.h"

#include "link/variablen.h"

namespace Sonstiges {

QByteArray FixTextNowCommand(FixTextChoice on)
{
    if (!on)
        return {};
    return Variablen::sESC + (*on ? "!A1;" : "!A0;");
}

QByteArray FixTextFutureCommand(FixTextChoice on)
{
    if (!on)
        return {};
    const QByteArray& esc = Variablen::sESC;
    if (*on)
        return esc + "EWM0," + esc + "!A1;" + char(3);
    return esc + "EDM0;";
}

} // namespace Sonstiges
