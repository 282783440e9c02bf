#pragma once
// Our reader of Windows metafiles: the common GDI records (lines, shapes, polygons, texts,
// device-independent bitmaps, pens, brushes, fonts, window mapping, saved states and comment
// escapes). Every length and count is checked against the data; sizes are capped, so a broken
// or hostile file gives an error, never a crash or a huge allocation.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <optional>

namespace graphics {

struct WmfShape {
    enum Type { Polyline, Polygon, Rectangle, RoundRect, Ellipse, Arc, Pie, Chord, Text, Bitmap, Pixel };
    Type type = Polyline;
    QList<QPointF> points;   // polylines and polygons; arcs: start and end point
    QList<int> polygonSizes; // poly-polygons: points per polygon
    QRectF rect;             // shapes, bitmap destination, text position (top-left)
    QSizeF corner;           // round rectangles
    QString text;
    QImage image;
    QColor pen = Qt::black;
    double penWidth = 0; // logical units; 0 = one pixel
    bool penNull = false;
    QColor brush = Qt::white;
    bool brushNull = false;
    int hatch = -1; // -1 solid
    QColor textColor = Qt::black;
    double fontHeight = 12; // logical units
    QString fontFace;
    bool bold = false, italic = false, underline = false;
    int window = 0; // index into WmfPicture::windows
};

struct WmfPicture {
    QRectF bounds;         // the frame of the picture in logical units
    int unitsPerInch = 0;  // from the placeable header, 0 without one
    QList<QRectF> windows; // window origin and extent in force for the shapes
    QList<WmfShape> shapes;
    QList<QByteArray> comments;            // payloads of comment escapes, in file order
    [[nodiscard]] QSize pixelSize() const; // at 96 dots per inch, at least 1 x 1, capped
};

struct WmfResult {
    std::optional<WmfPicture> picture;
    QString error; // German, for the user, when picture is empty
};

[[nodiscard]] WmfResult ReadWmf(const QByteArray& data);
// Plays the shapes onto a white image of the given size.
[[nodiscard]] QImage RenderWmf(const WmfPicture& picture, QSize size);
// Maps the logical coordinates of shapes drawn under the given window (WmfShape::window) onto
// an image of the given size that shows the picture's frame.
[[nodiscard]] QTransform WmfTransform(const WmfPicture& picture, int window, QSize size);

constexpr int WmfMaxPixels = 4096; // largest side of a rendered metafile or embedded bitmap
constexpr int WmfMaxShapes = 200000;
constexpr qint64 WmfMaxBitmapPixels = 2LL * WmfMaxPixels * WmfMaxPixels; // all embedded bitmaps together
constexpr int WmfMaxStateDepth = 256;

} // namespace graphics
