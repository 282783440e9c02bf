/*
 * Builds the text-mode command from the page's selections and reads the matching replies back into
 * list indexes and zoom captions.
 */
#include "textmode.h"

#include "link/variablen.h"
#include "numbertext.h"
#include "platform/ansi.h"
#include "platform/numeric.h"

namespace TextSettings {

QByteArray CreateTextMode(const TextModeValues& v)
{
    const QByteArray& esc = Variablen::sESC;
    return esc + "TF" + QByteArray::number(v.font) + ";" + esc + "TA" + QByteArray::number(v.attribute) + ";" + esc
        + "TM" + QByteArray::number(v.drawMode) + ";" + esc + "TZ" + toAnsi(v.zoomX) + "," + toAnsi(v.zoomY) + ";";
}

bool FontHasFixedZoom(int font) { return font == 4 || font == 9; }

std::optional<int> ListIndexFromReply(const QByteArray& reply, int count)
{
    // Only the first character counts, so "12" gives index 1.
    const int index = int(Val(reply.left(1))); // one character: 0..9
    if (index < 0 || index >= count)
        return std::nullopt;
    return index;
}

QString ZoomFromReply(const QByteArray& reply, int position)
{
    // Positions count from 1: in "2,3", position 1 gives 2 and position 3 gives 3.
    return SettingsText::NumberText(Val(reply.mid(position - 1, 1)));
}

QString ZoomDown(const QString& caption)
{
    const double value = Val(caption);
    // A "-" caption holds no number and counts as 0, so it lands on 1.
    return value <= 1 ? QStringLiteral("1") : SettingsText::NumberText(value - 1);
}

QString ZoomUp(const QString& caption, int limit)
{
    const double value = Val(caption);
    // With a limit of 4, a caption of 3 gives 4 and 4 stays; "-" counts as 0 and gives 1.
    return value >= limit ? QString::number(limit) : SettingsText::NumberText(value + 1);
}

} // namespace TextSettings
