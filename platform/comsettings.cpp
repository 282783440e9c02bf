/*
 * Turns a settings text into checked values and back. parse() reports a bad text only by its empty
 * result; raising the error is left to the caller, through throwInvalidSettings().
 */
#include "comsettings.h"

#include <QStringList>

#include "platform/varnuerror.h"

std::optional<ComSettings> ComSettings::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    ComSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return std::nullopt;
    const QString parity = parts[1].trimmed().toUpper();
    // The length test must come first: contains() would also accept an empty text or a run such as
    // "NE".
    if (parity.size() != 1 || !QStringLiteral("NEOSM").contains(parity))
        return std::nullopt;
    s.parity = parity.at(0).toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return std::nullopt;
    const QString stop = parts[3].trimmed();
    // Here stopBits stays 1 and oneAndHalfStop carries the difference; text() looks at the flag
    // first, so "9600,N,8,1.5" comes back unchanged.
    if (stop == QLatin1String("1.5")) {
        s.stopBits = 1;
        s.oneAndHalfStop = true;
    } else {
        s.stopBits = stop.toInt(&ok);
        if (!ok || (s.stopBits != 1 && s.stopBits != 2))
            return std::nullopt;
    }
    return s;
}

QString ComSettings::text() const
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(baud)
        .arg(QLatin1Char(parity))
        .arg(dataBits)
        .arg(oneAndHalfStop ? QStringLiteral("1.5") : QString::number(stopBits));
}

void throwInvalidSettings(const QString& text)
{
    throw VarnuError(ErrNo::InvalidPropertyValue,
                     QStringLiteral("Ungültiger Eigenschaftswert: Schnittstelleneinstellung \"%1\"").arg(text));
}
