/*
 * Draws on a byte-per-pixel picture with shapes that may reach past its edges. A shape marks its
 * pixels in a mask of the same size, and a final flush applies the operation to the marked pixels
 * and empties the mask again. Each shape method has to end with that flush, or its marks would
 * show up in the next shape. A change counter tells readers that the picture may have changed
 * without their comparing pixels.
 */
#include "framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zebu {

FrameBuffer::FrameBuffer(QSize size) { resize(size); }

void FrameBuffer::resize(QSize size)
{
    // At least 1 x 1, so neither array is ever empty.
    const int w = std::clamp(size.width(), 1, maxWidth);
    const int h = std::clamp(size.height(), 1, maxHeight);
    m_size = {w, h};
    m_pixels = QByteArray(w * h, '\0');
    m_mask = QByteArray(w * h, '\0');
    m_maskTop = 0;
    m_maskBottom = -1;
    ++m_generation;
}

void FrameBuffer::clear()
{
    m_pixels.fill('\0');
    ++m_generation;
}

bool FrameBuffer::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return false;
    return m_pixels[y * width() + x] != 0;
}

void FrameBuffer::apply(int x, int y, PixelOp op)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    char& p = m_pixels.data()[y * width() + x];
    switch (op) {
    case PixelOp::Set: p = 1; break;
    case PixelOp::Clear: p = 0; break;
    case PixelOp::Invert: p ^= 1; break;
    }
    ++m_generation;
}

void FrameBuffer::plotMask(int x, int y)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    m_mask.data()[y * width() + x] = 1;
    // Bottom above top stands for an empty mask: the first pixel sets the bounds, later ones widen
    // them, and the flush visits just this box.
    if (m_maskBottom < m_maskTop) {
        m_maskTop = m_maskBottom = y;
        m_maskLeft = m_maskRight = x;
    } else {
        m_maskTop = std::min(m_maskTop, y);
        m_maskBottom = std::max(m_maskBottom, y);
        m_maskLeft = std::min(m_maskLeft, x);
        m_maskRight = std::max(m_maskRight, x);
    }
}

void FrameBuffer::spanMask(int x0, int x1, int y)
{
    if (y < 0 || y >= height())
        return;
    if (x0 > x1)
        std::swap(x0, x1);
    // Clipped before the loop, so a span far wider than the display costs one row at most.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width() - 1);
    for (int x = x0; x <= x1; ++x)
        plotMask(x, y);
}

void FrameBuffer::flushMask(PixelOp op)
{
    if (m_maskBottom < m_maskTop)
        return;
    for (int y = m_maskTop; y <= m_maskBottom; ++y) {
        for (int x = m_maskLeft; x <= m_maskRight; ++x) {
            char& m = m_mask.data()[y * width() + x];
            if (m) {
                // Reset during the walk, so the next shape finds an all-zero mask without a full
                // clear.
                m = 0;
                char& p = m_pixels.data()[y * width() + x];
                p = (op == PixelOp::Set) ? 1 : (op == PixelOp::Clear) ? 0 : char(p ^ 1);
            }
        }
    }
    m_maskTop = 0;
    m_maskBottom = -1;
    ++m_generation;
}

void FrameBuffer::line(int x0, int y0, int x1, int y1, PixelOp op)
{
    // Callers keep coordinates within 16 bits, so even a line far off the display is a short walk.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's error term, kept in integers. From (0,0) to (2,1) it starts at 2 - 1 = 1, steps
    // both ways to (1,1), then in x alone to (2,1).
    int err = dx + dy;
    int x = x0, y = y0;
    while (true) {
        plotMask(x, y);
        if (x == x1 && y == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    flushMask(op);
}

void FrameBuffer::rect(int x0, int y0, int x1, int y1, bool filled, PixelOp op)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    // Only the loop range is clipped; y0 and y1 keep their values, so a border outside the display
    // is not drawn along the display's edge instead.
    const int top = std::max(y0, 0), bottom = std::min(y1, height() - 1);
    for (int y = top; y <= bottom; ++y) {
        if (filled || y == y0 || y == y1) {
            spanMask(x0, x1, y);
        } else {
            if (x0 >= 0 && x0 < width())
                plotMask(x0, y);
            if (x1 >= 0 && x1 < width())
                plotMask(x1, y);
        }
    }
    flushMask(op);
}

void FrameBuffer::ellipse(int cx, int cy, int rx, int ry, bool filled, PixelOp op)
{
    rx = std::abs(rx);
    ry = std::abs(ry);
    // Bounds the row loop below, whatever radius was asked for.
    rx = std::min(rx, 4 * maxWidth);
    ry = std::min(ry, 4 * maxHeight);
    // A zero radius would divide by zero in the half width, so the ellipse collapses to a line, or
    // to a point when both are zero.
    if (rx == 0 || ry == 0) {
        line(cx - rx, cy - ry, cx + rx, cy + ry, op);
        return;
    }
    // For each row, the half width of the ellipse (x/rx)^2 + (y/ry)^2 <= 1.
    const double a2 = double(rx) * rx, b2 = double(ry) * ry;
    auto halfWidth = [&](int dy) {
        const double t = 1.0 - (double(dy) * dy) / b2;
        return t <= 0 ? 0 : int(std::floor(std::sqrt(a2 * t) + 0.5));
    };
    int prevHw = -1; // the row above the top is outside
    for (int dy = -ry; dy <= ry; ++dy) {
        const int y = cy + dy;
        const int hw = halfWidth(dy);
        const int nextHw = dy < ry ? halfWidth(dy + 1) : -1;
        if (y >= 0 && y < height()) {
            if (filled) {
                spanMask(cx - hw, cx + hw, y);
            } else {
                // Outline: from the neighbouring rows' reach outwards, so that there are no gaps.
                const int from = std::min(std::min(prevHw, nextHw) + 1, hw);
                // With both radii 2 the half widths by row are 0, 2, 2, 2, 0. The second row
                // starts at 0 + 1 and draws offsets 1 to 2 on each side, the middle row offset 2
                // alone.
                spanMask(cx - hw, cx - from, y);
                spanMask(cx + from, cx + hw, y);
            }
        }
        prevHw = hw;
    }
    flushMask(op);
}

void FrameBuffer::scrollUp(int lines)
{
    lines = std::clamp(lines, 0, height());
    const int w = width();
    // Rows lie one after another, so dropping bytes at the front moves the rest up; 8 lines of a
    // 240-pixel display are 1920 bytes. The same number is appended to keep the size.
    m_pixels.remove(0, lines * w);
    m_pixels.append(QByteArray(lines * w, '\0'));
    ++m_generation;
}

QImage FrameBuffer::toImage() const
{
    QImage img(m_size, QImage::Format_Mono);
    img.setColor(0, qRgb(255, 255, 255));
    img.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x)
            img.setPixel(x, y, m_pixels[y * width() + x] ? 1 : 0);
    }
    return img;
}

QByteArray FrameBuffer::toText() const
{
    QByteArray out;
    out.reserve((width() + 1) * height());
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x)
            out.append(m_pixels[y * width() + x] ? '#' : '.');
        out.append('\n');
    }
    return out;
}

// Works because every drawing path stores exactly 0 or 1.
int FrameBuffer::blackCount() const { return int(m_pixels.count(char(1))); }

} // namespace zebu
