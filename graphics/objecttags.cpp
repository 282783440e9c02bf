/*
 * Converts both kinds of tag between string and struct by fixed character positions. Each parse
 * checks the marker and the minimum length first, which keeps its character accesses inside the
 * string, and text() writes the same layout back.
 */
#include "objecttags.h"

#include "platform/ansi.h"
#include "platform/numeric.h"

#include <algorithm>

namespace graphics {

// isDigit also accepts digits of other scripts, so the limit of 128 leaves just 0 to 9.
int ValueN(QChar c) { return c.isDigit() && c.unicode() < 128 ? c.digitValue() : 0; }

namespace {
QChar flag(bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); }
QChar digit(int v) { return QChar(u'0' + std::clamp(v, 0, 9)); }
} // namespace

bool TouchKeyTag::marks(const QString& tag) { return tag.startsWith(QLatin1Char('0')); }

std::optional<TouchKeyTag> TouchKeyTag::parse(const QString& tag)
{
    if (!marks(tag) || tag.size() < 5)
        return std::nullopt;
    // "0/1/#27" gives frame 1 and key "#27".
    return TouchKeyTag{ValueN(tag.at(2)), tag.mid(4)};
}

QString TouchKeyTag::text() const { return QStringLiteral("0/") + digit(frame) + QLatin1Char('/') + key; }

std::optional<int> TouchKeyTag::keyCode() const
{
    if (key.isEmpty())
        return std::nullopt;
    if (key.startsWith(QLatin1Char('#'))) {
        const double n = Val(key.mid(1));
        if (n < 0 || n > 255)
            return std::nullopt;
        return int(n);
    }
    // Without a "#" just the first character counts: "A" gives 65.
    const QByteArray b = toAnsi(QString(key.at(0)));
    return b.isEmpty() ? int('?') : int(static_cast<unsigned char>(b.at(0)));
}

bool TerminalTextTag::marks(const QString& tag) { return tag.startsWith(QLatin1Char('1')); }

std::optional<TerminalTextTag> TerminalTextTag::parse(const QString& tag)
{
    if (!marks(tag) || tag.size() < 8)
        return std::nullopt;
    // Positions count from 1 here, unlike at(). "1/312010Hi" reads as font 3, zoom 1 by 2,
    // inverted, text "Hi".
    const auto on = [&](int pos) {
        return tag.at(pos - 1) == QLatin1Char('1');
    };
    return TerminalTextTag{ValueN(tag.at(2)), ValueN(tag.at(3)), ValueN(tag.at(4)), on(6), on(7), on(8), tag.mid(8)};
}

QString TerminalTextTag::text() const
{
    return QStringLiteral("1/") + digit(font) + digit(zoomX) + digit(zoomY) + flag(bold) + flag(inverted)
        + flag(underlined) + content;
}

int TerminalTextTag::attributes() const { return (bold ? 2 : 0) + (inverted ? 4 : 0) + (underlined ? 1 : 0); }

} // namespace graphics
