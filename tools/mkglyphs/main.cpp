// mkglyphs: writes the terminal's glyph files Font0.BMP .. Font9.BMP from the system's bitmap fonts.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QVector>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

// One decoded font, the common result of both readers. All glyphs share one cell size, and pixel
// (x, y) is at y * width + x: in an 8 pixel wide font, (3, 2) is element 19.
struct Glyphs {
    int width = 0;
    int height = 0;
    std::map<char32_t, QVector<quint8>> byChar; // width * height pixels, 1 = ink
};

std::optional<QByteArray> gunzip(const QString& path)
{
    gzFile f = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return std::nullopt;
    QByteArray out;
    char buf[65536];
    int n;
    // gzread gives 0 at the end of the data and a negative value on error, so the last n decides
    // whether the bytes are returned.
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out.append(buf, n);
    const bool ok = n == 0;
    gzclose(f);
    if (!ok)
        return std::nullopt;
    return out;
}

// A read outside the data gives 0, so header fields can be fetched before their presence is
// checked. The bytes 72 B5 4A 86 give 0x864AB572; the top byte is widened first because shifting
// it as an int could reach the sign bit.
quint32 le32(const QByteArray& d, qsizetype at)
{
    if (at < 0 || at + 4 > d.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(d.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}

// Decodes one UTF-8 code point at d[i], advancing i.
char32_t utf8At(const QByteArray& d, qsizetype& i)
{
    const uchar c = uchar(d[i++]);
    // The lead byte tells how many continuation bytes follow, each adding six bits. For C3 A4, one
    // follows: 0x03 << 6 | 0x24 is 0xE4. Data ending inside a character ends the loop early.
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t u = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : more == 1 ? c & 0x1F : c;
    while (more-- > 0 && i < d.size())
        u = (u << 6) | (uchar(d[i++]) & 0x3F);
    return u;
}

// PC screen fonts (PSF1 and PSF2) with their Unicode table; only single code points are mapped,
// sequences (combining forms) are skipped.
std::optional<Glyphs> readPsf(const QByteArray& d)
{
    Glyphs g;
    qsizetype glyphStart, glyphBytes, count;
    bool psf2;
    bool hasTable;
    // A PSF1 header has four bytes: two of magic, the mode and the glyph height. The width is
    // fixed at 8, so a row is one byte and the height is also the glyph size.
    if (d.size() >= 4 && uchar(d[0]) == 0x36 && uchar(d[1]) == 0x04) {
        psf2 = false;
        const uchar mode = uchar(d[2]);
        g.width = 8;
        g.height = uchar(d[3]);
        glyphStart = 4;
        glyphBytes = g.height;
        count = (mode & 1) ? 512 : 256;
        hasTable = mode & 0x06;
    } else if (d.size() >= 32 && le32(d, 0) == 0x864ab572) {
        psf2 = true;
        // The header states its own length, so glyphs are found even behind a header longer than
        // 32 bytes.
        glyphStart = le32(d, 8);
        hasTable = le32(d, 12) & 1;
        count = le32(d, 16);
        glyphBytes = le32(d, 20);
        g.height = int(le32(d, 24));
        g.width = int(le32(d, 28));
    } else {
        return std::nullopt;
    }
    const int rowBytes = (g.width + 7) / 8;
    // A font without a Unicode table is refused because its glyphs could not be assigned to
    // characters. glyph() does no bounds checks and relies on the size conditions here.
    if (!hasTable || g.width < 1 || g.width > 64 || g.height < 1 || g.height > 64
        || glyphBytes < qsizetype(rowBytes) * g.height || glyphStart + count * glyphBytes > d.size())
        return std::nullopt;
    auto glyph = [&](qsizetype n) {
        QVector<quint8> px(g.width * g.height);
        const auto* p = reinterpret_cast<const uchar*>(d.constData() + glyphStart + n * glyphBytes);
        // The highest bit is the leftmost pixel: x = 10 reads bit 5 of the row's second byte.
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                px[y * g.width + x] = (p[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
        return px;
    };
    // The Unicode table starts right after the last glyph and holds one variable-length entry per
    // glyph, in glyph order, so i must end each round exactly behind an entry's terminator.
    qsizetype i = glyphStart + count * glyphBytes;
    for (qsizetype n = 0; n < count && i < d.size(); ++n) {
        const QVector<quint8> px = glyph(n);
        bool inSequence = false;
        if (psf2) {
            // In PSF2, 0xFF ends an entry and 0xFE starts a sequence. Neither byte occurs in
            // UTF-8, so looking at one byte is enough before decoding.
            while (i < d.size() && uchar(d[i]) != 0xFF) {
                if (uchar(d[i]) == 0xFE) {
                    inSequence = true;
                    ++i;
                    continue;
                }
                const char32_t u = utf8At(d, i);
                // Once a sequence has begun, the rest of the entry is decoded only to move i
                // forward. emplace keeps the first glyph when a code point appears twice.
                if (!inSequence)
                    g.byChar.emplace(u, px);
            }
            ++i;
        } else {
            // PSF1 entries are little-endian 16-bit units, with 0xFFFF as terminator and 0xFFFE as
            // start of a sequence.
            for (; i + 1 < d.size(); i += 2) {
                const char16_t u = char16_t(uchar(d[i]) | (uchar(d[i + 1]) << 8));
                if (u == 0xFFFF)
                    break;
                if (u == 0xFFFE)
                    inSequence = true;
                else if (!inSequence)
                    g.byChar.emplace(u, px);
            }
            i += 2;
        }
    }
    return g;
}

// X11 portable compiled fonts (PCF) with a Unicode (ISO 10646) encoding.
class PcfReader {
public:
    explicit PcfReader(const QByteArray& d) : m_d(d) {}

    std::optional<Glyphs> read()
    {
        if (!m_d.startsWith("\1fcp"))
            return std::nullopt;
        const quint32 tables = le32(m_d, 4);
        // Directory entries are 16 bytes long from offset 8, with the table type first and its
        // file offset in the last four bytes. The limit of 64 bounds the loop when the count is
        // damaged.
        for (quint32 t = 0; t < tables && t < 64; ++t) {
            const qsizetype e = 8 + t * 16;
            m_tables[le32(m_d, e)] = qsizetype(le32(m_d, e + 12));
        }
        enum : quint32 { Accel = 1 << 1, Metrics = 1 << 2, Bitmaps = 1 << 3, Encodings = 1 << 5, BdfAccel = 1 << 8 };
        // The BDF accelerator table is preferred when present; both kinds have the same layout up
        // to the fields read here.
        const quint32 accel = m_tables.count(BdfAccel) ? BdfAccel : Accel;
        if (!m_tables.count(accel) || !m_tables.count(Metrics) || !m_tables.count(Bitmaps)
            || !m_tables.count(Encodings))
            return std::nullopt;

        // Font ascent and descent give the cell height; glyphs are placed on the baseline.
        qsizetype at = begin(accel) + 8;
        // The eight bytes skipped after the format word are flags; the two font-wide measures
        // follow them.
        const int ascent = int(i32(at)), descent = int(i32(at + 4));

        struct Metric {
            int left, right, width, ascent, descent;
        };
        QVector<Metric> metrics;
        at = begin(Metrics);
        // Compressed metrics store five bytes per glyph, each offset by 0x80, so 0x88 means 8 and
        // 0x7F means -1.
        if (m_format & 0x100) {
            const int n = u16(at);
            at += 2;
            for (int k = 0; k < n; ++k, at += 5) {
                auto b = [&](int o) {
                    return int(uchar(m_d.at(at + o))) - 0x80;
                };
                metrics.push_back({b(0), b(1), b(2), b(3), b(4)});
            }
        } else {
            const int n = int(i32(at));
            at += 4;
            // Uncompressed entries take 12 bytes: the five values read here and a 16-bit attribute
            // field that is skipped.
            for (int k = 0; k < n; ++k, at += 12)
                metrics.push_back({s16(at), s16(at + 2), s16(at + 4), s16(at + 6), s16(at + 8)});
        }

        at = begin(Bitmaps);
        const quint32 bitmapFormat = m_format;
        const int glyphCount = int(i32(at));
        // Metrics and bitmaps are matched by index, so unequal counts would pair glyphs with wrong
        // sizes.
        if (glyphCount != metrics.size())
            return std::nullopt;
        QVector<qsizetype> offsets;
        for (int k = 0; k < glyphCount; ++k)
            offsets.push_back(qsizetype(i32(at + 4 + 4 * k)));
        // Four 32-bit total sizes, one for each possible row padding, lie between the offsets and
        // the bitmap data; they make up the 16.
        const qsizetype data = at + 4 + 4 * glyphCount + 16;
        // Padding and unit are powers of two in bytes, so format bits of 2 mean 4. These values
        // are taken now because glyph() runs after begin(Encodings) has replaced m_format.
        const int pad = 1 << (bitmapFormat & 3);
        const int unit = 1 << ((bitmapFormat >> 4) & 3);
        const bool msByte = bitmapFormat & 4, msBit = bitmapFormat & 8;

        Glyphs g;
        g.height = ascent + descent;
        // The widest advance becomes the cell width for all glyphs.
        for (const Metric& m : metrics)
            g.width = std::max(g.width, m.width);
        if (g.width < 1 || g.width > 64 || g.height < 1 || g.height > 64)
            return std::nullopt;

        auto glyph = [&](int k) {
            const Metric& m = metrics[k];
            QVector<quint8> px(g.width * g.height);
            const int w = m.right - m.left, h = m.ascent + m.descent;
            // Rows are rounded up to whole bytes, then to the padding: 6 pixels with a padding of
            // 4 need 1 byte and occupy 4.
            const int rowBytes = ((w + 7) / 8 + pad - 1) / pad * pad;
            for (int y = 0; y < h; ++y) {
                QByteArray row = m_d.mid(data + offsets[k] + qsizetype(y) * rowBytes, rowBytes);
                if (row.size() < rowBytes)
                    break;
                // When byte and bit order differ, the bytes within each unit are reversed;
                // afterwards the pixels run through the row from byte to byte.
                if (msByte != msBit && unit > 1) {
                    for (int u = 0; u + unit <= rowBytes; u += unit)
                        std::reverse(row.begin() + u, row.begin() + u + unit);
                }
                for (int x = 0; x < w; ++x) {
                    const uchar b = uchar(row[x / 8]);
                    const int bit = msBit ? 7 - x % 8 : x % 8;
                    // Moves the glyph's own box into the cell. With a font ascent of 8 and a glyph
                    // ascent of 5, its top row lands in cell row 3; ink outside the cell is
                    // dropped.
                    const int cx = m.left + x, cy = ascent - m.ascent + y;
                    if (((b >> bit) & 1) && cx >= 0 && cx < g.width && cy >= 0 && cy < g.height)
                        px[cy * g.width + cx] = 1;
                }
            }
            return px;
        };

        at = begin(Encodings);
        // The second byte's range comes before the first byte's. The step of 10 also passes the
        // default character, leaving the glyph indices.
        const int min2 = s16(at), max2 = s16(at + 2), min1 = s16(at + 4), max1 = s16(at + 6);
        at += 10;
        for (int b1 = min1; b1 <= max1; ++b1) {
            for (int b2 = min2; b2 <= max2; ++b2, at += 2) {
                const int k = u16(at);
                // 0xFFFF marks a code without a glyph, and u16() returns the same value past the
                // end, so a short table just maps fewer characters. Bytes 0x20 and 0xAC combine to
                // U+20AC.
                if (k != 0xFFFF && k < glyphCount)
                    g.byChar.emplace(char32_t(b1 << 8 | b2), glyph(k));
            }
        }
        return g;
    }

private:
    // Selects a table as well as locating it: m_format then sets the byte order for i32(), u16()
    // and s16(), so a table's fields must be read before the next call. The format word itself is
    // little-endian in every table.
    qsizetype begin(quint32 type)
    {
        const qsizetype at = m_tables[type];
        m_format = le32(m_d, at);
        return at + 4;
    }
    quint32 i32(qsizetype at) const
    {
        if (!(m_format & 4))
            return le32(m_d, at);
        const auto* p = reinterpret_cast<const uchar*>(m_d.constData() + at);
        return at + 4 > m_d.size() ? 0 : (quint32(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    }
    int u16(qsizetype at) const
    {
        if (at + 2 > m_d.size())
            return 0xFFFF;
        const uchar a = uchar(m_d[at]), b = uchar(m_d[at + 1]);
        return (m_format & 4) ? (a << 8 | b) : (b << 8 | a);
    }
    // The narrowing to 16 bits restores the sign: 0xFFFE becomes -2.
    int s16(qsizetype at) const { return int(qint16(quint16(u16(at)))); }

    // Only a reference is kept, so the font data must outlive the reader.
    const QByteArray& m_d;
    std::map<quint32, qsizetype> m_tables;
    quint32 m_format = 0;
};

// Windows-1252 codes 0x80..0x9F; 0 where the code page leaves the code unassigned.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns 0 for codes to be left blank. From 0xA0 up the code page agrees with Unicode, so 0xE4
// stays 0xE4 while 0x80 becomes 0x20AC.
char32_t unicodeOf(int code)
{
    if (code < 0x20 || code == 0x7F)
        return 0; // control codes have no picture
    if (code >= 0x80 && code < 0xA0)
        return kCp1252High[code - 0x80];
    return char32_t(code);
}

struct Cells {
    int width = 0;
    int height = 0;
    QVector<quint8> px; // 256 cells side by side: (256 * width) x height
    // A pixel row runs through all 256 cells before the next row starts. With a width of 8, code
    // 65 at (2, 1) is element 2048 + 520 + 2 = 2570.
    void set(int c, int x, int y) { px[y * 256 * width + c * width + x] = 1; }
    bool at(int c, int x, int y) const { return px[y * 256 * width + c * width + x]; }
};

// The 256 codes of Windows-1252 from a font, each glyph placed at (dx, dy) in a cell of the given size.
Cells layout(const Glyphs& g, int width, int height, int dx, int dy)
{
    Cells cells{width, height, QVector<quint8>(256 * width * height)};
    for (int c = 0; c < 256; ++c) {
        const char32_t u = unicodeOf(c);
        // A code with no picture or no glyph in the font keeps its zeroed, blank cell.
        const auto it = u ? g.byChar.find(u) : g.byChar.end();
        if (it == g.byChar.end())
            continue;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (it->second[y * g.width + x] && x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height)
                    cells.set(c, x + dx, y + dy);
    }
    return cells;
}

// Bold from regular: each glyph OR-ed with itself moved one pixel right, clipped to its cell.
Cells emboldened(const Cells& in)
{
    // Ink is read from the unchanged input; reading the copy would carry each pixel on to the
    // cell's right edge.
    Cells out = in;
    for (int c = 0; c < 256; ++c)
        for (int y = 0; y < in.height; ++y)
            for (int x = 1; x < in.width; ++x)
                if (in.at(c, x - 1, y))
                    out.set(c, x, y);
    return out;
}

bool save(const Cells& cells, const QString& path)
{
    QImage img(256 * cells.width, cells.height, QImage::Format_Mono);
    // Index 0 is white paper and 1 black ink, matching the values in px.
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    img.fill(0);
    for (int y = 0; y < cells.height; ++y)
        for (int x = 0; x < 256 * cells.width; ++x)
            if (cells.px[y * 256 * cells.width + x])
                img.setPixel(x, y, 1);
    return img.save(path, "BMP");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR CONSOLEFONTS_DIR X11_MISC_DIR\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QDir psfDir(QString::fromLocal8Bit(argv[2])), pcfDir(QString::fromLocal8Bit(argv[3]));

    auto load = [&](const QDir& dir, const char* name) -> Glyphs {
        const QString path = dir.filePath(QString::fromLatin1(name));
        const std::optional<QByteArray> raw = gunzip(path);
        std::optional<Glyphs> g;
        // The reader is chosen by the file's first bytes, not its name. Any failure ends the
        // program, so callers always get a usable font.
        if (raw)
            g = raw->startsWith("\1fcp") ? PcfReader(*raw).read() : readPsf(*raw);
        if (!g) {
            std::fprintf(stderr, "mkglyphs: cannot read %s\n", qPrintable(path));
            std::exit(1);
        }
        return *g;
    };
    auto exact = [](const Glyphs& g, int w, int h) {
        if (g.width != w || g.height != h) {
            std::fprintf(stderr, "mkglyphs: expected a %d x %d font, got %d x %d\n", w, h, g.width, g.height);
            std::exit(1);
        }
        return layout(g, w, h, 0, 0);
    };

    Cells fonts[10];
    fonts[0] = exact(load(psfDir, "Lat15-VGA8.psf.gz"), 8, 8);
    // No 8 x 10 source exists: the 6 x 10 design centred in an 8 pixel wide cell.
    const Glyphs misc6x10 = load(pcfDir, "6x10.pcf.gz");
    if (misc6x10.width != 6 || misc6x10.height != 10) {
        std::fprintf(stderr, "mkglyphs: 6x10.pcf.gz is %d x %d\n", misc6x10.width, misc6x10.height);
        return 1;
    }
    // Six columns in a cell of eight leave two, so a shift of 1 puts one blank column on each
    // side.
    fonts[1] = layout(misc6x10, 8, 10, 1, 0);
    fonts[2] = exact(load(psfDir, "Lat15-VGA14.psf.gz"), 8, 14);
    fonts[3] = exact(load(psfDir, "Lat15-VGA16.psf.gz"), 8, 16);
    fonts[4] = exact(load(pcfDir, "4x6.pcf.gz"), 4, 6);
    // The bold versions are derived from fonts 0 and 1, which must be laid out before this.
    fonts[5] = emboldened(fonts[0]);
    fonts[6] = emboldened(fonts[1]);
    fonts[7] = exact(load(psfDir, "Lat15-TerminusBoldVGA14.psf.gz"), 8, 14);
    fonts[8] = exact(load(psfDir, "Lat15-TerminusBoldVGA16.psf.gz"), 8, 16);
    fonts[9] = exact(load(psfDir, "Lat15-Terminus32x16.psf.gz"), 16, 32);

    // All sources have been read by now, so an unreadable font ends the run before any output is
    // created.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "mkglyphs: cannot create %s\n", qPrintable(out));
        return 1;
    }
    for (int n = 0; n < 10; ++n) {
        const QString path = QDir(out).filePath(QStringLiteral("Font%1.BMP").arg(n));
        if (!save(fonts[n], path)) {
            std::fprintf(stderr, "mkglyphs: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
