/*
 * Keeps the learned key pairs and converts them to the text of an EWK command and back.
 * CreateATTab fills the whole range between the smallest and the largest old code, and ReadATTab
 * recovers just the codes that change, so a pair that maps a key to itself is lost on the way.
 */
#include "attable.h"

#include "platform/ansi.h"

#include <QList>
#include <algorithm>
#include <optional>

namespace keyboard {
namespace {

QByteArray hex(int value) { return QByteArray::number(value, 16).toUpper(); }

std::optional<int> hexValue(const QByteArray& token)
{
    // Signs are refused here because toInt would accept them.
    if (token.isEmpty() || token.size() > 2 || token.startsWith('+') || token.startsWith('-'))
        return std::nullopt;
    bool ok = false;
    const int v = token.toInt(&ok, 16);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

int ATLernListe::lerne(int alt, int neu)
{
    for (int i = 0; i < m_paare.size(); ++i) {
        if (m_paare[i].alt == alt) {
            m_paare[i].neu = neu;
            return i;
        }
    }
    m_paare.append({alt, neu});
    return int(m_paare.size()) - 1;
}

// Example: n = 1 with the pairs 97 to 98 and 99 to 65 gives "<ESC>EWK1,61,62,62,41;". The start is
// 61 hex, 97 becomes 62, 98 has no pair and stays 62, and 99 becomes 41.
QByteArray CreateATTab(int n, const QVector<ATPaar>& paare)
{
    if (paare.isEmpty())
        return {};
    QVector<ATPaar> sorted = paare;
    // Among equal old codes the upper row comes first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ATPaar& a, const ATPaar& b) { return a.alt < b.alt; });
    const int from = sorted.first().alt;
    const int to = sorted.last().alt;
    QByteArray cmd = "<ESC>EWK" + QByteArray::number(n) + ',' + hex(from);
    int next = 0;
    for (int code = from; code <= to; ++code) {
        int neu = code;
        // Here next points to the first pair whose old code is not below code, so one pass over
        // the sorted pairs is enough.
        if (next < sorted.size() && sorted[next].alt == code) {
            neu = sorted[next].neu;
            while (next < sorted.size() && sorted[next].alt == code)
                ++next; // a second pair of the same code is never written
        }
        cmd += ',' + hex(neu);
    }
    return cmd + ';';
}

ATTabAnzeige ReadATTab(const QByteArray& text)
{
    ATTabAnzeige out;
    // The head up to the first comma is skipped unchecked, and a missing semicolon means reading
    // to the end.
    const int head = text.indexOf(',');
    QByteArray body = head < 0 ? QByteArray() : text.mid(head + 1);
    if (const int end = body.indexOf(';'); end >= 0)
        body.truncate(end);
    if (body.trimmed().isEmpty()) {
        out.error = QStringLiteral("Tabelle unvollständig: kein Startwert");
        return out;
    }
    const QList<QByteArray> values = body.split(',');
    const std::optional<int> start = hexValue(values.first().trimmed());
    if (!start) {
        out.error = QStringLiteral("kein Hexadezimalwert: '%1'").arg(fromAnsi(values.first().left(16)));
        return out;
    }
    int k = *start;
    for (int i = 1; i < values.size(); ++i, ++k) {
        const std::optional<int> v = hexValue(values[i].trimmed());
        if (!v) {
            out.error = QStringLiteral("kein Hexadezimalwert: '%1'").arg(fromAnsi(values[i].left(16)));
            return out;
        }
        // From start FF one value fits, for code 255; a second would be code 256 and ends the
        // reading.
        if (k > 255) {
            out.error = QStringLiteral("Tabelle zu lang: Code %1").arg(k);
            return out;
        }
        if (*v != k)
            out.paare.append({k, *v});
    }
    return out;
}

QString keyCharacter(int code) { return fromAnsi(QByteArray(1, char(code))); }

QString keyLabel(int code) { return keyCharacter(code) + QStringLiteral(" / ") + QString::number(code); }

} // namespace keyboard
