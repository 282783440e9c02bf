// The version reply ("?V") and the free-text system information ("?S") with its WIDTH/HEIGHT.
#include "fuzzinput.h"
#include "settings/versioninfo.h"

#include <cmath>

// Runs one reply through the version and system-information parsers and traps on a non-finite
// version, a 512 result without the flash marker, or a resolution outside its limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply = fuzzReply(data, size);
    FUZZ_CHECK(std::isfinite(VersionNumber(reply)));
    (void)VersionHasFlash(reply);
    (void)VersionHasFlashMarker(reply);
    if (VersionHasFlash512(reply))
        FUZZ_CHECK(VersionHasFlashMarker(reply));
    const SysInfoResolution r = ResolutionFromSysInfo(reply);
    // Zero passes for each side on its own, so one may be 0 while the other holds a size.
    FUZZ_CHECK(r.width == 0 || (r.width >= 21 && r.width <= 640));
    FUZZ_CHECK(r.height == 0 || (r.height >= 21 && r.height <= 480));
    (void)CorrectTypedResolution(QString::fromLatin1(reply), 640);
    return 0;
}
