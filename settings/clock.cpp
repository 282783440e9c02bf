/*
 * Reads the terminal's clock replies and builds the commands that set the clock. A reply goes
 * through ClockReplyData and ParseClockFields, and ApplyTime or ApplyDate then lays the fields
 * over a base, so unreadable parts keep the base's value.
 */
#include "clock.h"

#include "link/variablen.h"

namespace Sonstiges {

QDate ClockBaseDate() { return QDate(1899, 12, 30); }
QTime ClockBaseTime() { return QTime(0, 0, 0); }
QDate ClockMinDate() { return QDate(1601, 1, 1); }
QDate ClockMaxDate() { return QDate(9999, 12, 31); }

QByteArray ClockReplyData(const QByteArray& reply)
{
    const int q = reply.indexOf('?');
    return q < 0 ? reply : reply.mid(q + 1);
}

namespace {
// One step of the parse: the number before the next ","; the rest moves behind it. Without a
// "," nothing is taken and the rest stays as it is.
std::optional<int> takeField(QByteArray& rest)
{
    const int comma = rest.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    const QByteArray field = rest.left(comma).trimmed();
    // The rest moves on before the number is checked, so a bad field still uses up its place:
    // "12,xx,30," gives 12, nothing, 30. In "12,30" the 30 has no comma behind it and is not
    // taken.
    rest = rest.mid(comma + 1);
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
bool accepted(const QDate& d) { return d.isValid() && d >= ClockMinDate() && d <= ClockMaxDate(); }
} // namespace

ClockFields ParseClockFields(const QByteArray& data)
{
    QByteArray rest = data;
    ClockFields f;
    f.first = takeField(rest);
    f.second = takeField(rest);
    f.third = takeField(rest);
    return f;
}

QTime ApplyTime(const QTime& base, const ClockFields& hms)
{
    // Each step builds on the last accepted time: 25, 30, 10 on 00:00:00 skips the hour and gives
    // 00:30:10.
    QTime t = base;
    auto set = [&t](int h, int m, int s) {
        const QTime candidate(h, m, s);
        if (candidate.isValid())
            t = candidate;
    };
    if (hms.first)
        set(*hms.first, t.minute(), t.second());
    if (hms.second)
        set(t.hour(), *hms.second, t.second());
    if (hms.third)
        set(t.hour(), t.minute(), *hms.third);
    return t;
}

QDate ApplyDate(const QDate& base, const ClockFields& dmy)
{
    const QDate whole(dmy.third.value_or(base.year()), dmy.second.value_or(base.month()),
                      dmy.first.value_or(base.day()));
    if (accepted(whole))
        return whole;
    // 31, 2, 2024 on 30 December 1899 is no whole date. The day gives 31 December 1899, month 2 is
    // refused because February has no 31st, and the year gives 31 December 2024.
    QDate d = base;
    auto set = [&d](int y, int m, int day) {
        const QDate candidate(y, m, day);
        if (accepted(candidate))
            d = candidate;
    };
    if (dmy.first)
        set(d.year(), d.month(), *dmy.first);
    if (dmy.second)
        set(d.year(), *dmy.second, d.day());
    if (dmy.third)
        set(*dmy.third, d.month(), d.day());
    return d;
}

// Qt counts Monday as 1 and Sunday as 7. An invalid date has day 0 and would give -1, so pass a
// valid one.
int TerminalDayOfWeek(const QDate& date) { return date.dayOfWeek() - 1; }

QByteArray SetTimeCommand(const QTime& time)
{
    return Variablen::sESC + "CST" + QByteArray::number(time.hour()) + "," + QByteArray::number(time.minute()) + ","
        + QByteArray::number(time.second()) + ",0;";
}

QByteArray SetDateCommand(const QDate& date)
{
    // Numbers go out without leading zeros: Monday, 1 January 2024 gives "CSD1,1,2024,0;" behind
    // the ESC.
    return Variablen::sESC + "CSD" + QByteArray::number(date.day()) + "," + QByteArray::number(date.month()) + ","
        + QByteArray::number(date.year()) + "," + QByteArray::number(TerminalDayOfWeek(date)) + ";";
}

} // namespace Sonstiges
