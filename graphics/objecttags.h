#pragma once
// The descriptions the program keeps in an object's ObjTag: a touch key on a rectangle and a
// terminal-font text on a picture. Every reader and writer of these tags goes through here.
#include <QString>

#include <optional>

namespace graphics {

// The value of one tag character: a digit gives its value, any other character 0.
[[nodiscard]] int ValueN(QChar c);

// "0/" + frame flag ("1" framed, "0" not) + "/" + key: one character, or "#" followed by the
// decimal character code. The default is the key CreateTouchbutton adds.
struct TouchKeyTag {
    int frame = 1; // the flag's value; the terminal's frame code is this plus 1
    QString key = QStringLiteral("?");

    // A tag beginning with "0" is a touch key; a rectangle with any other tag is none.
    [[nodiscard]] static bool marks(const QString& tag);
    // Nothing when the tag is no touch key or ends before its key. The separators are read
    // over, as the conversion always did.
    [[nodiscard]] static std::optional<TouchKeyTag> parse(const QString& tag);
    [[nodiscard]] QString text() const;
    // The code the terminal sends for the key: its first character in the ANSI code page, or
    // the number after "#" (none gives 0); nothing for a number outside 0..255.
    [[nodiscard]] std::optional<int> keyCode() const;

    friend bool operator==(const TouchKeyTag&, const TouchKeyTag&) = default;
};

// "1/" + terminal font + horizontal zoom + vertical zoom (one digit each) + bold, inverted and
// underlined ("1" or "0" each) + the text.
struct TerminalTextTag {
    int font = 0;  // terminal font 0..9
    int zoomX = 1; // 1..4
    int zoomY = 1; // 1..8
    bool bold = false;
    bool inverted = false;
    bool underlined = false;
    QString content;

    // A tag beginning with "1" is a terminal-font text.
    [[nodiscard]] static bool marks(const QString& tag);
    // Nothing when the tag is no terminal text or ends before its text begins. A digit position
    // holding another character reads as 0, as the conversion always did.
    [[nodiscard]] static std::optional<TerminalTextTag> parse(const QString& tag);
    // Digits beyond 0..9 are held at the nearest end, so the text always starts at position 9.
    [[nodiscard]] QString text() const;
    // The attribute sum of the terminal's text command: bold 2, inverted 4, underlined 1.
    [[nodiscard]] int attributes() const;

    friend bool operator==(const TerminalTextTag&, const TerminalTextTag&) = default;
};

} // namespace graphics
