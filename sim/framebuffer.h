#pragma once

#include <QImage>
#include <QSize>
#include <QByteArray>

namespace zebu {

enum class PixelOp { Set, Clear, Invert };

// The terminal's 1-bit display. Coordinates count from the top left; anything outside is
// clipped. Shapes are collected into a mask first so that inverting draws each pixel once.
class FrameBuffer {
public:
    static constexpr int maxWidth = 640;
    static constexpr int maxHeight = 480;

    explicit FrameBuffer(QSize size = {240, 64});

    void resize(QSize size);
    [[nodiscard]] QSize size() const { return m_size; }
    [[nodiscard]] int width() const { return m_size.width(); }
    [[nodiscard]] int height() const { return m_size.height(); }

    void clear();
    [[nodiscard]] bool pixel(int x, int y) const;
    void apply(int x, int y, PixelOp op);

    void line(int x0, int y0, int x1, int y1, PixelOp op);
    void rect(int x0, int y0, int x1, int y1, bool filled, PixelOp op);
    void ellipse(int cx, int cy, int rx, int ry, bool filled, PixelOp op);
    void scrollUp(int lines);

    [[nodiscard]] QImage toImage() const;    // black on white, 1 pixel per pixel
    [[nodiscard]] QByteArray toText() const; // '#' black, '.' white, one line per row
    [[nodiscard]] int blackCount() const;
    [[nodiscard]] quint64 generation() const { return m_generation; }

private:
    void plotMask(int x, int y);
    void spanMask(int x0, int x1, int y);
    void flushMask(PixelOp op);

    QSize m_size;
    QByteArray m_pixels; // one byte per pixel, 1 black
    QByteArray m_mask;
    int m_maskTop = 0, m_maskBottom = -1, m_maskLeft = 0, m_maskRight = -1;
    quint64 m_generation = 0;
};

} // namespace zebu
