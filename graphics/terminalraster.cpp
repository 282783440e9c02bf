#include "terminalraster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace graphics {

void rasterLine(QPoint p0, QPoint p1, const std::function<void(int, int)>& plot)
{
    const int dx = std::abs(p1.x() - p0.x()), sx = p0.x() < p1.x() ? 1 : -1;
    const int dy = -std::abs(p1.y() - p0.y()), sy = p0.y() < p1.y() ? 1 : -1;
    int err = dx + dy;
    int x = p0.x(), y = p0.y();
    while (true) {
        plot(x, y);
        if (x == p1.x() && y == p1.y())
            return;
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
}

void rasterEllipse(QPoint c, int rx, int ry, bool filled, const std::function<void(int, int, int)>& span)
{
    // Per row the half width of (x/rx)^2 + (y/ry)^2 <= 1, rounded to the nearest pixel.
    const double a2 = double(rx) * rx, b2 = double(ry) * ry;
    const auto halfWidth = [&](int dy) {
        const double t = 1.0 - (double(dy) * dy) / b2;
        return t <= 0 ? 0 : int(std::floor(std::sqrt(a2 * t) + 0.5));
    };
    int previous = -1; // the row beyond the end is outside
    for (int dy = -ry; dy <= ry; ++dy) {
        const int hw = halfWidth(dy);
        const int next = dy < ry ? halfWidth(dy + 1) : -1;
        const int y = c.y() + dy;
        if (filled) {
            span(y, c.x() - hw, c.x() + hw);
        } else {
            // From the neighbouring rows' reach outwards, so that the rim has no gaps.
            const int from = std::min(std::min(previous, next) + 1, hw);
            span(y, c.x() - hw, c.x() - from);
            span(y, c.x() + from, c.x() + hw);
        }
        previous = hw;
    }
}

TerminalEllipse terminalEllipse(int x1, int y1, int x2, int y2)
{
    const int rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
    return {QPoint(x1 + rx, y2 - ry), rx, ry};
}

} // namespace graphics
