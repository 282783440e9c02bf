#pragma once
// Shows one top-level object of the drawing in the scene; a copy of the object, replaced when
// the document reports a change. Carries no behaviour of its own.
#include "graphics/drawobject.h"

#include <QGraphicsItem>

namespace graphics {

class ObjectItem final : public QGraphicsItem {
public:
    enum { Type = UserType + 1 };
    explicit ObjectItem(const DrawObject& object);
    void setObject(const DrawObject& object);
    [[nodiscard]] const DrawObject& object() const { return m_object; }
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    DrawObject m_object;
    QRectF m_bounds;
};

} // namespace graphics
