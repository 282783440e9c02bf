// Feeds arbitrary bytes to the glyph file reader; what it accepts must be a strip of 256 cells
// of a sane size, and a text laid out from it as wide as its characters.
#include "graphics/terminalfont.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 3;
    static char arg0[] = "font_fuzz", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    static QGuiApplication app(argc, argv);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const graphics::TerminalFontLoad load = graphics::ReadTerminalFont(bytes, QStringLiteral("Font0.BMP"));
    if (!load.glyphs) {
        if (load.error.isEmpty())
            std::abort();
        return 0;
    }
    const graphics::TerminalGlyphs& g = *load.glyphs;
    if (g.cellWidth < 1 || g.cellWidth > graphics::MaxGlyphCellSize || g.cellHeight < 1
        || g.cellHeight > graphics::MaxGlyphCellSize || g.strip.width() != graphics::GlyphCellCount * g.cellWidth
        || g.strip.height() != g.cellHeight)
        std::abort();
    // Every cell, the first and the last included.
    QByteArray text = bytes.left(16);
    text.append(char(0)).append(char(255));
    const QImage out = graphics::RenderTerminalText(g, text, size % 2 != 0);
    if (out.width() != int(text.size()) * g.cellWidth || out.height() != g.cellHeight)
        std::abort();
    return 0;
}
