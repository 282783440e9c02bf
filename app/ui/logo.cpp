#include "logo.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap logoPixmap(int height)
{
    QSvgRenderer renderer(QStringLiteral(":/app/logo.svg"));
    const QSize size = renderer.defaultSize().scaled(QSize(height * 4, height), Qt::KeepAspectRatio);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}
