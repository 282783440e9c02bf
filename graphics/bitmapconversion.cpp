/*
 * Renders the current object of a drawing and packs it into one bit per pixel, written as
 * hexadecimal text behind a size header. CreateBitmap picks the header form, checks the size,
 * renders an area whose width is a whole number of bytes and passes it to PackBitmap with the
 * configured black threshold. A VarnuError on the way becomes a failure message with empty text
 * and does not reach the caller.
 */
#include "bitmapconversion.h"

#include "drawing.h"
#include "terminalaccess.h"
#include "link/variablen.h"
#include "platform/numeric.h"
#include "platform/varnuerror.h"

namespace graphics {

int BitmapBytesPerRow(int width)
{
    // Width 8 stays at 1 byte because 8 <= 7 is false; width 9 gives 2. Zero and negative widths
    // also give 1.
    int nb = 1;
    while (8LL * nb <= width - 1LL)
        ++nb;
    return nb;
}

namespace {
inline long long colourValue(QRgb p) { return qRed(p) + 256LL * qGreen(p) + 65536LL * qBlue(p); }
} // namespace

long long PixelColourValue(const QImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return -1;
    return colourValue(image.pixel(x, y));
}

QByteArray PackBitmap(const QImage& source, int width, int height, long long threshold)
{
    static const char hex[] = "0123456789ABCDEF";
    const int nb = BitmapBytesPerRow(width);
    // The loop below reads scan lines directly as QRgb, which needs 32 bits per pixel, so other
    // formats are converted first.
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
        ? source
        : source.convertToFormat(QImage::Format_RGB32);
    // Pixels outside count as -1, so they are black for any threshold from 0 up.
    const bool outsideBlack = -1 < threshold;
    QByteArray out;
    if (height <= 0)
        return out;
    out.resize(qsizetype(2) * nb * height);
    char* w = out.data();
    const int iw = image.width();
    for (int r = 0; r < height; ++r) {
        const QRgb* line = r < image.height() ? reinterpret_cast<const QRgb*>(image.constScanLine(r)) : nullptr;
        for (int b = 0; b < nb; ++b) {
            unsigned v = 0;
            for (int i = 0; i < 8; ++i) {
                const int x = 8 * b + i;
                const bool black = (line && x < iw) ? colourValue(line[x]) < threshold : outsideBlack;
                // Pixel 0 sets the top bit: black at positions 0 and 2 only gives 0x80 | 0x20,
                // written as "A0".
                if (black)
                    v |= 0x80u >> i;
            }
            *w++ = hex[v >> 4];
            *w++ = hex[v & 15];
        }
    }
    return out;
}

BitmapResult CreateBitmap(Drawing& drawing, int width, int height, int iCreatemode)
{
    BitmapResult result;
    try {
        const int nb = BitmapBytesPerRow(width);
        QByteArray header;
        if (iCreatemode == 1) {
            // The version is kept globally, so the terminal is asked only while it is still 0.
            if (Variablen::dFirmwareVersion == 0) {
                QByteArray query = "?V";
                Variablen::dFirmwareVersion = Val(graphicsTerminal().Getpara(query));
            }
            const double v = Variablen::dFirmwareVersion;
            // A 20 x 10 bitmap gets "-20,10," in pixels or "3,10," in bytes.
            if (graphicsTerminal().BitmapWidthInPixels(v))
                header = "-" + QByteArray::number(width) + "," + QByteArray::number(height) + ",";
            else
                header = QByteArray::number(nb) + "," + QByteArray::number(height) + ",";
        } else if (iCreatemode == 2) {
            header = QByteArray::number(nb) + "," + QByteArray::number(height) + ",";
        } else {
            result.failure = QStringLiteral("Fehler bei CreateBitmap / iCreatemode nicht def.");
            return result;
        }
        // Must precede rendering, which would allocate the image. The width counts rounded up to
        // whole bytes.
        if (width < 0 || height < 0 || (long long)nb * 8 * height > MaxBitmapPixels)
            throw VarnuError(ErrNo::BitmapTooLarge,
                             QStringLiteral("Bitmap zu groß (%1 x %2 Pixel) ").arg(width).arg(height));
        // Render exactly the packed area: pixels beyond the width read the white surface.
        const QImage image = drawing.renderCurrent(nb * 8, std::max(1, height));
        // With height 0 one row is rendered but none is packed, leaving header and ";".
        result.text = header + PackBitmap(image, width, height, Variablen::lBMPSchwarzschwelle) + ";";
    } catch (const VarnuError& e) {
        result.text.clear();
        result.failure = e.description + QStringLiteral("CreateBitmap");
    }
    return result;
}

} // namespace graphics
