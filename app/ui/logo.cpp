/*
 * Renders the SVG logo from the program's resources into a transparent pixmap of the wanted
 * height.
 */
#include "logo.h"

#include <QPainter>
#include <QSvgRenderer>

// The resources of a static library are registered by hand.
static void registerResources() { Q_INIT_RESOURCE(app); }

QPixmap logoPixmap(int height)
{
    // The static initializer registers the resources once, on the first call, before the renderer
    // opens the file.
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered);
    QSvgRenderer renderer(QStringLiteral(":/app/logo.svg"));
    // The box is four times as wide as high: at height 50 a 2:1 drawing gives 100x50, but an 8:1
    // drawing is limited by the width and gives 200x25.
    const QSize size = renderer.defaultSize().scaled(QSize(height * 4, height), Qt::KeepAspectRatio);
    QPixmap pixmap(size);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}
