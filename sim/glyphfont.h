#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QVector>

#include <array>

namespace zebu {

// One of the terminal's ten fonts: 256 glyph cells of equal size, cell c is character code c.
// Loaded from the glyph files Font0.BMP .. Font9.BMP when they can be found; otherwise built
// from a small built-in 5 x 7 design scaled into the cell size of the font.
class GlyphFont {
public:
    static constexpr int fontCount = 10;

    [[nodiscard]] QSize cellSize() const { return m_cell; }
    [[nodiscard]] bool ink(quint8 code, int x, int y) const;
    [[nodiscard]] bool fromFile() const { return m_fromFile; }

    // Nominal cell size of font n (0..9), as the terminal's font list names it.
    [[nodiscard]] static QSize nominalSize(int n);
    // The font n: the glyph file when found in one of the search folders, else the fallback.
    [[nodiscard]] static const GlyphFont& font(int n);
    // Folders searched for glyph files, in order.
    [[nodiscard]] static QStringList searchFolders();
    // Cut a glyph picture into 256 cells; false when it cannot be one.
    bool loadFile(const QString& path);
    static GlyphFont builtIn(int n);

private:
    QSize m_cell{8, 8};
    QVector<quint8> m_bits; // 256 cells, row-major inside a cell, one byte per pixel
    bool m_fromFile = false;
};

} // namespace zebu
