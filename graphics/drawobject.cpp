/*
 * Keeps the geometry of an object consistent when it is moved, resized or mirrored. Each operation
 * changes the box, the points and, recursively, the members of a group, all in the same display
 * coordinates. Resizing and mirroring work relative to the current box, so updateBox must have run
 * after points or members were changed by hand.
 */
#include "drawobject.h"

#include <algorithm>
#include <cmath>

namespace graphics {

void DrawObject::updateBox()
{
    if ((kind == ObjKindCode::Line || kind == ObjKindCode::Polyline) && !points.isEmpty()) {
        x1 = x2 = points.first().x();
        y1 = y2 = points.first().y();
        for (const QPoint& p : points) {
            x1 = std::min(x1, p.x());
            x2 = std::max(x2, p.x());
            y1 = std::min(y1, p.y());
            y2 = std::max(y2, p.y());
        }
    } else if (kind == ObjKindCode::Group && !members.isEmpty()) {
        // The members come first because the group's box is built from theirs.
        for (DrawObject& m : members)
            m.updateBox();
        x1 = members.first().x1;
        x2 = members.first().x2;
        y1 = members.first().y1;
        y2 = members.first().y2;
        for (const DrawObject& m : members) {
            x1 = std::min(x1, m.x1);
            x2 = std::max(x2, m.x2);
            y1 = std::min(y1, m.y1);
            y2 = std::max(y2, m.y2);
        }
    } else {
        if (x1 > x2)
            std::swap(x1, x2);
        if (y1 > y2)
            std::swap(y1, y2);
    }
}

void DrawObject::translate(int dx, int dy)
{
    x1 += dx;
    x2 += dx;
    y1 += dy;
    y2 += dy;
    for (QPoint& p : points)
        p += QPoint(dx, dy);
    for (DrawObject& m : members)
        m.translate(dx, dy);
}

namespace {
// Maps v from [a0, a1] onto [b0, b1], rounded to whole pixels.
int mapCoord(int v, int a0, int a1, int b0, int b1)
{
    // A box without extent gives no scale and would divide by zero, so the distance to the edge is
    // kept.
    if (a1 == a0)
        return b0 + (v - a0);
    // 5 from [0, 10] onto [20, 50] gives 20 + 5 * 30 / 10 = 35.
    return b0 + static_cast<int>(std::lround(double(v - a0) * (b1 - b0) / double(a1 - a0)));
}
} // namespace

void DrawObject::place(int nx1, int ny1, int nx2, int ny2)
{
    if (nx1 > nx2)
        std::swap(nx1, nx2);
    if (ny1 > ny2)
        std::swap(ny1, ny2);
    const int ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
    for (QPoint& p : points)
        p = QPoint(mapCoord(p.x(), ox1, ox2, nx1, nx2), mapCoord(p.y(), oy1, oy2, ny1, ny2));
    for (DrawObject& m : members) {
        const int a = mapCoord(m.x1, ox1, ox2, nx1, nx2), b = mapCoord(m.y1, oy1, oy2, ny1, ny2);
        const int c = mapCoord(m.x2, ox1, ox2, nx1, nx2), d = mapCoord(m.y2, oy1, oy2, ny1, ny2);
        m.place(a, b, c, d);
    }
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    // A vertical line at x = 5 placed onto 20 to 40 ends up entirely at x = 20, so its box must
    // shrink to the points again.
    if (kind == ObjKindCode::Line || kind == ObjKindCode::Polyline)
        updateBox();
}

void DrawObject::mirror(bool horizontally)
{
    const int sx = x1 + x2, sy = y1 + y2;
    for (QPoint& p : points)
        p = horizontally ? QPoint(sx - p.x(), p.y()) : QPoint(p.x(), sy - p.y());
    // Each member is mirrored within its own box and then moved to the opposite side. In a group
    // from 10 to 30, a member from 12 to 15 moves by 40 - 12 - 15 = 13 to 25 to 28.
    for (DrawObject& m : members) {
        m.mirror(horizontally);
        if (horizontally)
            m.translate(sx - m.x1 - m.x2, 0);
        else
            m.translate(0, sy - m.y1 - m.y2);
    }
    if (kind == ObjKindCode::Picture && !picture.isNull())
        picture = picture.mirrored(horizontally, !horizontally);
}

} // namespace graphics
