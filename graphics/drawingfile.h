#pragma once
// Drawing files. A drawing is saved as a Windows metafile that other programs show (placeable
// header and GDI records) and that carries our object model in comment records, so that loading
// gives back every object, attribute, tag and picture exactly. A foreign metafile is loaded as
// objects as far as its records allow, otherwise as one picture. The drawing as a bitmap file too.
#include "drawobject.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace graphics {

struct DrawingFileLoad {
    QList<DrawObject> objects; // ready for Drawing::setObjects
    QString error;             // German message for the user when loading failed; empty on success
    QString warning;           // German: loaded, but not everything the file held
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// Metafile bytes of the drawing: placeable header, GDI records other programs display, and our
// object model in comment records.
[[nodiscard]] QByteArray WriteDrawingWmf(const QList<DrawObject>& objects, int pixelWidth, int pixelHeight);
// Our comment records give the objects exactly; a foreign file without them is loaded as objects
// as far as its records allow (lines, rectangles, ellipses, polylines and polygons, texts,
// bitmaps), otherwise as one picture, fitted into the display. maxX/maxY: MaxX and MaxY of the
// display.
[[nodiscard]] DrawingFileLoad ReadDrawingWmf(const QByteArray& data, int maxX, int maxY);

// Saving goes through a temporary file that is renamed at the end, so a failure never leaves a
// half-written file under the chosen name. Both return a German message on failure, else empty.
[[nodiscard]] QString SaveDrawingFile(const QString& path, const QList<DrawObject>& objects, int pixelWidth,
                                      int pixelHeight);
// The drawing as a pixelWidth x pixelHeight bitmap file (BMP) on white, top row first as the
// terminal shows it.
[[nodiscard]] QString SaveDrawingBitmap(const QString& path, const QList<DrawObject>& objects, int pixelWidth,
                                        int pixelHeight);
[[nodiscard]] DrawingFileLoad LoadDrawingFile(const QString& path, int maxX, int maxY);

} // namespace graphics
