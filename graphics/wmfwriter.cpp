/*
 * Builds a metafile in memory: each drawing call appends one finished record to m_records, and
 * finish puts the two headers in front, since sizes, largest record and object count are known
 * only then. A record starts with begin, which takes its parameter size up front, and the
 * parameters must follow at once and fill exactly that many bytes. All numbers go out low byte
 * first and records are padded to whole 16-bit words. m_slots mirrors the player's object table,
 * so create, select and delete calls must be made in the order they are to be played.
 */
#include "wmfwriter.h"

#include "wmfrecords.h"

#include <algorithm>

namespace graphics {

namespace {
using namespace wmf;
constexpr quint32 SRCCOPY = 0x00CC0020u;

// Logical coordinates are 16 bits wide; what lies beyond is pinned to the edge.
int coord(int v) { return std::clamp(v, -32768, 32767); }

void le16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void le32(QByteArray& b, quint32 v)
{
    le16(b, quint16(v & 0xFFFF));
    le16(b, quint16(v >> 16));
}

// Expects 32-bit pixels, which dib provides by converting first. The mask drops the unused top
// byte, and a single grey or coloured pixel is enough to choose 24 bits.
bool blackAndWhite(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x] & 0xFFFFFF;
            if (c != 0 && c != 0xFFFFFF)
                return false;
        }
    }
    return true;
}

// A bottom-up device-independent bitmap: one bit per pixel when the picture is black and white
// (as the terminal's pictures are), otherwise 24 bits.
QByteArray dib(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const bool mono = blackAndWhite(img);
    const int bits = mono ? 1 : 24;
    // Rows are padded to a multiple of four bytes: 33 pixels at one bit give (33 + 31) / 32 * 4 =
    // 8 bytes, 3 pixels at 24 bits give 12.
    const qsizetype stride = ((qsizetype(img.width()) * bits + 31) / 32) * 4;
    QByteArray out;
    out.reserve(40 + (mono ? 8 : 0) + stride * img.height());
    le32(out, 40);
    le32(out, quint32(img.width()));
    // A positive height declares the rows bottom-up, so the loop below has to run from the last
    // row to the first.
    le32(out, quint32(img.height()));
    le16(out, 1);
    le16(out, quint16(bits));
    le32(out, 0); // no compression
    le32(out, quint32(stride * img.height()));
    le32(out, 3780); // 96 dots per inch
    le32(out, 3780);
    le32(out, mono ? 2 : 0);
    le32(out, 0);
    // Palette entry 0 is black and entry 1 white, so a set bit below means a white pixel.
    if (mono) {
        le32(out, 0x000000);
        le32(out, 0xFFFFFF);
    }
    QByteArray row(stride, '\0');
    for (int y = img.height() - 1; y >= 0; --y) {
        // Clearing matters for the one-bit case, which only sets bits: white pixels of the
        // previous row would otherwise remain. It also keeps the padding zero.
        row.fill('\0');
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // The leftmost pixel is the highest bit: x = 10 lands in byte 1 with mask 0x80 >> 2 =
            // 0x20.
            if (mono) {
                if (line[x] & 0xFFFFFF)
                    row[x >> 3] = char(row[x >> 3] | (0x80 >> (x & 7)));
            } else {
                row[3 * x] = char(qBlue(line[x]));
                row[3 * x + 1] = char(qGreen(line[x]));
                row[3 * x + 2] = char(qRed(line[x]));
            }
        }
        out += row;
    }
    return out;
}
} // namespace

WmfWriter::WmfWriter(const QRect& frame, int unitsPerInch) : m_frame(frame), m_unitsPerInch(unitsPerInch) {}

// The size counts 16-bit words including the record's own head: two for the size, one for the
// function. An odd paramBytes is rounded up, so the caller must append the pad byte itself; a
// comment of 3 bytes has 7 parameter bytes and makes 3 + 4 = 7 words. Players step from record to
// record by this size, so a wrong count garbles everything after it.
void WmfWriter::begin(quint16 function, qsizetype paramBytes)
{
    const quint32 words = quint32(3 + (paramBytes + 1) / 2);
    m_maxRecordWords = std::max(m_maxRecordWords, words);
    le32(m_records, words);
    le16(m_records, function);
}

