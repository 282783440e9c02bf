#pragma once
// The terminal's real-time clock on the page "Sonstiges": the tolerant parse of the "CGT" and
// "CGD" replies and the set commands with the day of the week counted from Monday = 0.
#include <QByteArray>
#include <QDate>
#include <QTime>
#include <optional>

namespace Sonstiges {

inline constexpr char GetTimeQuery[] = "CGT";
inline constexpr char GetDateQuery[] = "CGD";

// The pickers' value 0: the base that fields that cannot be read keep.
[[nodiscard]] QDate ClockBaseDate(); // 30 December 1899
[[nodiscard]] QTime ClockBaseTime(); // 00:00:00
// The range the date picker accepts.
[[nodiscard]] QDate ClockMinDate(); // 1 January 1601
[[nodiscard]] QDate ClockMaxDate(); // 31 December 9999

// A reply holding "?" is taken from behind the first "?" on.
[[nodiscard]] QByteArray ClockReplyData(const QByteArray& reply);

// "a,b,c,…": the three leading fields, each only when it is followed by a "," and is a
// number. A missing field leaves the rest to be read from where the parse stands.
struct ClockFields {
    std::optional<int> first;
    std::optional<int> second;
    std::optional<int> third;
};
[[nodiscard]] ClockFields ParseClockFields(const QByteArray& data);

// Hour, minute, second set one by one on base; a value the picker refuses is skipped.
[[nodiscard]] QTime ApplyTime(const QTime& base, const ClockFields& hms);
// Day, month, year on base. A valid whole date is taken at once (so 29 February does not
// depend on the order of the fields); otherwise each field that fits is set on its own.
[[nodiscard]] QDate ApplyDate(const QDate& base, const ClockFields& dmy);

// Monday = 0 … Sunday = 6.
[[nodiscard]] int TerminalDayOfWeek(const QDate& date);

// ESC "CST" h "," m "," s ",0;"
[[nodiscard]] QByteArray SetTimeCommand(const QTime& time);
// ESC "CSD" d "," mo "," y "," w ";"
[[nodiscard]] QByteArray SetDateCommand(const QDate& date);

} // namespace Sonstiges
