// The memory replies: the chip list ("E??"), the free-byte counts and the EEPROM clear
// progress lines, which share the 16-bit count rule.
#include "fuzzinput.h"
#include "settings/terminalmemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply = fuzzReply(data, size);
    FUZZ_CHECK(MaxEESpeicherFromChipList(reply) >= -1);
    const long long count = Count16FromReply(reply);
    (void)FitsInEEprom(count, count);
    (void)DecimalText(double(count));
    (void)AckFailureMessage(reply, QStringLiteral(" / fuzz"));
    return 0;
}
