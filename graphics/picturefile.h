#pragma once
// Pictures loaded into a drawing: bitmaps and icons through Qt's readers (their size is checked
// before any pixel is decoded), metafiles through our own reader.
#include <QImage>
#include <QString>

namespace graphics {

struct PictureLoad {
    QImage image;
    QString error; // German, for the user, when image is null
};

constexpr int PictureMaxSide = 4096;
constexpr qint64 PictureMaxFileBytes = 64LL * 1024 * 1024;

[[nodiscard]] PictureLoad loadPicture(const QString& path);

} // namespace graphics
