/*
 * Builds the terminal's macro commands, checks texts and number fields, and turns a read reply
 * back into stored text. schreibBefehl does not check its text, so schreibHindernis has to come
 * first. No function keeps changing state between calls.
 */
#include "makrotransfer.h"

#include <QStringList>

#include "platform/ansi.h"
#include "platform/numeric.h"

#include <QRegularExpression>

namespace MakroTransfer {

bool zuLang(const QString& text) { return text.size() > MaxLaenge; }

bool enthaeltEndeZeichen(const QString& text) { return text.contains(QChar(EndeZeichen)); }

QByteArray schreibBefehl(int nummer, const QString& text)
{
    return "<ESC>EWM" + QByteArray::number(nummer) + ',' + toAnsi(text) + EndeZeichen;
}

QByteArray ausfuehrBefehl(int nummer) { return "<ESC>ECM" + QByteArray::number(nummer) + ';'; }

QByteArray loeschBefehl(int nummer) { return "<ESC>EDM" + QByteArray::number(nummer) + ';'; }

QByteArray leseBefehl(int typ, int nummer)
{
    // The byte before the final '-' is a raw chr(27), unlike the spelled-out "<ESC>" earlier in
    // the command.
    return "<ESC>E?B" + QByteArray::number(typ) + ',' + QByteArray::number(nummer) + ";<ESC>!E-" + char(27) + '-';
}

bool istZahl(const QString& feld)
{
    // Anchored at both ends: "1e2" and ".5" match, "1,5" and an empty field do not.
    static const QRegularExpression kZahl(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    return kZahl.match(feld).hasMatch();
}

std::optional<int> makroNummer(const QString& feld)
{
    if (!istZahl(feld))
        return std::nullopt;
    const double v = Val(feld.trimmed());
    // Compared before rounding, so 255.4 is refused instead of being rounded into the range.
    if (v < 0 || v > 255)
        return std::nullopt;
    return int(RoundWhole(v));
}

namespace {
// Stops at the first character that is no hex digit: "1B" gives 27, "4x" gives 4, empty input 0.
int hexWert(const QByteArray& zwei)
{
    int v = 0;
    for (char c : zwei) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        v = v * 16 + d;
    }
    return v;
}
} // namespace

QString dekodiereEintrag(const QByteArray& antwort, int typ)
{
    QByteArray text;
    text.reserve(antwort.size() / 8 + 1);
    qsizetype pos = 0;
    // Each round takes eight bytes with the digits at offsets 4 and 5, so sixteen bytes give two
    // characters. A tail of three or four bytes has no digits left and adds a chr(0).
    while (antwort.size() - pos >= 3) {
        pos = qMin(pos + 4, antwort.size());
        text.append(char(hexWert(antwort.mid(pos, 2))));
        pos = qMin(pos + 4, antwort.size());
    }
    // Must precede the replacement below: a final chr(27) would otherwise lose only the ">" of
    // "<ESC>".
    if ((typ == 2 || typ == 3) && !text.isEmpty())
        text.chop(1);
    return fromAnsi(text).replace(QChar(27), QStringLiteral("<ESC>"));
}

QString typName(int typ)
{
    static const QStringList namen = {QStringLiteral("Konfiguration"), QStringLiteral("String"),
                                      QStringLiteral("Makro"), QStringLiteral("Tastaturtabelle"),
                                      QStringLiteral("Bitmap")};
    return typ >= 1 && typ <= namen.size() ? namen[typ - 1] : QString();
}

QString terminalName(const QString& basis, const QString& typText, int nummer)
{
    // The sign stays out of the padding: 7 gives "007", -5 gives "-005".
    const QString ziffern = QStringLiteral("%1").arg(qAbs(nummer), 3, 10, QLatin1Char('0'));
    return basis + u'_' + typText.left(1) + u'_' + (nummer < 0 ? QStringLiteral("-") : QString()) + ziffern;
}

std::optional<QString> schreibHindernis(const QString& text)
{
    if (zuLang(text))
        return QStringLiteral("Makro zu lang (max. 1024 Zeichen)");
    if (enthaeltEndeZeichen(text))
        return QStringLiteral("Das Makro enthält das Zeichen chr(3), mit dem das Terminal ein Makro beendet. "
                              "Es wird nicht übertragen.");
    return std::nullopt;
}

} // namespace MakroTransfer
