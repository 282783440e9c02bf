// The cursor replies ("?C", "?c", "T?P"/"G?P") and the text-mode replies ("T?F", "T?Z", "?A").
#include "fuzzinput.h"
#include "settings/address.h"
#include "settings/cursorcommand.h"
#include "settings/textmode.h"

// Hands the same bytes to each cursor and text-mode parser, so a parser also meets replies meant
// for another query. Results with a fixed range are checked; the others are only run to see that
// they return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply = fuzzReply(data, size);
    if (const auto mode = TextSettings::CursorModeFromReply(reply))
        FUZZ_CHECK(*mode >= 0 && *mode < TextSettings::CursorModeCount);
    for (int mode = 0; mode < TextSettings::CursorModeCount; ++mode)
        if (const auto shape = TextSettings::CursorShapeFromReply(mode, reply))
            FUZZ_CHECK(*shape >= -1 && *shape <= 1);
    (void)TextSettings::CursorSizeFromReply(reply);
    (void)TextSettings::CursorPositionFromReply(reply);
    // With a count of 1 only index 0 may come back, while 10 lets each digit through.
    for (int count : {1, 4, 10})
        if (const auto index = TextSettings::ListIndexFromReply(reply, count))
            FUZZ_CHECK(*index >= 0 && *index < count);
    (void)TextSettings::ZoomFromReply(reply, 1);
    (void)TextSettings::ZoomFromReply(reply, 3);
    (void)Sonstiges::AddressFromReply(reply);
    return 0;
}
