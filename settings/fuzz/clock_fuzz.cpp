// The clock replies ("CGT", "CGD") put onto the pickers' base values.
#include "fuzzinput.h"
#include "settings/clock.h"

// Feeds one input through field parsing, picker update and command building, and traps when a time
// or date comes out invalid or out of range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Sonstiges;
    const ClockFields fields = ParseClockFields(ClockReplyData(fuzzReply(data, size)));
    const QTime time = ApplyTime(ClockBaseTime(), fields);
    FUZZ_CHECK(time.isValid());
    const QDate date = ApplyDate(ClockBaseDate(), fields);
    FUZZ_CHECK(date.isValid());
    // An unchanged base date passes without the range test.
    FUZZ_CHECK(date == ClockBaseDate() || (date >= ClockMinDate() && date <= ClockMaxDate()));
    const int day = TerminalDayOfWeek(date);
    FUZZ_CHECK(day >= 0 && day <= 6);
    (void)SetTimeCommand(time);
    (void)SetDateCommand(date);
    return 0;
}