// Keeps the low 16 bits, so negative values come out in two's complement; coordinates go through
// coord first so that they do not wrap around.
void WmfWriter::put16(int v) { le16(m_records, quint16(v)); }
void WmfWriter::put32(quint32 v) { le32(m_records, v); }

void WmfWriter::putPoint(QPoint p)
{
    put16(coord(p.y()));
    put16(coord(p.x()));
}

void WmfWriter::putRect(const QRect& r)
{
    // QRect's right() and bottom() are inclusive; GDI's edges are one further.
    put16(coord(r.y() + r.height()));
    put16(coord(r.x() + r.width()));
    put16(coord(r.y()));
    put16(coord(r.x()));
}

void WmfWriter::setWindow(QPoint origin, QSize extent)
{
    begin(META_SETWINDOWORG, 4);
    putPoint(origin);
    begin(META_SETWINDOWEXT, 4);
    // The extent travels as a point because its record has the same order, height before width.
    putPoint(QPoint(extent.width(), extent.height()));
}

void WmfWriter::setBackgroundTransparent()
{
    begin(META_SETBKMODE, 4);
    put16(1);
    put16(0);
}

void WmfWriter::setTextColor(qint32 colourValue)
{
    begin(META_SETTEXTCOLOR, 4);
    // The mask clears the top byte, leaving three colour bytes; -1 becomes 0xFFFFFF.
    put32(quint32(colourValue) & 0xFFFFFF);
}

void WmfWriter::comment(const QByteArray& data)
{
    Q_ASSERT(data.size() <= MaxCommentBytes);
    begin(META_ESCAPE, 4 + data.size());
    put16(MFCOMMENT);
    put16(int(data.size()));
    m_records += data;
    if (data.size() % 2)
        m_records += '\0';
}

// Reuses the lowest freed slot before growing the table, as a player does: with slots 0 to 2 taken
// and 1 deleted, the next object gets 1, the one after it 3.
int WmfWriter::takeSlot()
{
    const qsizetype free = m_slots.indexOf(false);
    if (free >= 0) {
        m_slots[free] = true;
        return int(free);
    }
    m_slots.append(true);
    return int(m_slots.size()) - 1;
}

int WmfWriter::createPen(bool null, int width, qint32 colourValue)
{
    begin(META_CREATEPENINDIRECT, 10);
    put16(null ? 5 : 0); // PS_NULL or PS_SOLID
    put16(coord(width));
    put16(0);
    put32(quint32(colourValue) & 0xFFFFFF);
    return takeSlot();
}

int WmfWriter::createBrush(int style, qint32 colourValue, int hatch)
{
    begin(META_CREATEBRUSHINDIRECT, 8);
    put16(style);
    put32(quint32(colourValue) & 0xFFFFFF);
    put16(hatch);
    return takeSlot();
}

int WmfWriter::createFont(int height, bool bold, bool italic, bool underline, const QByteArray& face)
{
    // The face field holds 32 bytes at most, terminator included, so longer names are cut to 31.
    QByteArray name = face.left(31);
    name += '\0';
    // 18 is five 16-bit values plus eight single bytes; the name follows them.
    begin(META_CREATEFONTINDIRECT, 18 + name.size());
    put16(coord(height));
    put16(0); // width: as the face has it
    put16(0); // escapement
    put16(0); // orientation
    put16(bold ? 700 : 400);
    m_records += char(italic ? 1 : 0);
    m_records += char(underline ? 1 : 0);
    m_records += char(0); // strike-out
    m_records += char(0); // ANSI character set
    m_records += char(0); // output precision
    m_records += char(0); // clip precision
    m_records += char(3); // non-antialiased: the terminal shows one bit per pixel
    m_records += char(0); // pitch and family
    m_records += name;
    if (name.size() % 2)
        m_records += '\0';
    return takeSlot();
}

