/*
 * Turns a list of drawing objects into one byte string and back, and carries that string in
 * numbered chunks with a checksum. The way out is EncodeDrawingModel and then DrawingModelChunks;
 * the way back is JoinDrawingModel and then DecodeDrawingModel. The bytes hold no field names, so
 * ModelWriter::object and ModelReader::object must handle the same fields in the same order. A
 * matching checksum only shows that the bytes arrived as they were sent, so the reader still
 * checks counts, ranges and nesting itself.
 */
#include "drawingmodel.h"

#include "logging.h"
#include "picturefile.h"
#include "wmfreader.h"
#include "wmfwriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace graphics {

namespace {

constexpr QByteArrayView Magic("VARNU-DRAWING");
constexpr quint8 ModelVersion = 1;
// Offsets in a chunk: magic 0, version 13, chunk number 14, chunk count 16, model length 18,
// checksum 22, data from 26. DrawingModelChunks and JoinDrawingModel both depend on this layout.
constexpr qsizetype ChunkHeaderSize = 13 + 1 + 2 + 2 + 4 + 4;
constexpr qsizetype ChunkDataMax = WmfWriter::MaxCommentBytes - ChunkHeaderSize;
// An object without points, texts, picture and members.
constexpr qsizetype MinObjectBytes = 5 * 4 + 4 + 3 * 4 + 8 + 4 + 4 + 4 + 8 + 1 + 4 + 8 + 4;

constexpr std::array<quint32, 256> crcTable = [] {
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}();

// Start value and final inversion are the ones zlib and PNG use. Changing either would make
// JoinDrawingModel refuse files already saved.
quint32 crc32(QByteArrayView data)
{
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data)
        c = crcTable[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Formats that come back from PNG with the same pixels once converted back (8 bits or 16 bits per
// channel at most, not premultiplied at 16 bits).
bool pngKeeps(QImage::Format f)
{
    // A format not listed here counts as kept, so a new one that PNG would round has to be added.
    // ModelReader refuses the listed formats too, so listing one later makes files that already
    // hold it unloadable.
    switch (f) {
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
    case QImage::Format_Invalid: return false;
    default: return f < QImage::NImageFormats;
    }
}

class ModelWriter {
public:
    QByteArray out;

    void u8(quint8 v) { out.append(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v & 0xFF));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v)
    {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void f64(double v)
    {
        // Storing the bit pattern brings every finite double back unchanged; the reader refuses
        // infinities and NaN.
        const auto bits = std::bit_cast<quint64>(v);
        u32(quint32(bits & 0xFFFFFFFFu));
        u32(quint32(bits >> 32));
    }
    void bytes(QByteArrayView b)
    {
        u32(quint32(b.size()));
        out.append(b.data(), b.size());
    }
    void str(const QString& s) { bytes(s.toUtf8()); }

    // The fields selected and id are not written, so loaded objects have the defaults for both.
    // Members follow in place through the same method, after the picture.
    void object(const DrawObject& o)
    {
        for (int v : {int(o.kind), o.x1, o.y1, o.x2, o.y2})
            i32(v);
        u32(quint32(o.points.size()));
        for (QPoint p : o.points) {
            i32(p.x());
            i32(p.y());
        }
        i32(o.fillStyle);
        i32(o.fillColor);
        i32(o.penColor);
        f64(o.penWidth);
        i32(int(o.drawMode));
        str(o.tag);
        str(o.fontName);
        f64(o.fontSize);
        u8(quint8((o.fontBold ? 1 : 0) | (o.fontItalic ? 2 : 0) | (o.fontUnderline ? 4 : 0)));
        str(o.text);
        // 0 is QImage::Format_Invalid and so cannot be the format of a real picture. The empty
        // byte string must still follow, because the reader expects a length after every format.
        if (o.picture.isNull()) {
            u32(0);
            bytes({});
        } else {
            const QImage img =
                pngKeeps(o.picture.format()) ? o.picture : o.picture.convertToFormat(QImage::Format_RGBA64);
            u32(quint32(img.format()));
            QByteArray png;
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, "PNG");
            bytes(png);
        }
        u32(quint32(o.members.size()));
        for (const DrawObject& m : o.members)
            object(m);
    }
};

// Reads a model; every count is checked against the bytes left before anything is allocated.
class ModelReader {
public:
    explicit ModelReader(QByteArrayView data) : m_data(data) {}

    std::optional<QList<DrawObject>> run()
    {
        QList<DrawObject> objects;
        if (!list(objects, 0) || m_pos != m_data.size())
            return std::nullopt;
        return objects;
    }

private:
    qsizetype left() const { return m_data.size() - m_pos; }
    // The flag stays false once cleared and reads past the end return 0, so several reads can
    // share one later test. A count must not be used for reserving or looping before m_ok has been
    // tested.
    bool fail() { return m_ok = false; }
    quint8 u8()
    {
        if (left() < 1)
            return fail(), 0;
        return quint8(m_data[m_pos++]);
    }
    quint32 u32()
    {
        if (left() < 4)
            return fail(), 0;
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(quint8(m_data[m_pos + i])) << (8 * i);
        m_pos += 4;
        return v;
    }
    qint32 i32() { return qint32(u32()); }
    // Far beyond any display, and far from overflowing what is computed from it.
    int coordinate()
    {
        const qint32 v = i32();
        if (v < -DrawingMaxCoordinate || v > DrawingMaxCoordinate)
            fail();
        return v;
    }
    double f64()
    {
        const quint64 lo = u32();
        const quint64 hi = u32();
        const double v = std::bit_cast<double>(lo | (hi << 32));
        if (!std::isfinite(v))
            fail();
        return v;
    }
    // Returns a view into m_data without copying, so the caller's bytes must outlive the reader.
    QByteArrayView bytes()
    {
        const quint32 n = u32();
        if (!m_ok || n > quint64(left()))
            return fail(), QByteArrayView();
        const QByteArrayView b = m_data.sliced(m_pos, n);
        m_pos += n;
        return b;
    }
    QString str()
    {
        const QByteArrayView b = bytes();
        // Stateless makes a character cut off at the end an error instead of a remainder kept for
        // a next call. The error is known only after the conversion to QString below.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = utf8(b);
        if (utf8.hasError())
            fail();
        return s;
    }

    bool picture(DrawObject& o)
    {
        const quint32 format = u32();
        const QByteArrayView png = bytes();
        if (!m_ok)
            return false;
        if (format == 0)
            return png.isEmpty() || fail();
        if (format >= quint32(QImage::NImageFormats) || !pngKeeps(QImage::Format(format))
            || !png.startsWith("\x89PNG\r\n\x1a\n"))
            return fail();
        QByteArray copy = QByteArray::fromRawData(png.data(), png.size());
        QBuffer buf(&copy);
        buf.open(QIODevice::ReadOnly);
        QImageReader reader(&buf, "PNG");
        // The size comes from the PNG header before pixels are decoded, so a huge picture packed
        // into few bytes is refused early. m_pixels adds up over the whole model, so many medium
        // pictures reach the cap as well.
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > PictureMaxSide || size.height() > PictureMaxSide)
            return fail();
        m_pixels += qint64(size.width()) * size.height();
        if (m_pixels > WmfMaxBitmapPixels)
            return fail();
        // The limit is in megabytes: 8 bytes per pixel, as 16-bit RGBA needs, for the largest
        // square allowed, plus 1 because the division rounds down.
        reader.setAllocationLimit(int(8LL * PictureMaxSide * PictureMaxSide / (1024 * 1024)) + 1);
        QImage img = reader.read();
        if (img.isNull() || img.size() != size)
            return fail();
        // The PNG reader chooses its own pixel format, so the saved one has to be restored here.
        o.picture = img.convertToFormat(QImage::Format(format));
        return !o.picture.isNull() || fail();
    }

    bool object(DrawObject& o, int depth)
    {
        // Top-level objects have depth 0, so members may lie up to 64 levels below them. m_objects
        // counts across all lists, while list() can judge only one count at a time.
        if (depth > DrawingMaxDepth || ++m_objects > DrawingMaxObjects)
            return fail();
        o.kind = ObjKindCode(i32());
        o.x1 = coordinate();
        o.y1 = coordinate();
        o.x2 = coordinate();
        o.y2 = coordinate();
        const quint32 points = u32();
        // A point takes 8 bytes, so 80 bytes left allow at most 10 points.
        if (!m_ok || points > quint64(left()) / 8)
            return fail();
        o.points.reserve(points);
        for (quint32 i = 0; i < points; ++i) {
            // x is read in its own statement because C++ does not fix the order in which
            // constructor arguments in parentheses are evaluated; two reads there could swap x and
            // y.
            const int x = coordinate();
            o.points.append(QPoint(x, coordinate()));
        }
        o.fillStyle = i32();
        o.fillColor = i32();
        o.penColor = i32();
        o.penWidth = f64();
        o.drawMode = DrawModeCode(i32());
        o.tag = str();
        o.fontName = str();
        o.fontSize = f64();
        const quint8 flags = u8();
        // 5 means bold and underlined; 8 is refused, since the writer has no such bit and saving
        // again would lose it.
        if (flags & ~7u)
            return fail();
        o.fontBold = flags & 1;
        o.fontItalic = flags & 2;
        o.fontUnderline = flags & 4;
        o.text = str();
        if (!m_ok || !picture(o))
            return false;
        return list(o.members, depth + 1);
    }

    bool list(QList<DrawObject>& objects, int depth)
    {
        const quint32 n = u32();
        // The smallest object takes 81 bytes, so 810 bytes left allow at most 10. An object in
        // memory is larger than that, so the reserve below stops at 1024 and the list grows
        // further only as objects are really read.
        if (!m_ok || n > quint64(left()) / MinObjectBytes || n > quint32(DrawingMaxObjects))
            return fail();
        objects.reserve(std::min<quint32>(n, 1024));
        for (quint32 i = 0; i < n; ++i) {
            objects.append(DrawObject());
            if (!object(objects.last(), depth))
                return false;
        }
        return m_ok;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
    int m_objects = 0;
    qint64 m_pixels = 0;
};

quint32 le32At(QByteArrayView b, qsizetype at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(b[at + i])) << (8 * i);
    return v;
}
quint16 le16At(QByteArrayView b, qsizetype at) { return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8)); }

