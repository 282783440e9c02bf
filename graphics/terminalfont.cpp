/*
 * Locates and checks glyph files and lays out texts from their cells. LoadTerminalFont limits the
 * file size and hands the bytes to ReadTerminalFont, which checks the headers before decoding and
 * the image size after it. A text must pass through EncodeTerminalText first, because
 * RenderTerminalText takes each byte as a cell index. Failures come back as an empty optional or a
 * null image.
 */
#include "terminalfont.h"

#include "platform/ansi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace graphics {

namespace {
QString damaged(const QString& fileName)
{
    return QStringLiteral("Die Schriftdatei '%1' fehlt oder ist beschädigt.").arg(fileName);
}

// Reads a little-endian number from its highest byte down. It does not check the length, so
// callers must know that the bytes are there.
quint32 le(const QByteArray& d, int at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(d.at(at + i));
    return v;
}

// What the headers promise, checked before anything is decoded: a damaged size must not make
// the decoder allocate for it, and Qt's reader pads a short pixel array instead of failing.
bool plausibleHeader(const QByteArray& d, int& width, int& height)
{
    constexpr int FileHeader = 14;
    // 26 bytes cover the file header and the shortest bitmap header, so the reads up to offset 25
    // stay inside the data.
    if (d.size() < FileHeader + 12 || d.at(0) != 'B' || d.at(1) != 'M')
        return false;
    const qint64 offBits = le(d, 10, 4);
    const quint32 dibSize = le(d, 14, 4);
    qint64 w = 0, h = 0;
    quint32 bpp = 0, compression = 0;
    if (dibSize == 12) {
        w = qint16(le(d, 18, 2));
        h = qint16(le(d, 20, 2));
        bpp = le(d, 24, 2);
    } else if (dibSize >= 40 && d.size() >= FileHeader + 40) {
        w = qint32(le(d, 18, 4));
        h = qint32(le(d, 22, 4));
        bpp = le(d, 28, 2);
        compression = le(d, 30, 4);
    } else {
        return false;
    }
    h = std::abs(h); // negative: stored top row first
    // The width must split into 256 equal cells: 2048 gives cells 8 pixels wide, 2050 is refused.
    // The widest strip allowed is 256 * 64 = 16384 pixels.
    if (w <= 0 || w % GlyphCellCount != 0 || w / GlyphCellCount > MaxGlyphCellSize || h < 1 || h > MaxGlyphCellSize)
        return false;
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    // For compressed data the length cannot be worked out from the sides, so there the test on the
    // decoded image has to do.
    if (uncompressed) {
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
            return false;
        // Bytes per row, rounded up to a multiple of four: 2048 pixels at 1 bit take 256 bytes.
        const qint64 stride = (w * bpp + 31) / 32 * 4;
        if (offBits < FileHeader + dibSize || offBits + stride * h > d.size())
            return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

QString firstCharacterAt(const QString& text, qsizetype i)
{
    // Keeps a surrogate pair together so that the message shows the whole character and not half
    // of it.
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return text.mid(i, 2);
    return QString(text.at(i));
}
} // namespace

QString TerminalFontFileName(int font) { return QStringLiteral("Font%1.BMP").arg(font); }

QString TerminalFontPath(int font)
{
    const QString name = TerminalFontFileName(font);
    const QString override = qEnvironmentVariable("VARNU_FONTS_DIR");
    // Returned without looking whether the file exists; loading reports a missing one.
    if (!override.isEmpty())
        return QDir(override).filePath(name);
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString beside = QDir::cleanPath(programDir + QStringLiteral("/fonts/") + name);
    const QString installed = QDir::cleanPath(programDir + QStringLiteral("/../share/varnu/fonts/") + name);
    if (!QFileInfo::exists(beside) && QFileInfo::exists(installed))
        return installed;
    return beside;
}

TerminalFontLoad LoadTerminalFont(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    QFile f(path);
    // A glyph file that large is no glyph file: not read into memory at all.
    constexpr qint64 MaxFileSize = 64 + qint64(GlyphCellCount) * MaxGlyphCellSize * MaxGlyphCellSize * 4 + 1024;
    // The limit is 4194304 bytes for 256 cells of 64 x 64 pixels at four bytes each, plus 1088.
    if (!f.open(QIODevice::ReadOnly) || f.size() > MaxFileSize)
        return {std::nullopt, damaged(fileName)};
    return ReadTerminalFont(f.readAll(), fileName);
}

TerminalFontLoad ReadTerminalFont(const QByteArray& data, const QString& fileName)
{
    int width = 0, height = 0;
    if (!plausibleHeader(data, width, height))
        return {std::nullopt, damaged(fileName)};
    const QImage decoded = QImage::fromData(data, "BMP");
    // The cell width is derived from the header's width, so an image of another size would cut the
    // glyphs in the wrong places.
    if (decoded.isNull() || decoded.width() != width || decoded.height() != height)
        return {std::nullopt, damaged(fileName)};
    // RenderTerminalText copies whole QRgb values and refuses any other format.
    return {TerminalGlyphs{decoded.convertToFormat(QImage::Format_RGB32), width / GlyphCellCount, height}, {}};
}

int TerminalZoomStepped(int index, int caption, int delta)
{
    // At the horizontal limit, caption 4 with delta 1 stays 4; caption 1 with delta -1 stays 1.
    return std::clamp(caption + delta, 1, TerminalZoomLimit(index));
}

TerminalTextEncoding EncodeTerminalText(const QString& text)
{
    const QByteArray ansi = toAnsi(text);
    // The round trip is the test: a character replaced during conversion does not come back as
    // itself.
    if (fromAnsi(ansi) == text)
        return {ansi, {}};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString c = firstCharacterAt(text, i);
        // Repeats the test one character at a time to find the first to name. A surrogate pair
        // lies outside the code page, so the loop returns there and does not go on to its second
        // half.
        if (fromAnsi(toAnsi(c)) != c)
            return {std::nullopt,
                    QStringLiteral("Das Zeichen '%1' gibt es in den Schriften des Terminals nicht.").arg(c)};
    }
    return {std::nullopt, {}}; // not reached: some character did not come back
}

QImage RenderTerminalText(const TerminalGlyphs& glyphs, const QByteArray& ansiText, bool underline)
{
    const int w = glyphs.cellWidth, h = glyphs.cellHeight;
    // The copying below is unchecked, and byte 255 reads up to pixel 256 * w of a row, so the
    // strip must be at least that wide and h rows high.
    if (ansiText.isEmpty() || w <= 0 || h <= 0 || glyphs.strip.format() != QImage::Format_RGB32
        || glyphs.strip.width() < w * GlyphCellCount || glyphs.strip.height() < h)
        return {};
    QImage out(int(ansiText.size()) * w, h, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const size_t rowBytes = size_t(w) * sizeof(QRgb);
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(glyphs.strip.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        // The cast matters: code 0xE9 as a signed char would be -23 and point before the row. With
        // cells 8 pixels wide, code 65 starts at pixel 520.
        for (qsizetype i = 0; i < ansiText.size(); ++i)
            std::memcpy(dst + i * w, src + static_cast<unsigned char>(ansiText.at(i)) * w, rowBytes);
    }
    // Runs after the copying, which would otherwise overwrite the line.
    if (underline)
        std::fill_n(reinterpret_cast<QRgb*>(out.scanLine(h - 1)), out.width(), qRgb(0, 0, 0));
    return out;
}

} // namespace graphics
