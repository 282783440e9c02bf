/*
 * Paints a drawing object by its kind, recursing through the members of a group. Lines, polylines
 * and ellipses with a one-pixel pen are set pixel by pixel through the raster routines; wider
 * ones, and rectangles of every width, go to QPainter with a pen and brush built from the object.
 * Texts and pictures are painted in a locally flipped frame that restores the painter afterwards.
 * Lines and shapes leave their pen and brush set on the painter.
 */
#include "objectpainter.h"

#include "terminalraster.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace graphics {

// Red sits in the lowest byte, then green, then blue: 255 is pure red, 65280 pure green. Higher
// bits are ignored.
QColor toQColor(qint32 v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// The inverse of toQColor; alpha is lost.
qint32 toColourValue(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

QFont textFont(const DrawObject& o)
{
    QFont f;
    if (!o.fontName.isEmpty())
        f.setFamily(o.fontName);
    // A font size of 1.2 gives 12 pixels. Qt rejects pixel sizes below 1, so tiny or zero sizes
    // are held there.
    f.setPixelSize(std::max(1, int(std::lround(o.fontSize * 10))));
    f.setBold(o.fontBold);
    f.setItalic(o.fontItalic);
    f.setUnderline(o.fontUnderline);
    // The terminal shows one bit per pixel: what is drawn here is what it gets.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

namespace {
QPen penOf(const DrawObject& o)
{
    QPen pen(toQColor(o.penColor));
    // Qt treats width 0 as a cosmetic pen that ignores the transform, hence the minimum of 1; 2.4
    // becomes 2.
    pen.setWidthF(std::max(1.0, std::round(o.penWidth)));
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

QBrush brushOf(const DrawObject& o)
{
    switch (o.fillStyle) {
    case FillSolid: return QBrush(toQColor(o.fillColor));
    case FillHatched: return QBrush(toQColor(o.fillColor), Qt::BDiagPattern);
    default: return Qt::NoBrush;
    }
}

// Pixel centres, nudged so that aliased rasterising (which rounds halves up, and the canvas
// is flipped) lands on the pixel itself and not on its neighbour.
constexpr double Nudge = 1.0 / 32;
// Pixel (3, 5) gives (3.46875, 5.53125).
QPointF centre(QPoint p) { return QPointF(p.x() + 0.5 - Nudge, p.y() + 0.5 + Nudge); }

// A one-pixel pen draws lines and ellipses pixel for pixel as the terminal does.
bool thinPen(const DrawObject& o) { return std::round(o.penWidth) <= 1; }

void paintTerminalEllipse(QPainter& p, const DrawObject& o, const QRectF& box)
{
    const TerminalEllipse e = terminalEllipse(o.x1, o.y1, o.x2, o.y2);
    // With a zero radius the ellipse shrinks to a straight stroke without a fill: rx 5 and ry 0
    // run from 5 pixels left of the centre to 5 right.
    if (e.rx == 0 || e.ry == 0) {
        const QColor colour = toQColor(o.penColor);
        rasterLine(e.centre - QPoint(e.rx, -e.ry), e.centre + QPoint(e.rx, -e.ry),
                   [&](int x, int y) { p.fillRect(x, y, 1, 1, colour); });
        return;
    }
    // The fill comes first so that the outline painted below covers its edge. Spans include both
    // ends, hence the + 1 in their width.
    if (o.fillStyle == FillSolid) {
        const QColor fill = toQColor(o.fillColor);
        rasterEllipse(e.centre, e.rx, e.ry, true,
                      [&](int y, int from, int to) { p.fillRect(from, y, to - from + 1, 1, fill); });
    } else if (o.fillStyle != FillNone) {
        p.save();
        // Only the hatching is wanted here, with the brush paintObject has already set; the
        // outline follows from the raster.
        p.setPen(Qt::NoPen);
        p.drawEllipse(box);
        p.restore();
    }
    const QColor pen = toQColor(o.penColor);
    rasterEllipse(e.centre, e.rx, e.ry, false,
                  [&](int y, int from, int to) { p.fillRect(from, y, to - from + 1, 1, pen); });
}

// Pictures and texts are stored top row first; the canvas counts y upwards.
void withUprightBox(QPainter& p, const DrawObject& o, auto&& paint)
{
    p.save();
    // The origin moves to the upper edge of pixel row y2, and the flip makes local y grow
    // downwards. With y2 = 9, local y 3 lands on canvas y 7.
    p.translate(o.x1, o.y2 + 1);
    p.scale(1, -1);
    paint(QRectF(0, 0, o.width(), o.height()));
    p.restore();
}
} // namespace

void paintObject(QPainter& p, const DrawObject& o)
{
    switch (o.kind) {
    case ObjKindCode::Group:
        for (const DrawObject& m : o.members)
            paintObject(p, m);
        return;
    case ObjKindCode::Line:
    case ObjKindCode::Polyline: {
        p.setPen(penOf(o));
        p.setBrush(Qt::NoBrush);
        // A single point has no segment, so without this case it would stay invisible.
        if (o.points.size() == 1) {
            p.drawPoint(centre(o.points.first()));
            return;
        }
        if (thinPen(o)) {
            const QColor colour = toQColor(o.penColor);
            for (qsizetype i = 1; i < o.points.size(); ++i)
                rasterLine(o.points.at(i - 1), o.points.at(i), [&](int x, int y) { p.fillRect(x, y, 1, 1, colour); });
            return;
        }
        QPolygonF poly;
        poly.reserve(o.points.size());
        for (QPoint pt : o.points)
            poly << centre(pt);
        p.drawPolyline(poly);
        return;
    }
    case ObjKindCode::Rectangle:
    case ObjKindCode::Ellipse: {
        p.setPen(penOf(o));
        p.setBrush(brushOf(o));
        const QRectF r(centre(QPoint(o.x1, o.y1)), centre(QPoint(o.x2, o.y2)));
        if (o.kind == ObjKindCode::Rectangle)
            p.drawRect(r);
        else if (thinPen(o))
            paintTerminalEllipse(p, o, r);
        else
            p.drawEllipse(r);
        return;
    }
    case ObjKindCode::Text:
        withUprightBox(p, o, [&](const QRectF& r) {
            p.setFont(textFont(o));
            p.setPen(toQColor(o.penColor));
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, o.text);
        });
        return;
    case ObjKindCode::Picture:
        if (o.picture.isNull())
            return;
        withUprightBox(p, o, [&](const QRectF& r) {
            if (o.drawMode == DrawModeCode::InvertedPreview) {
                // Inverts a converted copy, so the object's picture stays as it is. On a palette
                // image invertPixels would invert the indexes and not the colours.
                QImage inv = o.picture.convertToFormat(QImage::Format_RGB32);
                inv.invertPixels();
                p.drawImage(r, inv);
            } else {
                p.drawImage(r, o.picture);
            }
        });
        return;
    default: return; // kinds from foreign files without a way to show them
    }
}

} // namespace graphics