std::nullopt_t refused(const char* why)
{
    qCWarning(lcGraphics) << "drawing model in the metafile refused:" << why;
    return std::nullopt;
}

} // namespace

QByteArray EncodeDrawingModel(const QList<DrawObject>& objects)
{
    ModelWriter w;
    w.u32(quint32(objects.size()));
    for (const DrawObject& o : objects)
        w.object(o);
    return w.out;
}

std::optional<QList<DrawObject>> DecodeDrawingModel(QByteArrayView model) { return ModelReader(model).run(); }

QList<QByteArray> DrawingModelChunks(const QByteArray& model)
{
    // Rounds up, so one byte more than ChunkDataMax gives two chunks, and an empty model still
    // gets one. Number and count are 16-bit fields, so a model needing more than 65535 chunks
    // yields an empty list.
    const qsizetype count = std::max<qsizetype>(1, (model.size() + ChunkDataMax - 1) / ChunkDataMax);
    if (count > 0xFFFF) {
        qCWarning(lcGraphics) << "drawing model too large for a metafile:" << model.size() << "bytes";
        return {};
    }
    const quint32 crc = crc32(model);
    QList<QByteArray> chunks;
    chunks.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        ModelWriter c;
        c.out.reserve(ChunkHeaderSize + ChunkDataMax);
        c.out.append(Magic.data(), Magic.size());
        c.u8(ModelVersion);
        c.u16(quint16(i));
        c.u16(quint16(count));
        c.u32(quint32(model.size()));
        c.u32(crc);
        c.out.append(
            QByteArrayView(model).sliced(i * ChunkDataMax, std::min(ChunkDataMax, model.size() - i * ChunkDataMax)));
        chunks.append(c.out);
    }
    return chunks;
}

