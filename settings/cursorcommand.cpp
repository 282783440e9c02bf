/*
 * Builds the terminal's cursor command from the page's values and reads the cursor replies back.
 * The mode decides which parts apply: the three Uses functions sort the modes, and CreateCursor
 * picks the second parameter and the position command by them. The reply readers return nothing
 * where a reply does not fit, so the caller can keep what it has.
 */
#include "cursorcommand.h"

#include "link/variablen.h"
#include "numbertext.h"
#include "platform/ansi.h"
#include "platform/numeric.h"

namespace TextSettings {

QByteArray SignedNumber(int m)
{
    const QByteArray digits = QByteArray::number(m);
    return m >= 0 ? " " + digits : digits;
}

bool UsesTextPosition(int mode) { return mode == 1 || mode == 2; }
bool UsesShape(int mode) { return mode == 1 || mode == 2 || mode == 5 || mode == 6; }
bool UsesSize(int mode) { return mode == 3 || mode == 4; }

// Mode 1 with underline at 5, 7 gives ESC "!c 1,0;" ESC "!C 1;" ESC "TP5,7;". Mode 0 gives ESC "!c
// 0,0;" ESC "!C 0;" and no position.
QByteArray CreateCursor(const CursorValues& v)
{
    const QByteArray& esc = Variablen::sESC;
    const QByteArray m = SignedNumber(v.mode);
    QByteArray cmd = esc + "!c" + m;
    if (UsesSize(v.mode))
        cmd += "," + toAnsi(v.size);
    else if (v.mode == 0)
        cmd += ",0";
    else if (UsesShape(v.mode))
        cmd += v.underline ? ",0" : ",1";
    cmd += ";";
    cmd += esc + "!C" + m + ";";
    if (v.mode != 0) {
        cmd += esc + (UsesTextPosition(v.mode) ? "TP" : "GP");
        cmd += toAnsi(v.x) + "," + toAnsi(v.y) + ";";
    }
    return cmd;
}

std::optional<int> CursorModeFromReply(const QByteArray& reply)
{
    const std::optional<int> m = SettingsText::WholeNumber(Val(reply));
    if (!m || *m < 0 || *m >= CursorModeCount)
        return std::nullopt;
    return m;
}

std::optional<int> CursorShapeFromReply(int mode, const QByteArray& reply)
{
    int shape = -1;
    if (mode == 1 || mode == 2) {
        // The -1 for an unreadable number fails the check for 0 or 1 below and so becomes
        // "nothing", not the -1 that marks a mode without a shape.
        shape = SettingsText::WholeNumber(Val(reply)).value_or(-1);
    } else if (mode == 5 || mode == 6) {
        const int comma = reply.indexOf(',', 1);
        // The bounds check must come before at(), which needs a valid index. In "5,10,1" the comma
        // is at 1, so the character at 5 is read and the shape is 1.
        if (comma < 0 || comma + 4 >= reply.size())
            return std::nullopt;
        const char c = reply.at(comma + 4);
        if (c < '0' || c > '9')
            return std::nullopt;
        shape = c - '0';
    } else {
        return -1;
    }
    if (shape != 0 && shape != 1)
        return std::nullopt;
    return shape;
}

QString CursorSizeFromReply(const QByteArray& reply)
{
    // Without a "," the classic text functions take the whole reply.
    const int comma = reply.indexOf(',');
    // With no comma the index is -1 and mid(0) is the whole reply.
    return SettingsText::NumberText(Val(reply.mid(comma + 1)));
}

std::optional<CursorPosition> CursorPositionFromReply(const QByteArray& reply)
{
    const int comma = reply.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    bool ok = false;
    const double x = QString::fromLatin1(reply.left(comma)).trimmed().toDouble(&ok);
    const std::optional<int> whole = SettingsText::WholeNumber(x);
    if (!ok || !whole)
        return std::nullopt;
    return CursorPosition{QString::number(*whole), SettingsText::NumberText(Val(reply.mid(comma + 1)))};
}

} // namespace TextSettings
