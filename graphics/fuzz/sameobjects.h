#pragma once
// Whether two object lists agree in every field a drawing file keeps (selection and ids are not
// kept; doubles bit for bit; pictures in format and pixels).
#include "graphics/drawobject.h"

#include <bit>

inline bool sameObjects(const QList<graphics::DrawObject>& a, const QList<graphics::DrawObject>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const graphics::DrawObject &x = a[i], &y = b[i];
        if (x.kind != y.kind || x.box() != y.box() || x.points != y.points || x.fillStyle != y.fillStyle
            || x.fillColor != y.fillColor || x.penColor != y.penColor
            || std::bit_cast<quint64>(x.penWidth) != std::bit_cast<quint64>(y.penWidth) || x.drawMode != y.drawMode
            || x.tag != y.tag || x.fontName != y.fontName
            || std::bit_cast<quint64>(x.fontSize) != std::bit_cast<quint64>(y.fontSize) || x.fontBold != y.fontBold
            || x.fontItalic != y.fontItalic || x.fontUnderline != y.fontUnderline || x.text != y.text
            || x.picture.format() != y.picture.format() || x.picture != y.picture || !sameObjects(x.members, y.members))
            return false;
    }
    return true;
}