bool HasDrawingModelChunk(const QList<QByteArray>& comments)
{
    return std::any_of(comments.begin(), comments.end(), [](const QByteArray& c) { return c.startsWith(Magic); });
}

std::optional<QByteArray> JoinDrawingModel(const QList<QByteArray>& comments)
{
    QList<QByteArrayView> parts;
    QList<bool> seen;
    quint16 count = 0;
    quint32 total = 0, crc = 0;
    for (const QByteArray& c : comments) {
        if (!c.startsWith(Magic))
            continue;
        if (c.size() < ChunkHeaderSize)
            return refused("short chunk");
        if (quint8(c[Magic.size()]) != ModelVersion)
            return refused("unknown version");
        const quint16 seq = le16At(c, Magic.size() + 1);
        const quint16 n = le16At(c, Magic.size() + 3);
        const quint32 len = le32At(c, Magic.size() + 5);
        const quint32 sum = le32At(c, Magic.size() + 9);
        // The first chunk sets count, length and checksum, and the others must agree, so chunks of
        // two drawings cannot mix. Parts are placed by number, so their order in the file does not
        // matter, but a repeated number is refused.
        if (seen.isEmpty()) {
            if (n == 0)
                return refused("no chunks");
            count = n;
            total = len;
            crc = sum;
            parts.resize(n);
            seen.resize(n);
        }
        if (n != count || len != total || sum != crc || seq >= count || seen[seq])
            return refused("chunks do not match");
        parts[seq] = QByteArrayView(c).sliced(ChunkHeaderSize);
        seen[seq] = true;
    }
    if (seen.isEmpty())
        return std::nullopt;
    if (seen.contains(false))
        return refused("chunk missing");
    // The length in the header is only a claim. It is compared with the bytes present before the
    // reserve below, which could otherwise ask for up to 4 GB.
    qint64 joined = 0;
    for (const QByteArrayView& p : std::as_const(parts))
        joined += p.size();
    if (joined != total)
        return refused("length");
    QByteArray model;
    model.reserve(total);
    for (const QByteArrayView& p : std::as_const(parts))
        model.append(p);
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION // lets the fuzzer past the checksum into the model
    if (crc32(model) != crc)
        return refused("checksum");
#endif
    return model;
}

} // namespace graphics
