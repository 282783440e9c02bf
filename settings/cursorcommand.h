#pragma once
// The cursor command of the page "Text" and the parsing of the terminal's cursor replies.
// Pure functions of the control values, so they can be tested without the page.
#include <QByteArray>
#include <QString>
#include <optional>

namespace TextSettings {

constexpr int CursorModeCount = 7; // cboCursor: 0 "aus" .. 6

// What CreateCursor reads from the controls.
struct CursorValues {
    int mode = -1;         // list index of cboCursor, -1 without a selection
    bool underline = true; // chkCursor(0) "Unterstrich" selected; otherwise "Block"
    QString size;          // txtCursorSize
    QString x;             // txtCursorX
    QString y;             // txtCursorY
};

// m in the classic sign-position form: " 3" for non-negative numbers, "-1" for negative ones.
[[nodiscard]] QByteArray SignedNumber(int m);

// ESC "!c" m shape ";" ESC "!C" m ";" and, for a mode other than 0, the position command.
[[nodiscard]] QByteArray CreateCursor(const CursorValues& v);

[[nodiscard]] bool UsesTextPosition(int mode); // modes 1 and 2: "Spalte"/"Zeile", TP/TH
[[nodiscard]] bool UsesShape(int mode);        // modes 1, 2, 5, 6: "Unterstrich"/"Block"
[[nodiscard]] bool UsesSize(int mode);         // modes 3, 4: crosshair size

// Reply to "?C": the whole-number value, or nothing when it is no mode 0..6.
[[nodiscard]] std::optional<int> CursorModeFromReply(const QByteArray& reply);

// Shape from the "?c" reply: 0 "Unterstrich", 1 "Block" for modes 1, 2 (leading number) and
// 5, 6 (the character four places behind the first "," from the second character on);
// -1 for modes without a shape; nothing when the reply cannot be read that way.
[[nodiscard]] std::optional<int> CursorShapeFromReply(int mode, const QByteArray& reply);

// txtCursorSize from the "?c" reply: the value of the text after the first ",".
[[nodiscard]] QString CursorSizeFromReply(const QByteArray& reply);

struct CursorPosition {
    QString x; // whole number before the first ","
    QString y; // value of the text after it
};
// "T?P"/"G?P" reply "x,y"; nothing without a "," or when the part before it is no number.
[[nodiscard]] std::optional<CursorPosition> CursorPositionFromReply(const QByteArray& reply);

} // namespace TextSettings
