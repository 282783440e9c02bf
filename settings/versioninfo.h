#pragma once
// Reading the terminal's version reply and its free-text system information.
#include <QByteArray>
#include <QString>

// The leading number of the "?V" reply; "TimeOut" or no number gives 0.
[[nodiscard]] double VersionNumber(const QByteArray& reply);
// Flash memory as the version page sees it: an upper-case "F" anywhere in the reply.
[[nodiscard]] bool VersionHasFlash(const QByteArray& reply);
// Flash memory as the memory page sees it on its first visit: "-F" in the reply.
[[nodiscard]] bool VersionHasFlashMarker(const QByteArray& reply);
// The flash functions (free bytes, clear) exist: "-F512" in the reply.
[[nodiscard]] bool VersionHasFlash512(const QByteArray& reply);

// The resolution named in the system information ("WIDTH", one separator, number; likewise
// "HEIGHT"), searched without regard to case. A value is 0 when missing or outside the range
// that may be adopted (21..640 wide, 21..480 high).
struct SysInfoResolution {
    int width = 0;
    int height = 0;
    [[nodiscard]] bool widthValid() const { return width != 0; }
    [[nodiscard]] bool complete() const { return width != 0 && height != 0; }
};
[[nodiscard]] SysInfoResolution ResolutionFromSysInfo(const QByteArray& sysInfo);

// Range correction of a typed resolution value (20..max); empty when the text stays as typed.
[[nodiscard]] QString CorrectTypedResolution(const QString& text, int max);
