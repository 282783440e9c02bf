#pragma once
// One-bit bitmaps for the terminal: rows packed into bytes, leftmost pixel in the top bit,
// written as upper-case hexadecimal pairs, top row first.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace graphics {

class Drawing;

// Bytes per row: the smallest nb >= 1 with 8 * nb >= width.
[[nodiscard]] int BitmapBytesPerRow(int width);

// Colour value red + 256 * green + 65536 * blue; -1 outside the image.
[[nodiscard]] long long PixelColourValue(const QImage& image, int x, int y);

// The hexadecimal data of the top-left width x height pixels of image. A pixel is black when its
// colour value is below threshold; pixels outside the image read as -1.
[[nodiscard]] QByteArray PackBitmap(const QImage& image, int width, int height, long long threshold);

struct BitmapResult {
    QByteArray text; // header, data and ";"; empty after a failure
    QString failure; // the message to show, empty when there is none
};

// CreateBitmap of the current object of drawing. Mode 1 (drawings) reads the firmware version
// once when it is 0 and writes the width as bytes or as negative pixels; mode 2 (EEPROM) always
// as bytes.
[[nodiscard]] BitmapResult CreateBitmap(Drawing& drawing, int width, int height, int iCreatemode);

// Largest bitmap the conversion renders (more would only be a slip of the mouse).
constexpr long long MaxBitmapPixels = 4096LL * 4096LL;

} // namespace graphics
