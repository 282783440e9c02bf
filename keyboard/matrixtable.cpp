/*
 * Translates between the grid's field texts, the table command and the masks of the scanning
 * lines. CreateTastTab passes each field through checkKeyField before keyCodeText writes its code;
 * ReadTastTab goes the other way through hexValue and fieldTextForCode. Both walk the rows from
 * firstRow to lastRow, gaps included, with eight columns each, so the same rows must be given to
 * both for the codes to land in the same fields. No state is kept between calls.
 */
#include "matrixtable.h"

#include "platform/ansi.h"

#include <QList>

namespace keyboard {
namespace {

QByteArray hex(int value) { return QByteArray::number(value, 16).toUpper(); }

bool allDigits(const QString& s, int base)
{
    if (s.isEmpty())
        return false;
    for (const QChar ch : s) {
        if (base == 10 ? !(ch >= u'0' && ch <= u'9') : !ch.isDigit() && !(ch >= u'A' && ch <= u'F'))
            return false;
        // isDigit also accepts decimal digits of other scripts; this limits base 16 to ASCII.
        if (ch.unicode() > 127)
            return false;
    }
    return true;
}

// One value of a table command: one or two hexadecimal digits.
std::optional<int> hexValue(const QByteArray& token)
{
    // Leading zeros are allowed: a field "&0FF" is stored as "0FF".
    if (token.isEmpty() || token.size() > 8)
        return std::nullopt;
    bool ok = false;
    const int v = token.toInt(&ok, 16);
    // toInt accepts a sign, and "-1" would pass the upper limit, so signed tokens are refused
    // separately.
    if (!ok || v > 0xFF || token.startsWith('+') || token.startsWith('-'))
        return std::nullopt;
    return v;
}

} // namespace

QString notationMessage()
{
    return QStringLiteral(
        "nur einzelnes Zeichen oder '&' gefolgt von Hexwert sowei '#' gefolgt von Dezimalwert zulässig");
}

std::optional<QString> checkKeyField(const QString& text)
{
    // Empty means no code, and a lone "&" or "#" counts as that character, not as an unfinished
    // number.
    if (text.size() <= 1)
        return text;
    // A prefix and three digits are the longest form, such as "#255" or "&0FF".
    if (text.size() > 4)
        return std::nullopt;
    const QString rest = text.mid(1);
    if (text.at(0) == u'#') {
        if (!allDigits(rest, 10) || rest.toInt() > 255)
            return std::nullopt;
        return text;
    }
    if (text.at(0) == u'&') {
        const QString upper = rest.toUpper();
        if (!allDigits(upper, 16) || upper.toInt(nullptr, 16) > 255)
            return std::nullopt;
        return QStringLiteral("&") + (upper.size() == 1 ? QStringLiteral("0") + upper : upper);
    }
    return std::nullopt;
}

QByteArray keyCodeText(const QString& fieldText)
{
    if (fieldText.isEmpty())
        return "FF";
    if (fieldText.size() == 1) {
        const QByteArray ansi = toAnsi(fieldText);
        return hex(ansi.isEmpty() ? 0x3F : quint8(ansi.at(0)));
    }
    if (fieldText.at(0) == u'#')
        return hex(fieldText.mid(1).toInt());
    return fieldText.mid(1).toLatin1();
}

int ausgangMaske(const Lines& rows)
{
    int mask = 0;
    for (int r = 0; r < kMatrixSize; ++r)
        if (rows[r])
            mask |= 1 << (7 - r);
    return mask;
}

int eingangMaske(const Lines& columns)
{
    int mask = 0;
    for (int c = 0; c < kMatrixSize; ++c)
        if (columns[c])
            mask |= 1 << c;
    return mask;
}

// The remaining-mask walk of the classic code: k from 7 down, box 7 - k set when the rest
// reaches 2^k. A mask above 255 therefore sets every box.
Lines rowsFromMaske(int ausgang)
{
    Lines rows{};
    int rest = ausgang;
    for (int k = 7; k >= 0; --k) {
        // With 192 the rest falls to 64 at k = 7 and to 0 at k = 6, so rows 0 and 1 are set.
        const bool set = rest >= (1 << k);
        rows[7 - k] = set;
        if (set)
            rest -= 1 << k;
    }
    return rows;
}

Lines columnsFromMaske(int eingang)
{
    Lines columns{};
    for (int k = 0; k < kMatrixSize; ++k)
        columns[k] = (eingang >> k) & 1;
    return columns;
}

int firstRow(const Lines& rows)
{
    for (int r = 0; r < kMatrixSize - 1; ++r)
        if (rows[r])
            return r;
    return kMatrixSize - 1;
}

int lastRow(const Lines& rows)
{
    for (int r = kMatrixSize - 1; r > 0; --r)
        if (rows[r])
            return r;
    return 0;
}

TastTab CreateTastTab(int n, const Lines& rows, const MatrixFields& fields)
{
    // With no row chosen f is 7 and l is 0, so the loop adds no codes and the command is just the
    // head and start value B8.
    const int f = firstRow(rows);
    const int l = lastRow(rows);
    QByteArray cmd = "<ESC>EWK" + QByteArray::number(n) + ',' + hex(128 + 8 * f);
    for (int r = f; r <= l; ++r) {
        for (int c = 0; c < kMatrixSize; ++c) {
            const QString& text = fields[fieldIndex(r, c)];
            const std::optional<QString> checked = checkKeyField(text);
            // The text must already be in its accepted form: "&d" is refused here, because
            // checkKeyField would turn it into "&0D".
            if (!checked || *checked != text)
                return {{}, fieldIndex(r, c)};
            cmd += ',' + keyCodeText(text);
        }
    }
    return {cmd + ';', -1};
}

QString fieldTextForCode(int code)
{
    if (code < 32 || (code > 128 && code != 255))
        return QStringLiteral("#") + QString::number(code);
    if (code == 255)
        return {};
    return fromAnsi(QByteArray(1, char(code)));
}

TastTabAnzeige ReadTastTab(const QByteArray& text, const Lines& rows)
{
    TastTabAnzeige out;
    // The command head "<ESC>EWKn" and the start value come before the second comma.
    const int first = text.indexOf(',');
    const int second = first < 0 ? -1 : text.indexOf(',', first + 1);
    QByteArray body = second < 0 ? QByteArray() : text.mid(second + 1);
    if (const int end = body.indexOf(';'); end >= 0)
        body.truncate(end);
    const QList<QByteArray> values = body.isEmpty() ? QList<QByteArray>() : body.split(',');
    const int f = firstRow(rows);
    const int l = lastRow(rows);
    // Rows 2 to 4 want 24 values; with none chosen the difference is negative and the limit makes
    // it 0.
    const int wanted = std::max(0, l - f + 1) * kMatrixSize;
    int i = 0;
    // The inner break leaves just one row, so the error test here ends the whole reading. i runs
    // on across rows; values beyond the last row are ignored.
    for (int r = f; r <= l && out.error.isEmpty(); ++r) {
        for (int c = 0; c < kMatrixSize; ++c, ++i) {
            if (i >= values.size()) {
                out.error = QStringLiteral("Tabelle unvollständig: %1 von %2 Werten").arg(values.size()).arg(wanted);
                break;
            }
            const std::optional<int> v = hexValue(values[i].trimmed());
            if (!v) {
                out.error = QStringLiteral("kein Hexadezimalwert: '%1'").arg(fromAnsi(values[i].left(16)));
                break;
            }
            out.fields[fieldIndex(r, c)] = fieldTextForCode(*v);
        }
    }
    return out;
}

QByteArray CreateMatrixMode(const Lines& rows, const Lines& columns)
{
    const auto count = [](const Lines& lines) {
        for (int i = kMatrixSize - 1; i >= 0; --i)
            if (lines[i])
                return i + 1;
        return 1;
    };
    // The masks are inverted because the command names the unused lines: columns 0 and 1 make 3,
    // sent as 252.
    return "<ESC>MS" + QByteArray::number(count(columns)) + ',' + QByteArray::number(count(rows)) + ";<ESC>MC2,10,35,"
        + QByteArray::number(255 - eingangMaske(columns)) + ',' + QByteArray::number(255 - ausgangMaske(rows))
        + ",5;<ESC>ME";
}

LiveKey liveKey(const QByteArray& chunk, const MatrixFields& fields, int iTastFeld)
{
    LiveKey out;
    out.field = iTastFeld;
    if (chunk.isEmpty())
        return out;
    const int c = quint8(chunk.at(0));
    if (c >= 128) {
        // An unrecoded key: 128 + 16 * row + column.
        out.field = ((c / 16) % 8) + 8 * (c % 8);
        out.fieldText = QStringLiteral("&") + QString::fromLatin1(hex(c));
        return out;
    }
    const QString received = fromAnsi(chunk);
    // The first field with the same text wins; without a match the highlight stays at iTastFeld.
    for (int k = 0; k < kMatrixFields; ++k) {
        if (fields[k] == received) {
            out.field = k;
            break;
        }
    }
    if (c > 31) {
        out.klartext = received;
    } else {
        out.klartextSet = true;
        out.klartext = QStringLiteral("&") + QString::fromLatin1(hex(c));
    }
    return out;
}

} // namespace keyboard
