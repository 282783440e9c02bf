#pragma once
// Writes a Windows metafile record by record: the placeable header, the standard header and the
// GDI records other programs play. Keeps the object table the way a player fills it (lowest free
// slot first), so the indexes it hands out are the ones SELECTOBJECT and DELETEOBJECT need.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <initializer_list>

namespace graphics {

class WmfWriter {
public:
    // frame: the picture's bounding box in logical units; unitsPerInch for the placeable header.
    WmfWriter(const QRect& frame, int unitsPerInch);

    void setWindow(QPoint origin, QSize extent);
    void setBackgroundTransparent();
    void setTextColor(qint32 colourValue);
    // Payload of one comment escape; at most MaxCommentBytes.
    void comment(const QByteArray& data);
    static constexpr int MaxCommentBytes = 0x7FF0;

    // The object table; each create returns the slot of the new object.
    int createPen(bool null, int width, qint32 colourValue);
    int createBrush(int style, qint32 colourValue, int hatch);
    int createFont(int height, bool bold, bool italic, bool underline, const QByteArray& face);
    void select(int slot);
    void deleteObject(int slot);

    void moveTo(QPoint p);
    void lineTo(QPoint p);
    void polyline(const QList<QPoint>& points); // split into records of at most 65535 points
    void rectangle(const QRect& r);             // r's right and bottom edges are excluded, as in GDI
    void ellipse(const QRect& r);
    void textOut(QPoint topLeft, const QByteArray& text);
    // The image stretched onto dest (top-left and size in logical units).
    void stretchDib(const QRect& dest, const QImage& image);

    // The whole file; the writer is spent afterwards.
    [[nodiscard]] QByteArray finish();

    static constexpr int BrushSolid = 0, BrushNull = 1, BrushHatched = 2;
    static constexpr int HatchBDiagonal = 3;

private:
    void begin(quint16 function, qsizetype paramBytes);
    void put16(int v);
    void put32(quint32 v);
    void putPoint(QPoint p);      // y, x
    void putRect(const QRect& r); // bottom, right, top, left
    int takeSlot();

    QRect m_frame;
    int m_unitsPerInch;
    QByteArray m_records;
    quint32 m_maxRecordWords = 0;
    QList<bool> m_slots;
};

} // namespace graphics
