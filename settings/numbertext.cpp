/*
 * Number formatting and conversion shared by the settings pages' number boxes.
 */
#include "numbertext.h"

#include "platform/numeric.h"

namespace SettingsText {

QString NumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    return QString::number(value, 'g', 15);
}

std::optional<int> WholeNumber(double value)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused before it
    // reaches the rounding.
    if (!(value > -32768.5 && value < 32767.5))
        return std::nullopt;
    const long long n = RoundWhole(value);
    if (n < -32768 || n > 32767)
        return std::nullopt;
    return int(n);
}

QString NumberOnly(const QString& text) { return NumberText(Val(text)); }

} // namespace SettingsText
