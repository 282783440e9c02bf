#pragma once
// The terminal's fonts as the drawing editor previews them: glyph files of 256 equal cells in
// one horizontal strip (cell c = character code c in Windows-1252, black ink on white), and a
// text laid out from them at zoom 1.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace graphics {

constexpr int TerminalFontCount = 10;
constexpr int GlyphCellCount = 256;
constexpr int MaxGlyphCellSize = 64; // larger cells are no terminal font but a damaged file

struct TerminalGlyphs {
    QImage strip; // Format_RGB32, GlyphCellCount * cellWidth wide
    int cellWidth = 0;
    int cellHeight = 0;
};

struct TerminalFontLoad {
    std::optional<TerminalGlyphs> glyphs;
    QString error; // German, naming the file; empty when loaded
};

// "Font3.BMP".
[[nodiscard]] QString TerminalFontFileName(int font);
// The glyph file of a font: <program dir>/fonts, else (installed) <program dir>/../share/varnu/fonts,
// the first that holds it; the first when neither does. VARNU_FONTS_DIR replaces both.
[[nodiscard]] QString TerminalFontPath(int font);
[[nodiscard]] TerminalFontLoad LoadTerminalFont(const QString& path);
// The same on the file's bytes; fileName only names it in the message.
[[nodiscard]] TerminalFontLoad ReadTerminalFont(const QByteArray& data, const QString& fileName);

// Fonts 4 and 9 (the digit fonts) are sent without zoom.
[[nodiscard]] constexpr bool TerminalFontHasZoom(int font) { return font != 4 && font != 9; }
// A spin button of a zoom caption: index 2 horizontal (1..4), 3 vertical (1..8).
[[nodiscard]] constexpr int TerminalZoomLimit(int index) { return index == 2 ? 4 : 8; }
[[nodiscard]] int TerminalZoomStepped(int index, int caption, int delta);

struct TerminalTextEncoding {
    std::optional<QByteArray> ansi;
    QString error; // German, naming the first character the terminal's fonts lack
};
// The text as character codes of the glyph cells; fails on a character outside Windows-1252.
[[nodiscard]] TerminalTextEncoding EncodeTerminalText(const QString& text);

// The cells of the text side by side at zoom 1; underline blackens the bottom pixel row.
// A null image for an empty text.
[[nodiscard]] QImage RenderTerminalText(const TerminalGlyphs& glyphs, const QByteArray& ansiText, bool underline);

} // namespace graphics
