/*
 * Reads numbers and flash markers out of the terminal's replies by plain text search and limits
 * resolutions to usable ranges, without keeping any state.
 */
#include "versioninfo.h"

#include "platform/numeric.h"

double VersionNumber(const QByteArray& reply) { return Val(reply); }
bool VersionHasFlash(const QByteArray& reply) { return reply.contains('F'); }
bool VersionHasFlashMarker(const QByteArray& reply) { return reply.contains("-F"); }
bool VersionHasFlash512(const QByteArray& reply) { return reply.contains("-F512"); }

namespace {
// The number one separator character after key; 0 when key is missing.
double valueAfter(const QByteArray& upper, const QByteArray& key)
{
    const int p = upper.indexOf(key);
    if (p < 0)
        return 0;
    // For "WIDTH=240" p is 0, and mid(0 + 5 + 1) leaves "240".
    return double(RoundWhole(Val(upper.mid(p + key.size() + 1))));
}
} // namespace

SysInfoResolution ResolutionFromSysInfo(const QByteArray& sysInfo)
{
    const QByteArray upper = sysInfo.toUpper();
    const double w = valueAfter(upper, "WIDTH");
    const double h = valueAfter(upper, "HEIGHT");
    SysInfoResolution r;
    // Checked as double before the conversion, since converting an out-of-range double to int is
    // undefined. 20 is refused here, though CorrectTypedResolution lets it stand.
    if (w > 20 && w <= 640)
        r.width = int(w);
    if (h > 20 && h <= 480)
        r.height = int(h);
    return r;
}

QString CorrectTypedResolution(const QString& text, int max)
{
    const double v = Val(text);
    if (v < 20)
        return QStringLiteral("20");
    if (v > max)
        return QString::number(max);
    return {};
}
