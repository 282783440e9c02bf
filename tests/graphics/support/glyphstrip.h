#pragma once
// Small glyph files in the layout of the terminal's fonts, so that tests do not depend on the
// real ones: 256 cells side by side, the bits of the character code as black pixels.
#include <QDir>
#include <QImage>
#include <QString>

inline QImage glyphStrip(int cellWidth, int cellHeight)
{
    QImage strip(256 * cellWidth, cellHeight, QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (int c = 0; c < 256; ++c)
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x)
                if (c & (1 << ((y * cellWidth + x) % 8)))
                    strip.setPixel(c * cellWidth + x, y, qRgb(0, 0, 0));
    return strip;
}

// Font<font>.BMP in dir; false when it could not be written.
inline bool writeGlyphFile(const QString& dir, int font, int cellWidth, int cellHeight)
{
    return glyphStrip(cellWidth, cellHeight).save(QDir(dir).filePath(QStringLiteral("Font%1.BMP").arg(font)), "BMP");
}
