#pragma once
// Paints drawing objects in canvas coordinates (display pixels, y upwards); the caller's
// transform maps them onto the screen or an off-screen image. Pixel (x, y) covers the unit
// square from (x, y) to (x + 1, y + 1), so outlines run through pixel centres.
#include "drawobject.h"

#include <QColor>
#include <QFont>

class QPainter;

namespace graphics {

[[nodiscard]] QColor toQColor(qint32 colourValue);
[[nodiscard]] qint32 toColourValue(const QColor& colour);
[[nodiscard]] QFont textFont(const DrawObject& o);
void paintObject(QPainter& p, const DrawObject& o);

} // namespace graphics
