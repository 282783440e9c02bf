#pragma once
// How the terminal sets the pixels of its one-pixel lines and ellipses, so that the editor shows
// a drawing exactly as the terminal will. Coordinates are display pixels; the rules are symmetric
// in y, so they hold for the canvas (y up) as for the terminal (y down).
#include <QPoint>
#include <functional>

namespace graphics {

// The pixels of the line from p0 to p1, in drawing order (Bresenham, both ends included).
void rasterLine(QPoint p0, QPoint p1, const std::function<void(int x, int y)>& plot);

// The rows of the ellipse with centre c and radii rx, ry (each >= 1): span(y, xFrom, xTo) for
// every run of set pixels. Filled: one run per row; outline: the rim only, without gaps.
void rasterEllipse(QPoint c, int rx, int ry, bool filled, const std::function<void(int y, int xFrom, int xTo)>& span);

// The terminal's ellipse for a bounding box: radii from half the box size (rounded down) and
// the centre that many pixels in from the left and top edges (y up: top is y2).
struct TerminalEllipse {
    QPoint centre;
    int rx = 0, ry = 0;
};
[[nodiscard]] TerminalEllipse terminalEllipse(int x1, int y1, int x2, int y2);

} // namespace graphics
