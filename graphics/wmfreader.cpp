/*
 * Parses a Windows metafile into a list of self-contained shapes and paints that list into an
 * image of a chosen size. Reader::run walks the records; record() either changes the drawing state
 * in m_dc or has shape() copy that state into a new shape, which addShape stores. Painting
 * therefore needs no state from earlier records, only the shape and the window it refers to.
 * Errors end the parse with a message and no picture. RenderWmf maps each shape from its window
 * through the picture's frame to pixels.
 */
#include "wmfreader.h"

#include "wmfrecords.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace graphics {

namespace {

using namespace wmf;

constexpr qsizetype PlaceableSize = 22;
constexpr qsizetype HeaderSize = 18;
constexpr int MaxObjects = 65535;

// Little-endian reads inside one record's parameter block; a read past its end fails.
class Params {
public:
    // A failed read returns zero or an empty array, leaves the position alone and clears m_ok for
    // good. Callers can thus read several fields in a row and check ok() once afterwards. The data
    // is not copied and must outlive this object.
    Params(const uchar* data, qsizetype size) : m_data(data), m_size(size) {}
    bool ok() const { return m_ok; }
    qsizetype size() const { return m_size; }
    qsizetype pos() const { return m_pos; }
    // Does no range check; call has() for the whole span before reading through the pointer.
    const uchar* at(qsizetype pos) const { return m_data + pos; }
    // Compares with the bytes left instead of adding to m_pos, so a huge count cannot overflow the
    // sum.
    bool has(qsizetype bytes) const { return bytes >= 0 && m_pos <= m_size && bytes <= m_size - m_pos; }
    quint8 u8()
    {
        if (!has(1))
            return fail(), 0;
        return m_data[m_pos++];
    }
    quint16 u16()
    {
        if (!has(2))
            return fail(), 0;
        // The low byte comes first: the bytes 34 12 (hex) give 0x1234.
        const quint16 v = quint16(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    qint16 i16() { return qint16(u16()); }
    quint32 u32()
    {
        const quint32 lo = u16();
        const quint32 hi = u16();
        return lo | (hi << 16);
    }
    qint32 i32() { return qint32(u32()); }
    QByteArray bytes(qsizetype n)
    {
        if (!has(n))
            return fail(), QByteArray();
        QByteArray b(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return b;
    }
    void skip(qsizetype n)
    {
        if (!has(n))
            return fail();
        m_pos += n;
    }
    void fail() { m_ok = false; }

private:
    const uchar* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// Red sits in the lowest byte: 0x00102030 gives red 0x30, green 0x20 and blue 0x10.
QColor colorRef(quint32 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

// One slot of the object table, with the fields of all kinds side by side. None marks a free slot
// that addObject may fill again, and a hatch of -1 means a solid brush.
struct GdiObject {
    enum Kind { None, Pen, Brush, Font, Other } kind = None;
    QColor color;
    bool null = false;
    double width = 0;
    int hatch = -1;
    double fontHeight = 12;
    QString face;
    bool bold = false, italic = false, underline = false;
};

GdiObject stockObject(GdiObject::Kind kind, QColor color)
{
    GdiObject o;
    o.kind = kind;
    o.color = color;
    return o;
}

// The state that META_SAVEDC pushes and META_RESTOREDC brings back. Pen, brush and font are held
// by value, so deleting a selected object from the table does not change what is drawn with it.
// windowIndex is the position of window in m_pic.windows, or -1 while it has not been entered
// there.
struct DcState {
    GdiObject pen = stockObject(GdiObject::Pen, Qt::black);
    GdiObject brush = stockObject(GdiObject::Brush, Qt::white);
    GdiObject font = stockObject(GdiObject::Font, Qt::black);
    QColor textColor = Qt::black;
    QPointF position;
    QRectF window; // origin and extent; null until set
    int windowIndex = -1;
};

// A device-independent bitmap (info header, colour table, bits) as an image.
// pixelBudget: what the bitmaps read so far leave of WmfMaxBitmapPixels.
std::optional<QImage> readDib(Params& p, QString& error, qint64 pixelBudget)
{
    const qsizetype start = p.pos();
    // The fields read from here to the important colours make up 40 bytes, the smallest header
    // accepted; the rest of a longer header is skipped below.
    const quint32 headerSize = p.u32();
    if (!p.ok() || headerSize < 40 || headerSize > 124) {
        error = QStringLiteral("Bitmap im Metafile hat ein unbekanntes Format.");
        return std::nullopt;
    }
    const qint32 width = p.i32();
    const qint32 rawHeight = p.i32();
    p.u16(); // planes
    const quint16 bitCount = p.u16();
    const quint32 compression = p.u32();
    p.skip(12); // image size, resolution
    quint32 used = p.u32();
    p.u32(); // important colours
    if (!p.ok())
        return error = QStringLiteral("Metafile ist unvollständig."), std::nullopt;
    p.skip(headerSize - 40);
    // A negative height marks rows stored top down. Widening before the negation keeps the
    // smallest 32-bit value from overflowing.
    const qint64 height = rawHeight < 0 ? -qint64(rawHeight) : qint64(rawHeight);
    if (width <= 0 || height <= 0 || width > WmfMaxPixels || height > WmfMaxPixels) {
        error = QStringLiteral("Bitmap im Metafile ist zu groß oder leer.");
        return std::nullopt;
    }
    // Tested before anything is allocated, so the pixel budget also bounds the memory used for
    // decoding.
    if (qint64(width) * height > pixelBudget) {
        error = QStringLiteral("Metafile enthält zu viele Bitmaps.");
        return std::nullopt;
    }
    if (compression != 0 || !(bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32)) {
        error = QStringLiteral("Bitmap im Metafile hat ein nicht unterstütztes Format.");
        return std::nullopt;
    }
    QList<QRgb> palette;
    if (bitCount <= 8) {
        const quint32 maxColours = 1u << bitCount;
        // A count of zero stands for the full table, so 4 bits per pixel mean 16 entries; larger
        // counts are cut to that size.
        if (used == 0 || used > maxColours)
            used = maxColours;
        if (!p.has(qsizetype(used) * 4))
            return error = QStringLiteral("Metafile ist unvollständig."), std::nullopt;
        for (quint32 i = 0; i < used; ++i) {
            // Table entries are stored blue, green, red and a spare byte. Separate declarators are
            // evaluated left to right; as arguments of one call the reads would have no fixed
            // order.
            const quint8 b = p.u8(), g = p.u8(), r = p.u8();
            p.u8();
            palette.append(qRgb(r, g, b));
        }
    }
    // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, which take 8 words
    // or 32 bytes.
    const qint64 stride = ((qint64(width) * bitCount + 31) / 32) * 4;
    if (!p.has(stride * height))
        return error = QStringLiteral("Metafile ist unvollständig."), std::nullopt;
    QImage img(width, int(height), QImage::Format_RGB32);
    if (img.isNull())
        return error = QStringLiteral("Bitmap im Metafile ist zu groß oder leer."), std::nullopt;
    const uchar* bits = p.at(p.pos());
    for (qint64 row = 0; row < height; ++row) {
        const uchar* src = bits + row * stride;
        // Bottom-up is the usual order, so with a height of 3 the first stored row lands at y = 2.
        const int y = rawHeight < 0 ? int(row) : int(height - 1 - row);
        QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (qint32 x = 0; x < width; ++x) {
            quint32 index = 0;
            switch (bitCount) {
            // The leftmost pixel is in the highest bit, and with 4 bits in the upper half of the
            // byte: x = 0 shifts by 7 here and by 4 in the next case.
            case 1: index = (src[x >> 3] >> (7 - (x & 7))) & 1; break;
            case 4: index = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15; break;
            case 8: index = src[x]; break;
            // True-colour pixels hold blue first and need no table; continue moves on to the next
            // x and bypasses the palette lookup below.
            case 24: dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); continue;
            case 32: dst[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]); continue;
            }
            // A short colour table leaves some indices without an entry; those pixels become
            // black.
            dst[x] = index < quint32(palette.size()) ? palette.at(index) : qRgb(0, 0, 0);
        }
    }
    p.skip(stride * height);
    (void)start;
    return img;
}

// Serves one run() only: the picture is moved out at the end. It keeps a reference to the data,
// which must stay alive until then.
class Reader {
public:
    explicit Reader(const QByteArray& data) : m_data(data) {}
    WmfResult run();

private:
    bool record(quint16 function, Params& p);
    int addObject(const GdiObject& o);
    WmfShape shape(WmfShape::Type type);
    void addShape(WmfShape s);
    QRectF box(Params& p);    // bottom, right, top, left
    QPointF point(Params& p); // y, x
    bool fail(const QString& message)
    {
        // The first message wins, so a later failure cannot hide the cause.
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    const QByteArray& m_data;
    WmfPicture m_pic;
    QList<GdiObject> m_objects;
    DcState m_dc;
    QList<DcState> m_saved;
    QRectF m_extent; // of every point seen, when nothing else frames the picture
    qint64 m_bitmapPixels = 0;
    QString m_error;
};

// Most records store y before x; the point lists of polylines and polygons are the other way round
// and are read without this helper.
QPointF Reader::point(Params& p)
{
    const qint16 y = p.i16();
    const qint16 x = p.i16();
    return QPointF(x, y);
}

QRectF Reader::box(Params& p)
{
    const qint16 bottom = p.i16(), right = p.i16(), top = p.i16(), left = p.i16();
    // Corners may come in either order; normalizing gives a rectangle of non-negative size.
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

// Takes the lowest free slot, because records refer to objects by the slot number this rule
// yields. After creating 0, 1 and 2 and deleting 1, the next object must become 1. A full table
// drops the object and returns -1.
int Reader::addObject(const GdiObject& o)
{
    for (int i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i].kind == GdiObject::None) {
            m_objects[i] = o;
            return i;
        }
    }
    if (m_objects.size() >= MaxObjects)
        return -1;
    m_objects.append(o);
    return int(m_objects.size()) - 1;
}

WmfShape Reader::shape(WmfShape::Type type)
{
    WmfShape s;
    s.type = type;
    s.pen = m_dc.pen.color;
    s.penNull = m_dc.pen.null;
    s.penWidth = m_dc.pen.width;
    s.brush = m_dc.brush.color;
    s.brushNull = m_dc.brush.null;
    s.hatch = m_dc.brush.hatch;
    s.textColor = m_dc.textColor;
    s.fontHeight = m_dc.font.fontHeight;
    s.fontFace = m_dc.font.face;
    s.bold = m_dc.font.bold;
    s.italic = m_dc.font.italic;
    s.underline = m_dc.font.underline;
    // The window is entered only when a shape needs it, so an origin and an extent set one after
    // the other make one entry, not two. Later shapes share that entry until the window changes.
    // With no extent set the index stays -1.
    if (m_dc.windowIndex < 0 && !m_dc.window.isNull()) {
        m_pic.windows.append(m_dc.window);
        m_dc.windowIndex = int(m_pic.windows.size()) - 1;
    }
    s.window = m_dc.windowIndex;
    return s;
}

void Reader::addShape(WmfShape s)
{
    QRectF r = s.rect;
    // Each point counts as a tiny rectangle, since united() ignores null rectangles and a bare
    // point would be lost.
    for (const QPointF& pt : std::as_const(s.points))
        r = r.isNull() ? QRectF(pt, QSizeF(0.001, 0.001)) : r.united(QRectF(pt, QSizeF(0.001, 0.001)));
    // Only shapes without a window count here: their coordinates are the picture's own, while
    // those of windowed shapes belong to differing systems.
    if (s.window < 0)
        m_extent = m_extent.isNull() ? r : m_extent.united(r);
    m_pic.shapes.append(std::move(s));
}

// Returns false only through fail(). Reads past the end of the parameters merely clear p.ok(),
// which run() tests after every record, so cases need their own check only where they size or loop
// over data. Unknown records are accepted and ignored.
bool Reader::record(quint16 function, Params& p)
{
    switch (function) {
    case META_SAVEDC:
        if (m_saved.size() >= WmfMaxStateDepth)
            return fail(QStringLiteral("Metafile ist beschädigt (zu viele gespeicherte Zustände)."));
        m_saved.append(m_dc);
        return true;
    case META_RESTOREDC: {
        const qint16 n = p.i16();
        // A negative number counts back from the newest state, a positive one names a saved level.
        // With three states saved, -1 pops one, while 2 pops 3 - 2 + 1 = 2 and brings back the
        // second. Zero pops nothing, and the next line limits the count to what was saved.
        int count = n < 0 ? -n : (n > 0 ? int(m_saved.size()) - n + 1 : 0);
        count = std::min<int>(count, int(m_saved.size()));
        for (int i = 0; i < count; ++i)
            m_dc = m_saved.takeLast();
        return true;
    }
    case META_SETWINDOWORG: {
        const QPointF o = point(p);
        m_dc.window.moveTopLeft(o);
        // The old entry must stay as it is for the shapes that already use it, so the next shape
        // adds a new one.
        m_dc.windowIndex = -1;
        return true;
    }
    case META_SETWINDOWEXT: {
        const QPointF e = point(p);
        // The extent may be negative, which flips the axis; it is kept unnormalized because
        // windowTransform relies on the sign.
        m_dc.window.setSize(QSizeF(e.x(), e.y()));
        m_dc.windowIndex = -1;
        return true;
    }
    case META_SETTEXTCOLOR: m_dc.textColor = colorRef(p.u32()); return true;
    case META_SETBKCOLOR:
    case META_SETBKMODE: return true;
    case META_MOVETO: m_dc.position = point(p); return true;
    case META_LINETO: {
        const QPointF to = point(p);
        WmfShape s = shape(WmfShape::Polyline);
        s.points = {m_dc.position, to};
        // Updated only after the old position went into the shape as the line's start.
        m_dc.position = to;
        addShape(std::move(s));
        return true;
    }
    case META_RECTANGLE:
    case META_ELLIPSE: {
        WmfShape s = shape(function == META_RECTANGLE ? WmfShape::Rectangle : WmfShape::Ellipse);
        s.rect = box(p);
        addShape(std::move(s));
        return true;
    }
    case META_ROUNDRECT: {
        const qint16 h = p.i16(), w = p.i16();
        WmfShape s = shape(WmfShape::RoundRect);
        s.rect = box(p);
        // Full width and height of the corner ellipse; paintShape halves them to radii.
        s.corner = QSizeF(std::abs(w), std::abs(h));
        addShape(std::move(s));
        return true;
    }
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        // The record holds the end point before the start point; the shape stores them as start,
        // then end, the order paintShape expects.
        const QPointF end = point(p), start = point(p);
        WmfShape s = shape(function == META_ARC       ? WmfShape::Arc
                               : function == META_PIE ? WmfShape::Pie
                                                      : WmfShape::Chord);
        s.rect = box(p);
        s.points = {start, end};
        addShape(std::move(s));
        return true;
    }
    case META_SETPIXEL: {
        const QColor c = colorRef(p.u32());
        WmfShape s = shape(WmfShape::Pixel);
        s.points = {point(p)};
        // The record brings its own colour, which replaces the selected pen's colour that shape()
        // filled in.
        s.pen = c;
        addShape(std::move(s));
        return true;
    }
    case META_POLYLINE:
    case META_POLYGON: {
        const quint16 n = p.u16();
        // Checked before the reserve, so memory is claimed only for points that are really in the
        // record.
        if (!p.has(qsizetype(n) * 4))
            return fail(QStringLiteral("Metafile ist unvollständig."));
        WmfShape s = shape(function == META_POLYLINE ? WmfShape::Polyline : WmfShape::Polygon);
        s.points.reserve(n);
        for (int i = 0; i < n; ++i) {
            const qint16 x = p.i16(), y = p.i16();
            s.points.append(QPointF(x, y));
        }
        addShape(std::move(s));
        return true;
    }
    case META_POLYPOLYGON: {
        const quint16 polys = p.u16();
        if (!p.has(qsizetype(polys) * 2))
            return fail(QStringLiteral("Metafile ist unvollständig."));
        WmfShape s = shape(WmfShape::Polygon);
        // Sums up to 65535 counts of 16 bits each, hence the wide type. The sum must match the
        // points stored, since painting slices the one list by these sizes.
        qsizetype total = 0;
        for (int i = 0; i < polys; ++i) {
            const quint16 c = p.u16();
            s.polygonSizes.append(c);
            total += c;
        }
        if (!p.has(total * 4))
            return fail(QStringLiteral("Metafile ist unvollständig."));
        s.points.reserve(total);
        for (qsizetype i = 0; i < total; ++i) {
            const qint16 x = p.i16(), y = p.i16();
            s.points.append(QPointF(x, y));
        }
        addShape(std::move(s));
        return true;
    }
    case META_CREATEPENINDIRECT: {
        GdiObject o;
        o.kind = GdiObject::Pen;
        const quint16 style = p.u16();
        o.width = p.i16();
        // The pen width is a point of which only x is used; the y half still has to be read to
        // reach the colour.
        p.i16();
        o.color = colorRef(p.u32());
        o.null = (style & 0x0F) == 5; // PS_NULL
        o.width = std::abs(o.width);
        addObject(o);
        return true;
    }
    case META_CREATEBRUSHINDIRECT: {
        GdiObject o;
        o.kind = GdiObject::Brush;
        const quint16 style = p.u16();
        o.color = colorRef(p.u32());
        const quint16 hatch = p.u16();
        o.null = style == 1; // BS_NULL
        // The remainder keeps the number within the six entries of the table in paintShape: 7
        // becomes 1.
        o.hatch = style == 2 ? int(hatch % 6) : -1;
        addObject(o);
        return true;
    }
    case META_CREATEFONTINDIRECT: {
        GdiObject o;
        o.kind = GdiObject::Font;
        const qint16 height = p.i16();
        p.i16(); // width
        p.i16(); // escapement
        p.i16(); // orientation
        const qint16 weight = p.i16();
        o.italic = p.u8() != 0;
        o.underline = p.u8() != 0;
        p.skip(6); // strike-out, charset, precisions, quality, pitch
        // The sign only tells cell height from character height, a difference not kept here. At
        // least 1 keeps text from vanishing.
        o.fontHeight = std::max(1, std::abs(int(height)));
        o.bold = weight >= 600;
        if (p.ok()) {
            // The name takes up to 32 bytes but may end with the record or at a zero byte,
            // whichever comes first.
            QByteArray face = p.bytes(std::min<qsizetype>(32, p.size() - p.pos()));
            const qsizetype nul = face.indexOf('\0');
            if (nul >= 0)
                face.truncate(nul);
            o.face = QString::fromLatin1(face);
        }
        addObject(o);
        return true;
    }
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEREGION: {
        // These objects are not rendered as such, but each must occupy its slot or the numbers of
        // all later objects would shift. Pattern brushes paint as plain gray; palettes and regions
        // are ignored when selected.
        GdiObject o;
        o.kind = function == META_CREATEPALETTE || function == META_CREATEREGION ? GdiObject::Other : GdiObject::Brush;
        o.color = Qt::gray;
        addObject(o);
        return true;
    }
    case META_SELECTOBJECT: {
        const quint16 i = p.u16();
        // An index outside the table or a free slot leaves the current selection unchanged.
        if (i < m_objects.size()) {
            const GdiObject& o = m_objects.at(i);
            if (o.kind == GdiObject::Pen)
                m_dc.pen = o;
            else if (o.kind == GdiObject::Brush)
                m_dc.brush = o;
            else if (o.kind == GdiObject::Font)
                m_dc.font = o;
        }
        return true;
    }
    case META_DELETEOBJECT: {
        const quint16 i = p.u16();
        // Empties the slot instead of removing it, so the other objects keep their numbers.
        if (i < m_objects.size())
            m_objects[i] = GdiObject();
        return true;
    }
    case META_TEXTOUT: {
        const quint16 n = p.u16();
        const QByteArray text = p.bytes(n);
        // The text is padded to an even length: 5 characters are followed by one filler byte
        // before the position.
        p.skip(n & 1);
        const QPointF at = point(p);
        WmfShape s = shape(WmfShape::Text);
        s.text = QString::fromLatin1(text);
        // The width is a rough guess of 0.6 of the height per character: 5 characters at height 20
        // give 60 by 20. Painting uses only the top left corner; the size matters for the extent
        // of a picture without a window.
        s.rect = QRectF(at, QSizeF(std::max<qsizetype>(1, n) * m_dc.font.fontHeight * 0.6, m_dc.font.fontHeight));
        addShape(std::move(s));
        return true;
    }
    case META_EXTTEXTOUT: {
        const QPointF at = point(p);
        const quint16 n = p.u16();
        const quint16 options = p.u16();
        // Either of these option bits means that a rectangle of four 16-bit values stands before
        // the text.
        if (options & 0x0006)
            p.skip(8);
        const QByteArray text = p.bytes(n);
        WmfShape s = shape(WmfShape::Text);
        s.text = QString::fromLatin1(text);
        s.rect = QRectF(at, QSizeF(std::max<qsizetype>(1, n) * m_dc.font.fontHeight * 0.6, m_dc.font.fontHeight));
        addShape(std::move(s));
        return true;
    }
    case META_ESCAPE: {
        const quint16 escape = p.u16();
        const quint16 count = p.u16();
        const QByteArray data = p.bytes(count);
        // Comments are handed on as raw bytes, and even one is enough for run() to accept a file
        // that lacks its end record.
        if (p.ok() && escape == MFCOMMENT)
            m_pic.comments.append(data);
        return true;
    }
    case META_STRETCHDIB:
    case META_DIBSTRETCHBLT:
    case META_DIBBITBLT: {
        p.u32(); // raster operation
        if (function == META_STRETCHDIB)
            p.u16(); // colour usage
        const bool hasDib = p.size() > (function == META_DIBBITBLT ? 16 : 20);
        if (!hasDib)
            return true; // a blit without a bitmap paints a pattern; nothing to show of it
        qint16 destH = 0, destW = 0;
        if (function != META_DIBBITBLT) {
            p.skip(8); // source height, width, y, x
            destH = p.i16();
            destW = p.i16();
        } else {
            p.skip(4); // source y, x
            destH = p.i16();
            destW = p.i16();
        }
        const qint16 y = p.i16(), x = p.i16();
        if (!p.ok())
            return fail(QStringLiteral("Metafile ist unvollständig."));
        QString error;
        // One-bit bitmaps take 32 times the file's bytes once decoded: a budget for all of them.
        std::optional<QImage> img = readDib(p, error, WmfMaxBitmapPixels - m_bitmapPixels);
        if (!img)
            return fail(error);
        // Charged only after a successful decode, so the next bitmap gets what is really left.
        m_bitmapPixels += qint64(img->width()) * img->height();
        WmfShape s = shape(WmfShape::Bitmap);
        s.rect = QRectF(QPointF(x, y), QSizeF(destW, destH));
        s.image = *img;
        addShape(std::move(s));
        return true;
    }
    default: return true; // records that change nothing we show
    }
}

WmfResult Reader::run()
{
    WmfResult result;
    const auto* base = reinterpret_cast<const uchar*>(m_data.constData());
    const qsizetype size = m_data.size();
    qsizetype pos = 0;
    Params head(base, size);
    if (head.u32() == PlaceableKey) {
        Params ph(base, size);
        // Steps over the 4-byte key already tested and a 2-byte field that is not used.
        ph.skip(6);
        const qint16 left = ph.i16(), top = ph.i16(), right = ph.i16(), bottom = ph.i16();
        m_pic.unitsPerInch = ph.u16();
        if (!ph.ok() || size < PlaceableSize + HeaderSize) {
            result.error = QStringLiteral("Metafile ist unvollständig.");
            return result;
        }
        m_pic.bounds = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
        pos = PlaceableSize;
    }
    Params hp(base + pos, size - pos);
    const quint16 type = hp.u16();
    const quint16 headerWords = hp.u16();
    hp.u16(); // version
    if (!hp.ok() || !(type == 1 || type == 2) || headerWords != 9) {
        result.error = QStringLiteral("Die Datei ist kein Windows-Metafile.");
        return result;
    }
    hp.skip(4); // size
    const quint16 objects = hp.u16();
    hp.skip(6);
    if (!hp.ok()) {
        result.error = QStringLiteral("Metafile ist unvollständig.");
        return result;
    }
    // The declared count is only a hint for the reserve and is capped; the table grows as needed.
    m_objects.reserve(std::min<int>(objects, 1024));
    pos += HeaderSize;
    bool ended = false;
    // A record starts with 6 bytes: its length in 16-bit words, including these, and the function
    // number. The end record is recognized before the length is tested, so its length does not
    // matter.
    while (pos + 6 <= size) {
        Params rp(base + pos, size - pos);
        const quint32 words = rp.u32();
        const quint16 function = rp.u16();
        if (function == META_EOF) {
            ended = true;
            break;
        }
        // Three words are the bare record head. A smaller length would make the parameter size
        // negative, and zero would keep the loop in place. The product is formed in 64 bits, as
        // twice a 32-bit count may not fit in 32.
        if (words < 3 || qint64(words) * 2 > size - pos) {
            result.error = QStringLiteral("Metafile ist unvollständig.");
            return result;
        }
        Params p(base + pos + 6, qsizetype(words) * 2 - 6);
        if (!record(function, p) || !p.ok()) {
            result.error = m_error.isEmpty() ? QStringLiteral("Metafile ist beschädigt.") : m_error;
            return result;
        }
        // One record adds at most one shape, so testing after each record keeps the list within
        // one of the limit.
        if (m_pic.shapes.size() > WmfMaxShapes) {
            result.error = QStringLiteral("Metafile enthält zu viele Objekte.");
            return result;
        }
        pos += qsizetype(words) * 2;
    }
    // A file cut off before its end record is still shown if it yielded a shape or a comment.
    if (!ended && m_pic.shapes.isEmpty() && m_pic.comments.isEmpty()) {
        result.error = QStringLiteral("Metafile ist unvollständig.");
        return result;
    }
    // Without a usable frame from the placeable header, the first window with a non-zero extent on
    // both axes frames the picture; failing that, the extent of the shapes drawn without a window
    // does.
    if (m_pic.bounds.isEmpty()) {
        for (const QRectF& w : std::as_const(m_pic.windows))
            if (!w.isEmpty() || (w.width() != 0 && w.height() != 0)) {
                m_pic.bounds = w.normalized();
                break;
            }
    }
    if (m_pic.bounds.isEmpty())
        m_pic.bounds = m_extent;
    result.picture = std::move(m_pic);
    return result;
}

// QTransform applies the call made last first, so each block reads from bottom to top, and in w *
// t the window step runs before the frame step. With a window of 1000 by 500 and a frame of 2000
// by 1000, both at the origin, and an image of 200 by 100, the point (500, 250) becomes (1000,
// 500) and then (100, 50). A negative window extent gives a negative scale and so mirrors that
// axis.
QTransform windowTransform(const QRectF& window, const QRectF& bounds, QSize size)
{
    // Logical window onto the picture's frame, then the frame onto the image.
    QTransform t;
    const QRectF frame = bounds.isEmpty() ? QRectF(0, 0, 1, 1) : bounds;
    t.scale(size.width() / frame.width(), size.height() / frame.height());
    t.translate(-frame.left(), -frame.top());
    if (window.width() != 0 && window.height() != 0 && !bounds.isEmpty()) {
        QTransform w;
        w.translate(frame.left(), frame.top());
        w.scale(frame.width() / window.width(), frame.height() / window.height());
        w.translate(-window.left(), -window.top());
        return w * t;
    }
    return t;
}

void paintShape(QPainter& p, const WmfShape& s)
{
    if (s.penNull) {
        p.setPen(Qt::NoPen);
    } else {
        QPen pen(s.pen);
        pen.setWidthF(s.penWidth);
        // A cosmetic pen ignores the transform, so thin lines stay visible however far the picture
        // is scaled down; wider pens scale with it.
        pen.setCosmetic(s.penWidth <= 1);
        p.setPen(pen);
    }
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    if (s.brushNull)
        p.setBrush(Qt::NoBrush);
    else
        p.setBrush(QBrush(s.brush, s.hatch >= 0 ? hatches[s.hatch] : Qt::SolidPattern));
    switch (s.type) {
    case WmfShape::Polyline: p.drawPolyline(QPolygonF(s.points)); break;
    case WmfShape::Polygon:
        if (s.polygonSizes.isEmpty()) {
            p.drawPolygon(QPolygonF(s.points));
        } else {
            QPainterPath path;
            qsizetype at = 0;
            // Consecutive slices of the point list go into one path, so the odd-even rule sees
            // them together and a polygon inside another becomes a hole.
            for (int n : s.polygonSizes) {
                path.addPolygon(QPolygonF(s.points.mid(at, n)));
                path.closeSubpath();
                at += n;
            }
            path.setFillRule(Qt::OddEvenFill);
            p.drawPath(path);
        }
        break;
    case WmfShape::Rectangle: p.drawRect(s.rect); break;
    case WmfShape::RoundRect: p.drawRoundedRect(s.rect, s.corner.width() / 2, s.corner.height() / 2); break;
    case WmfShape::Ellipse: p.drawEllipse(s.rect); break;
    case WmfShape::Arc:
    case WmfShape::Pie:
    case WmfShape::Chord: {
        if (s.rect.isEmpty() || s.points.size() < 2)
            break;
        const QPointF c = s.rect.center();
        // Scales the ellipse to a circle before taking the angle, and negates y because Qt counts
        // angles counter-clockwise while y grows downwards. In a box of 200 by 100, the corner at
        // the top right gives 45 degrees.
        auto angle = [&](QPointF pt) {
            return std::atan2(-(pt.y() - c.y()) * s.rect.width(), (pt.x() - c.x()) * s.rect.height()) * 180 / M_PI;
        };
        const double a0 = angle(s.points[0]);
        double span = angle(s.points[1]) - a0;
        // The sweep runs counter-clockwise from start to end: from 90 to 0 degrees it is -90 + 360
        // = 270. Equal angles give the full ellipse.
        if (span <= 0)
            span += 360;
        // Qt takes arc angles in sixteenths of a degree.
        const int start = int(std::lround(a0 * 16)), sp = int(std::lround(span * 16));
        if (s.type == WmfShape::Arc)
            p.drawArc(s.rect, start, sp);
        else if (s.type == WmfShape::Pie)
            p.drawPie(s.rect, start, sp);
        else
            p.drawChord(s.rect, start, sp);
        break;
    }
    case WmfShape::Text: {
        QFont f;
        if (!s.fontFace.isEmpty())
            f.setFamily(s.fontFace);
        // QFont needs a pixel size above zero; the upper limit bounds the cost of very large
        // fonts.
        f.setPixelSize(std::max(1, int(std::lround(std::min(s.fontHeight, 4096.0)))));
        f.setBold(s.bold);
        f.setItalic(s.italic);
        f.setUnderline(s.underline);
        p.setFont(f);
        p.setPen(s.textColor);
        // drawText wants the baseline, while the stored point is treated as the top of the text;
        // 0.8 of the height approximates the distance between them.
        p.drawText(s.rect.topLeft() + QPointF(0, s.fontHeight * 0.8), s.text);
        break;
    }
    case WmfShape::Bitmap: p.drawImage(s.rect, s.image); break;
    case WmfShape::Pixel:
        if (!s.points.isEmpty())
            p.fillRect(QRectF(s.points.first(), QSizeF(1, 1)), s.pen);
        break;
    }
}

} // namespace

// Size in pixels at 96 per inch: a frame 2880 units wide at 1440 units per inch gives 192. Without
// a unit the frame's numbers are taken as pixels. An empty or non-finite frame gives 1 by 1, so
// the result is always a usable image size.
QSize WmfPicture::pixelSize() const
{
    double w = bounds.width(), h = bounds.height();
    if (unitsPerInch > 0) {
        w = w * 96.0 / unitsPerInch;
        h = h * 96.0 / unitsPerInch;
    }
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0)
        return QSize(1, 1);
    // Too large a frame is shrunk as a whole, keeping its proportions.
    const double scale = std::min(1.0, WmfMaxPixels / std::max(w, h));
    auto side = [&](double v) {
        return int(std::clamp(std::lround(v * scale), 1L, long(WmfMaxPixels)));
    };
    return QSize(side(w), side(h));
}

WmfResult ReadWmf(const QByteArray& data)
{
    Reader r(data);
    return r.run();
}

QImage RenderWmf(const WmfPicture& pic, QSize size)
{
    // The result may differ from the requested size: each side is brought into the range from 1 to
    // WmfMaxPixels, and the transforms below use the adjusted size.
    size = size.boundedTo(QSize(WmfMaxPixels, WmfMaxPixels)).expandedTo(QSize(1, 1));
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const WmfShape& s : pic.shapes) {
        // Replaces the previous transform instead of adding to it, as each shape may refer to
        // another window.
        p.setTransform(WmfTransform(pic, s.window, size));
        paintShape(p, s);
    }
    return img;
}

QTransform WmfTransform(const WmfPicture& pic, int window, QSize size)
{
    // An index of -1 gives a null rectangle, for which windowTransform maps the frame straight
    // onto the image.
    const QRectF w = window >= 0 && window < pic.windows.size() ? pic.windows.at(window) : QRectF();
    return windowTransform(w, pic.bounds, size);
}

} // namespace graphics
