/*
 * Derives every object from its index alone, so the same n gives the same drawing on each call and
 * a benchmark can rely on single objects, such as the first. The kind follows a cycle of eight.
 * Lines, polylines and groups bring their own coordinates, while the other kinds get their corners
 * after the switch; updateBox then runs for each object before it is appended.
 */
#pragma once
// A drawing of n mixed objects spread over a 240 x 64 display: rectangles (filled, outline, touch
// keys), ellipses, lines, polylines, pictures and small groups, in both drawing modes.
#include "graphics/drawing.h"

#include <QImage>

inline QList<graphics::DrawObject> sampleDrawing(int n)
{
    using namespace graphics;
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int i = 0; i < 12; ++i)
        picture.setPixel(i, i, qRgb(0, 0, 0));
    QList<DrawObject> objects;
    for (int i = 0; i < n; ++i) {
        DrawObject o;
        // x stays below 220 and y below 50, so the shapes end by x = 236 and y = 59, inside the
        // display. For i = 10 they are 150 and 30.
        const int x = (i * 37) % 220, y = (i * 13) % 50;
        o.drawMode = i % 7 == 0 ? DrawModeCode::Alternate : DrawModeCode::Normal;
        switch (i % 8) {
        case 0:
            o.kind = ObjKindCode::Rectangle;
            o.fillStyle = FillSolid;
            break;
        case 1: o.kind = ObjKindCode::Rectangle; break;
        case 2:
            o.kind = ObjKindCode::Ellipse;
            o.fillStyle = i % 3 ? FillNone : FillSolid;
            break;
        case 3:
            o.kind = ObjKindCode::Line;
            o.points = {{x, y}, {x + 15, y + 10}};
            break;
        case 4:
            o.kind = ObjKindCode::Polyline;
            o.points = {{x, y}, {x + 5, y + 9}, {x + 10, y}, {x + 15, y + 9}};
            break;
        case 5:
            o.kind = ObjKindCode::Rectangle;
            o.fillStyle = FillHatched;
            o.tag = QStringLiteral("0/1/#%1").arg(48 + i % 10);
            break;
        case 6:
            // Takes one in five of these: 6, 46 and 86 are pictures, 14, 22, 30 and 38 rectangles.
            if (i % 40 == 6) {
                o.kind = ObjKindCode::Picture;
                o.picture = picture;
            } else {
                o.kind = ObjKindCode::Rectangle;
            }
            break;
        case 7: {
            o.kind = ObjKindCode::Group;
            DrawObject a, b;
            a.kind = ObjKindCode::Rectangle;
            a.x1 = x, a.y1 = y, a.x2 = x + 8, a.y2 = y + 6;
            b.kind = ObjKindCode::Line;
            b.points = {{x, y}, {x + 8, y + 6}};
            o.members = {a, b};
            break;
        }
        }
        if (o.kind != ObjKindCode::Line && o.kind != ObjKindCode::Polyline && o.kind != ObjKindCode::Group) {
            o.x1 = x, o.y1 = y;
            // Corners are inclusive: the 16 x 12 picture ends 15 and 11 further on.
            o.x2 = x + (o.kind == ObjKindCode::Picture ? 15 : 17), o.y2 = y + (o.kind == ObjKindCode::Picture ? 11 : 9);
        }
        o.updateBox();
        objects.append(o);
    }
    return objects;
}