void WmfWriter::select(int slot)
{
    begin(META_SELECTOBJECT, 2);
    put16(slot);
}

void WmfWriter::deleteObject(int slot)
{
    begin(META_DELETEOBJECT, 2);
    put16(slot);
    // Freed only in step with the written record, so the next create call returns the same index
    // the player will assign.
    if (slot >= 0 && slot < m_slots.size())
        m_slots[slot] = false;
}

void WmfWriter::moveTo(QPoint p)
{
    begin(META_MOVETO, 4);
    putPoint(p);
}

void WmfWriter::lineTo(QPoint p)
{
    begin(META_LINETO, 4);
    putPoint(p);
}

void WmfWriter::polyline(const QList<QPoint>& points)
{
    // The point count is a 16-bit field. With 65536 points the first record takes 65535 and the
    // second the last two, sharing point 65534.
    constexpr qsizetype MaxPoints = 65535;
    if (points.isEmpty())
        return;
    qsizetype start = 0;
    do {
        const qsizetype n = std::min(MaxPoints, points.size() - start);
        begin(META_POLYLINE, 2 + 4 * n);
        put16(int(n));
        for (qsizetype i = start; i < start + n; ++i) {
            // Points in a polyline are stored x first, unlike those putPoint writes.
            put16(coord(points[i].x()));
            put16(coord(points[i].y()));
        }
        // The next record starts at this one's last point, so the line runs on unbroken.
        start += n - 1;
    } while (start + 1 < points.size());
}

void WmfWriter::rectangle(const QRect& r)
{
    begin(META_RECTANGLE, 8);
    putRect(r);
}

void WmfWriter::ellipse(const QRect& r)
{
    begin(META_ELLIPSE, 8);
    putRect(r);
}

void WmfWriter::textOut(QPoint topLeft, const QByteArray& text)
{
    const QByteArray t = text.left(32000);
    // The position comes after the text, so the pad byte must stand between them and is counted
    // here.
    begin(META_TEXTOUT, 2 + t.size() + (t.size() % 2) + 4);
    put16(int(t.size()));
    m_records += t;
    if (t.size() % 2)
        m_records += '\0';
    putPoint(topLeft);
}

void WmfWriter::stretchDib(const QRect& dest, const QImage& image)
{
    const QByteArray bits = dib(image);
    // 22 covers the fixed fields up to the bitmap. No padding is needed, as dib returns an even
    // number of bytes.
    begin(META_STRETCHDIB, 22 + bits.size());
    put32(SRCCOPY);
    put16(0); // colours are RGB values
    put16(image.height());
    put16(image.width());
    put16(0); // source y, x
    put16(0);
    put16(coord(dest.height()));
    put16(coord(dest.width()));
    putPoint(dest.topLeft());
    m_records += bits;
}

QByteArray WmfWriter::finish()
{
    // End of file.
    begin(0x0000, 0);

    QByteArray out;
    le32(out, PlaceableKey);
    le16(out, 0); // handle
    le16(out, quint16(coord(m_frame.left())));
    le16(out, quint16(coord(m_frame.top())));
    le16(out, quint16(coord(m_frame.left() + m_frame.width())));
    le16(out, quint16(coord(m_frame.top() + m_frame.height())));
    le16(out, quint16(m_unitsPerInch));
    le32(out, 0);
    // The checksum is the XOR of the ten 16-bit words written so far, so it must be computed
    // before anything else is appended.
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= quint16(quint8(out[i]) | (quint8(out[i + 1]) << 8));
    le16(out, sum);

    le16(out, 1);     // in memory
    le16(out, 9);     // header words
    le16(out, 0x300); // version
    // The size in words covers the 18-byte standard header and the records but not the placeable
    // header.
    le32(out, quint32((18 + m_records.size()) / 2));
    // m_slots never shrinks, so its size is the highest number of objects that existed at once,
    // not the number created.
    le16(out, quint16(std::max<qsizetype>(1, m_slots.size())));
    le32(out, m_maxRecordWords);
    le16(out, 0);
    out += m_records;
    m_records.clear();
    return out;
}

} // namespace graphics
