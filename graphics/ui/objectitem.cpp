#include "objectitem.h"

#include "graphics/objectpainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {
QRectF boundsOf(const DrawObject& o)
{
    // Pixel squares of the box plus the pen, and a text may run past its measured box.
    const double pen = std::max(1.0, std::round(o.penWidth));
    const double extra = o.kind == ObjKindCode::Text ? o.fontSize * 10 : 0;
    return QRectF(o.x1, o.y1, o.x2 - o.x1 + 1, o.y2 - o.y1 + 1)
        .adjusted(-pen - 1, -pen - 1 - extra, pen + 1 + extra, pen + 1);
}
} // namespace

ObjectItem::ObjectItem(const DrawObject& object) : m_object(object), m_bounds(boundsOf(object)) {}

void ObjectItem::setObject(const DrawObject& object)
{
    prepareGeometryChange();
    m_object = object;
    m_bounds = boundsOf(object);
    update();
}

QRectF ObjectItem::boundingRect() const { return m_bounds; }

void ObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    paintObject(*painter, m_object);
}

} // namespace graphics
