// Drawing files: metafiles that give back every object, that other programs show, foreign
// metafiles, hostile files, failed saves and the bitmap of the display.
#include <QFontMetrics>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "graphics/drawing.h"
#include "graphics/drawingfile.h"
#include "graphics/drawingmodel.h"
#include "graphics/objectpainter.h"
#include "graphics/picturefile.h"
#include "graphics/wmfreader.h"
#include "support/wmfbuilder.h"

#include <bit>
#include <cmath>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace graphics;

namespace {

// The first field in which a and b differ ("" when none); selection and ids are not kept.
QString difference(const DrawObject& a, const DrawObject& b, const QString& at = QStringLiteral("object"))
{
    // Yields an empty string for equal values, otherwise the path, the field and both values, such
    // as "object.fillStyle: 0 != 1". Enums are printed as plain integers.
    auto differs = [&](const char* field, const auto& x, const auto& y) -> QString {
        if (x == y)
            return {};
        QString s;
        if constexpr (std::is_enum_v<std::decay_t<decltype(x)>>)
            QDebug(&s) << int(x) << "!=" << int(y);
        else
            QDebug(&s) << x << "!=" << y;
        return QStringLiteral("%1.%2: %3").arg(at, QLatin1String(field), s);
    };
    QString d;
    // The comparisons in this list have all run before the loop starts, and the loop keeps the
    // first that is not empty, so the order of the list decides which field is reported. The
    // number of members is compared here too, which the descent into groups further down relies
    // on.
    for (const QString& f :
         {differs("kind", a.kind, b.kind), differs("box", a.box(), b.box()), differs("points", a.points, b.points),
          differs("fillStyle", a.fillStyle, b.fillStyle), differs("fillColor", a.fillColor, b.fillColor),
          differs("penColor", a.penColor, b.penColor), differs("drawMode", a.drawMode, b.drawMode),
          differs("tag", a.tag, b.tag), differs("fontName", a.fontName, b.fontName),
          differs("fontBold", a.fontBold, b.fontBold), differs("fontItalic", a.fontItalic, b.fontItalic),
          differs("fontUnderline", a.fontUnderline, b.fontUnderline), differs("text", a.text, b.text),
          differs("members", a.members.size(), b.members.size())})
        if (d.isEmpty())
            d = f;
    // Doubles are compared by their bits, without tolerance: a width that came back off by the
    // last binary digit counts as a difference, and so does -0.0 in place of 0.0. Two NaNs with
    // the same bits count as equal, which == would deny.
    if (d.isEmpty() && std::bit_cast<quint64>(a.penWidth) != std::bit_cast<quint64>(b.penWidth))
        d = QStringLiteral("%1.penWidth: %2 != %3").arg(at).arg(a.penWidth).arg(b.penWidth);
    if (d.isEmpty() && std::bit_cast<quint64>(a.fontSize) != std::bit_cast<quint64>(b.fontSize))
        d = QStringLiteral("%1.fontSize: %2 != %3").arg(at).arg(a.fontSize).arg(b.fontSize);
    // The format is part of the comparison, so a picture with the same colours in another pixel
    // format is reported. Objects without a picture hold null images on both sides and pass.
    if (d.isEmpty() && (a.picture.format() != b.picture.format() || a.picture != b.picture))
        d = QStringLiteral("%1.picture: format %2 / %3, size %4x%5 / %6x%7 or pixels differ")
                .arg(at)
                .arg(a.picture.format())
                .arg(b.picture.format())
                .arg(a.picture.width())
                .arg(a.picture.height())
                .arg(b.picture.width())
                .arg(b.picture.height());
    // Runs only while nothing differs, so both groups are known to have the same number of members
    // and b.members[i] exists. The path grows with each level, for example
    // "objects[0].members[1].text".
    for (qsizetype i = 0; d.isEmpty() && i < a.members.size(); ++i)
        d = difference(a.members[i], b.members[i], QStringLiteral("%1.members[%2]").arg(at).arg(i));
    return d;
}

// Compares two drawings object by object and in order, so the same objects in another stacking
// order are a difference. The sizes go first because the loop indexes b with the positions of a.
QString difference(const QList<DrawObject>& a, const QList<DrawObject>& b)
{
    if (a.size() != b.size())
        return QStringLiteral("%1 objects != %2").arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        if (QString d = difference(a[i], b[i], QStringLiteral("objects[%1]").arg(i)); !d.isEmpty())
            return d;
    return {};
}

// Corners are pixels that belong to the object: 10, 5, 49, 24 is 40 x 20 pixels. They are stored
// as given, without sorting or limiting, so the tests can also make boxes outside the display.
DrawObject box(ObjKindCode kind, int x1, int y1, int x2, int y2, int fill = FillNone)
{
    DrawObject o;
    o.kind = kind;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.fillStyle = fill;
    return o;
}

// For lines and polylines the points are the source and the box follows from them, so updateBox()
// has to come after the points are set.
DrawObject lines(ObjKindCode kind, const QList<QPoint>& points)
{
    DrawObject o;
    o.kind = kind;
    o.points = points;
    o.updateBox();
    return o;
}

// A text object with its box as the editor makes it.
DrawObject text(int x1, int y1, const QString& s, const QString& font = {}, double size = 0.6, bool bold = false)
{
    DrawObject o;
    o.kind = ObjKindCode::Text;
    o.fontBold = bold;
    o.text = s;
    o.fontName = font;
    o.fontSize = size;
    o.x1 = x1, o.y1 = y1;
    // The font is made from the object itself, so name, size and weight must be set before this
    // line. Measured sizes depend on the fonts installed, which is why the tests compute text
    // boxes instead of writing numbers down.
    const QFontMetrics fm(textFont(o));
    // Starts at 1 so that an empty text still gets a box one pixel wide.
    int w = 1;
    for (const QString& line : s.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    // Both far edges are inclusive, hence the -1. Two lines of a font 14 pixels high at y1 = 30
    // give y2 = 30 + 28 - 1 = 57.
    o.x2 = x1 + w - 1;
    o.y2 = y1 + std::max(1, fm.height() * int(s.count(QLatin1Char('\n')) + 1)) - 1;
    return o;
}

// The box fits the image pixel for pixel: 16 x 12 pixels at 60, 20 reach to 75, 31. A test that
// wants a stretched picture changes x2 and y2 afterwards.
DrawObject picture(int x1, int y1, const QImage& img)
{
    DrawObject o = box(ObjKindCode::Picture, x1, y1, x1 + img.width() - 1, y1 + img.height() - 1);
    o.picture = img;
    return o;
}

// The box of a group is worked out from its members, so they have to be in place before
// updateBox().
DrawObject group(const QList<DrawObject>& members)
{
    DrawObject g;
    g.kind = ObjKindCode::Group;
    g.members = members;
    g.updateBox();
    return g;
}

// Red follows x, green follows y and blue both, so a picture that comes back mirrored or with its
// axes swapped does not compare equal. Values wrap at 256: column 18 has red 270 % 256 = 14.
QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 15 % 256, y * 21 % 256, (x + y) * 7 % 256));
    return img;
}

// A black diagonal on white, plus one black pixel in the top right corner. The corner keeps a
// square picture from looking the same after rows and columns are swapped.
QImage mono(int w, int h)
{
    QImage img(w, h, QImage::Format_Mono);
    img.setColor(0, qRgb(0, 0, 0));
    img.setColor(1, qRgb(255, 255, 255));
    img.fill(1);
    for (int i = 0; i < std::min(w, h); ++i)
        img.setPixel(i, i, 0);
    img.setPixel(w - 1, 0, 0);
    return img;
}

// Nine pixels per row are no multiple of four, so the rows of this 8-bit image carry padding
// bytes. Code that copies pixels without minding the row length would shift the picture.
QImage indexed()
{
    QImage img(9, 5, QImage::Format_Indexed8);
    img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 30, 60)});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            img.setPixel(x, y, uint((x + y) % 3));
    return img;
}

// Alpha runs from 0 in the first column to 252 in the last. The first column still has colour
// values although it is invisible, and an exact round trip has to keep those as well.
QImage translucent()
{
    QImage img(8, 6, QImage::Format_ARGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixel(x, y, qRgba(x * 30, 255 - y * 40, 90, x * 36));
    return img;
}

QImage grey()
{
    QImage img(7, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x)
            img.setPixel(x, y, qRgb(x * 40, x * 40, x * 40));
    return img;
}

// The fixed seed gives the same pixels on every run. Random pixels hardly compress, so the PNG
// stays near its raw size: 250 x 190 x 3 bytes are 142500. The alpha byte is forced to 255 because
// the random number fills all 32 bits.
QImage noise(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator gen(27);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, gen.generate() | 0xFF000000u);
    return img;
}

// Wraps a rectangle in the given number of groups, one inside the other; 0 levels give the bare
// rectangle. Used to hit the limit of nesting exactly and to go one beyond it.
DrawObject nested(int levels)
{
    DrawObject o = box(ObjKindCode::Rectangle, 1, 1, 5, 5);
    for (int i = 0; i < levels; ++i)
        o = group({o});
    return o;
}

// The records of a metafile after its headers: offset and size in bytes.
QList<std::pair<qsizetype, qsizetype>> records(const QByteArray& wmf)
{
    QList<std::pair<qsizetype, qsizetype>> r;
    // 22 bytes of placeable header and 18 bytes of metafile header come first, so a file without
    // the placeable header cannot be walked with this.
    qsizetype pos = 22 + 18;
    while (pos + 6 <= wmf.size()) {
        // A record starts with its size as a 32-bit count of 16-bit words, which includes the size
        // field itself, followed by the function number. The end record has function 0; it is put
        // in the list before the walk stops. The size must be above zero, as it is what moves the
        // position on.
        const qsizetype words = qFromLittleEndian<quint32>(wmf.constData() + pos);
        r.append({pos, words * 2});
        if (qFromLittleEndian<quint16>(wmf.constData() + pos + 4) == 0)
            break;
        pos += words * 2;
    }
    return r;
}

quint16 functionAt(const QByteArray& wmf, qsizetype pos)
{
    return qFromLittleEndian<quint16>(wmf.constData() + pos + 4);
}

// Offset of the first comment record's payload (after function, escape and byte count).
qsizetype firstCommentPayload(const QByteArray& wmf)
{
    // 0x0626 is the escape record. The 10 bytes skipped are size (4), function (2), escape number
    // (2) and byte count (2), so the byte count lies at the returned offset - 2. The result is -1
    // when there is no such record.
    for (const auto& [pos, size] : records(wmf))
        if (functionAt(wmf, pos) == 0x0626)
            return pos + 10;
    return -1;
}

// Overwrites four bytes in place, little-endian as in the file. The write detaches the array, so a
// copy of a good file can be damaged while the good one stays as it was. The four bytes must lie
// inside the array.
void put32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// A short text form for expected values: kind, box, then what matters for that kind. A solid
// rectangle reads "2 10,34 49,53 f0", a picture "11 100,36 115,43 16x8". Colours, pens, tags and
// members are not part of it.
QString summary(const DrawObject& o)
{
    QString s = QStringLiteral("%1 %2,%3 %4,%5").arg(int(o.kind)).arg(o.x1).arg(o.y1).arg(o.x2).arg(o.y2);
    if (o.kind == ObjKindCode::Text)
        s += QStringLiteral(" '%1' %2 %3%4")
                 .arg(o.text, o.fontName)
                 .arg(o.fontSize)
                 .arg(o.fontBold ? QStringLiteral(" fett") : QString());
    if (o.kind == ObjKindCode::Picture)
        s += QStringLiteral(" %1x%2").arg(o.picture.width()).arg(o.picture.height());
    if (o.kind == ObjKindCode::Rectangle || o.kind == ObjKindCode::Ellipse)
        s += QStringLiteral(" f%1").arg(o.fillStyle);
    return s;
}

QStringList summaries(const QList<DrawObject>& objects)
{
    QStringList s;
    for (const DrawObject& o : objects)
        s << summary(o);
    return s;
}

// A bitmap record of w x h pixels, one bit each, at (x, y).
QByteArray monoDib(int w, int h)
{
    QByteArray dib;
    // Appends the lowest bytes of v, least significant first, as bitmap headers and metafiles
    // expect.
    auto put = [&](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            dib += char((v >> (8 * i)) & 0xFF);
    };
    // Rows of a bitmap are padded to 32 bits: 16 pixels need (16 + 31) / 32 = 1 unit of 4 bytes,
    // 4096 pixels need 512 bytes.
    const int stride = ((w + 31) / 32) * 4;
    // The 40-byte bitmap header: its size, width, height, one plane, one bit per pixel, no
    // compression; then the size of the pixel data, the resolution left at 0 and two colours.
    // Black and white follow as the colour table, so a 16 x 8 bitmap takes 40 + 8 + 32 = 80 bytes.
    put(40, 4), put(quint32(w), 4), put(quint32(h), 4), put(1, 2), put(1, 2), put(0, 4);
    put(quint32(stride * h), 4), put(0, 4), put(0, 4), put(2, 4), put(0, 4);
    put(0x000000, 4), put(0xFFFFFF, 4);
    dib += QByteArray(stride * h, '\x55');
    return dib;
}

// A folder no file can be created in, also for root: write permission taken away and, where
// that does not hold (root), the file system's immutable flag.
class LockedFolder {
public:
    explicit LockedFolder(const QString& path) : m_path(path)
    {
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        // Root may write despite the permissions, so only a real attempt tells whether the folder
        // is closed. Where the permissions suffice, no flag is set and nothing has to be undone
        // for it.
        if (!canCreate())
            return;
        // The descriptor stays open for the life of the object, because the destructor needs it to
        // take the flag off again.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The flags are read first and one bit is added, so the folder's other attributes survive.
        // File systems without these flags, or a missing privilege, make a call fail; the folder
        // then stays writable and locked() reports it.
        if (m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    // Undoes the steps in reverse. The flag has to go first, since an immutable folder refuses a
    // change of permissions, and both must be gone before the temporary directory around it can be
    // deleted.
    ~LockedFolder()
    {
        if (m_immutable) {
            int flags = 0;
            if (::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
            }
        }
        if (m_fd >= 0)
            ::close(m_fd);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Tries again on each call instead of trusting what the constructor did, so the answer holds
    // for whichever way the folder was locked.
    bool locked() const { return !canCreate(); }

private:
    // Creates a file and removes it at once. The removal matters: saveFailures() expects the
    // folder to be empty afterwards.
    bool canCreate() const
    {
        QFile probe(m_path + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.remove();
        return true;
    }
    QString m_path;
    int m_fd = -1;
    // True only after this object has set the flag itself; otherwise the destructor leaves the
    // flags alone.
    bool m_immutable = false;
};

} // namespace

// Tests of writing, reading and saving drawings for a display of 240 x 64 pixels. The writers take
// that size, while the readers take the largest coordinates, 239 and 63. Object coordinates count
// y upwards from the bottom row, metafile and bitmap rows count downwards, so a row r of the file
// is y = 63 - r; most expected numbers follow from that.
class tst_drawingfile : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    // Runs before each data row, not just once per test, so no row finds files that another has
    // left.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    // Destroying the directory object deletes the folder with its contents; anything that locks a
    // folder inside has to be gone by then.
    void cleanup() { m_dir.reset(); }

    void roundTripIsExact_data()
    {
        QTest::addColumn<QList<DrawObject>>("objects");
        // A lower bound for the comment records that carry the model. It shows that a large
        // drawing is really split up and not just that it loads.
        QTest::addColumn<int>("minComments");

        // Even a drawing without objects carries a model, hence one comment.
        QTest::newRow("empty drawing") << QList<DrawObject>() << 1;

        DrawObject red = box(ObjKindCode::Rectangle, 10, 5, 49, 24, FillSolid);
        // Colours have red in the lowest byte: 0x0000FF is red, 0x00FF00 green and 0xFF0000 blue.
        red.fillColor = 0x0000FF;
        red.penColor = 0x00FF00;
        red.penWidth = 3;
        // Coordinates outside the display, one of them too large for the 16-bit numbers of
        // metafile records. They come back exactly only if they are taken from the model and not
        // from the drawn shapes.
        DrawObject hatched = box(ObjKindCode::Rectangle, -20, -3, 40000, 70000, FillHatched);
        hatched.penWidth = 0.5;
        DrawObject noOutline = box(ObjKindCode::Ellipse, 100, 10, 130, 40, FillSolid);
        noOutline.penWidth = 0;
        noOutline.penColor = ColourWhite;
        noOutline.drawMode = DrawModeCode::Alternate;
        // Includes the smallest cases: an ellipse of one pixel, a line whose ends coincide, and a
        // closed polyline that repeats its first point and leaves the display. None of them may be
        // dropped or simplified.
        QTest::newRow("shapes and their attributes")
            << QList<DrawObject>{red,
                                 hatched,
                                 noOutline,
                                 box(ObjKindCode::Ellipse, 0, 0, 0, 0),
                                 lines(ObjKindCode::Line, {{0, 0}, {239, 63}}),
                                 lines(ObjKindCode::Line, {{7, 7}, {7, 7}}),
                                 lines(ObjKindCode::Polyline, {{150, 10}, {160, 50}, {170, 10}, {-5, 2}, {150, 10}})}
            << 1;

        DrawObject styled =
            text(20, 30, QStringLiteral("Größe: 5 €\nÄÖÜ äöü ß"), QStringLiteral("DejaVu Serif"), 1.25, true);
        styled.fontUnderline = true;
        styled.penColor = 0x123456;
        // 0.8 has no exact binary form, so a size that went through single precision would come
        // back with other bits and fail the comparison.
        DrawObject italic = text(0, 0, QStringLiteral("kursiv"), QStringLiteral("DejaVu Sans"), 0.8);
        italic.fontItalic = true;
        QTest::newRow("texts and fonts") << QList<DrawObject>{styled, italic, text(100, 2, QStringLiteral("x"))} << 1;

        // Tags must come back character by character: separators, number signs, question marks and
        // umlauts have no special meaning for the file.
        DrawObject terminalText = text(5, 40, QStringLiteral("Hallo"));
        terminalText.tag = QStringLiteral("1/32101");
        DrawObject key = box(ObjKindCode::Rectangle, 0, 0, 59, 31);
        key.tag = QStringLiteral("0/1/?");
        DrawObject codes = box(ObjKindCode::Rectangle, 60, 0, 119, 31, FillHatched);
        codes.tag = QStringLiteral("0/2/#27#65Grüße#13");
        DrawObject umlauts = box(ObjKindCode::Ellipse, 120, 0, 179, 31);
        umlauts.tag = QStringLiteral("Türöffner ÄÖÜß");
        QTest::newRow("tags") << QList<DrawObject>{terminalText, key, codes, umlauts} << 1;

        DrawObject inverted = picture(60, 20, mono(16, 12));
        inverted.drawMode = DrawModeCode::InvertedPreview;
        // 16 x 12 pixels in a box of 100 x 64: the picture has to return in its own size, not
        // scaled to the box.
        DrawObject stretched = picture(100, 0, gradient(16, 12));
        stretched.x2 = 199;
        stretched.y2 = 63;
        // One picture per kind of pixel format, since difference() demands the same format back:
        // 32 bits, one bit, palette, alpha, grey, 16 bits per channel and premultiplied alpha.
        QTest::newRow("pictures")
            << QList<DrawObject>{picture(0, 0, gradient(16, 12)),
                                 inverted,
                                 stretched,
                                 picture(30, 40, indexed()),
                                 picture(200, 40, translucent()),
                                 picture(220, 10, grey()),
                                 picture(230, 30, mono(3, 2)),
                                 picture(0, 50, gradient(5, 3).convertToFormat(QImage::Format_RGBA64)),
                                 picture(10, 50, translucent().convertToFormat(QImage::Format_ARGB32_Premultiplied))}
            << 1;

        // Three groups inside each other, with a text and a picture at the innermost level, so
        // that the kinds with extra data are also read back through the recursion.
        QTest::newRow("nested groups") << QList<DrawObject>{group({box(ObjKindCode::Rectangle, 0, 0, 9, 9),
                                                                   group({lines(ObjKindCode::Line, {{2, 2}, {30, 40}}),
                                                                          group({text(40, 40, QStringLiteral("tief")),
                                                                                 picture(50, 5, mono(8, 8))})})}),
                                                            box(ObjKindCode::Ellipse, 200, 0, 239, 63)}
                                       << 1;

        // About 140 KB of PNG: several comment records of at most 32 KB each.
        QTest::newRow("picture over several comment records")
            << QList<DrawObject>{box(ObjKindCode::Rectangle, 1, 1, 2, 2), picture(0, 0, noise(250, 190)),
                                 box(ObjKindCode::Ellipse, 3, 3, 9, 9)}
            << 5;
    }
    void roundTripIsExact()
    {
        QFETCH(QList<DrawObject>, objects);
        QFETCH(int, minComments);
        const QByteArray wmf = WriteDrawingWmf(objects, 240, 64);
        // The same bytes are read in two ways: here as any metafile, to count the comment records,
        // and below as a drawing, to get the objects back.
        const WmfResult gdi = ReadWmf(wmf);
        QVERIFY2(gdi.picture, qPrintable(gdi.error));
        // For the noisy picture about 142500 bytes are split into pieces of at most 32768, which
        // makes 4.3 and therefore at least five records.
        QVERIFY2(gdi.picture->comments.size() >= minComments,
                 qPrintable(QString::number(gdi.picture->comments.size())));

        const DrawingFileLoad r = ReadDrawingWmf(wmf, 239, 63);
        QCOMPARE(r.error, QString());
        // Comparing the text of the first difference with an empty string makes a failure name the
        // object and the field; the loaded value stands on the left.
        QCOMPARE(difference(r.objects, objects), QString());
    }

    // PNG holds at most 16 bits per channel and no premultiplied 16 bits: such pictures come back as
    // RGBA64 with what that keeps of their colours.
    void pictureInAFormatPngCannotKeep()
    {
        // This format has 10 bits per channel, more than the 8 of the usual PNG and less than the
        // 16 it can hold, so widening to RGBA64 is the way to keep the colours.
        QImage deep = gradient(6, 4).convertToFormat(QImage::Format_RGB30);
        deep.setPixel(2, 1, qRgb(1, 2, 3));
        const DrawingFileLoad r = ReadDrawingWmf(WriteDrawingWmf({picture(0, 0, deep)}, 240, 64), 239, 63);
        QCOMPARE(r.error, QString());
        QCOMPARE(r.objects.size(), 1);
        QCOMPARE(r.objects[0].picture.format(), QImage::Format_RGBA64);
        // The expected picture is converted from the source in the same way, so only the change of
        // format is allowed and no further change of colour.
        QCOMPARE(r.objects[0].picture, deep.convertToFormat(QImage::Format_RGBA64));
    }

    void savedFileLoadsAgain()
    {
        const QList<DrawObject> objects{box(ObjKindCode::Rectangle, 1, 2, 30, 40, FillSolid),
                                        picture(50, 0, gradient(5, 5))};
        const QString path = m_dir->filePath(QStringLiteral("zeichnung.wmf"));
        // A different drawing is saved first under the same name, so the result below can only
        // come from the second save.
        QCOMPARE(SaveDrawingFile(path, {box(ObjKindCode::Ellipse, 0, 0, 3, 3)}, 240, 64), QString());
        QCOMPARE(SaveDrawingFile(path, objects, 240, 64), QString()); // replaces the first
        // Hidden entries are listed too, so a temporary file left over from either save would show
        // up.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("zeichnung.wmf")});
        const DrawingFileLoad r = LoadDrawingFile(path, 239, 63);
        QCOMPARE(r.error, QString());
        QCOMPARE(difference(r.objects, objects), QString());
        // The loaded objects also have to pass through Drawing unchanged; a correction made there
        // would show up as a difference.
        Drawing d;
        d.setObjects(r.objects);
        QCOMPARE(difference(d.objects(), objects), QString());
    }

    void loadRefusals()
    {
        // The message names the file without its folder.
        QCOMPARE(LoadDrawingFile(m_dir->filePath(QStringLiteral("fehlt.wmf")), 239, 63).error,
                 QStringLiteral("Die Datei 'fehlt.wmf' wurde nicht gefunden."));
        const QString path = m_dir->filePath(QStringLiteral("brief.wmf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Sehr geehrte Damen und Herren, dies ist keine Zeichnung.");
        f.close();
        const DrawingFileLoad r = LoadDrawingFile(path, 239, 63);
        // Loading by path puts the file name into the message, while ReadDrawingWmf(), which sees
        // only bytes, says "Die Datei ist keine lesbare Zeichnung" without a name. The reason
        // after the colon is the same for both.
        QCOMPARE(r.error,
                 QStringLiteral("Die Datei 'brief.wmf' ist keine lesbare Zeichnung: "
                                "Die Datei ist kein Windows-Metafile."));
        QVERIFY(r.objects.isEmpty());
    }

    // What other programs see: the placeable header frames the display at 96 units per inch, and
    // pens, brushes and fonts are deleted as they are replaced.
    void headersAndObjectTable()
    {
        QList<DrawObject> objects;
        // 600 objects whose fill, colours and font change at different intervals (2, 3, 5 and 7),
        // so pens, brushes and fonts have to be replaced again and again. A writer that did not
        // free the old ones would need far more than four table entries.
        for (int i = 0; i < 300; ++i) {
            DrawObject o =
                box(i % 2 ? ObjKindCode::Rectangle : ObjKindCode::Ellipse, i % 200, i % 50, i % 200 + 9, i % 50 + 9,
                    i % 3 == 0       ? FillSolid
                        : i % 3 == 1 ? FillHatched
                                     : FillNone);
            o.penColor = i % 5 ? ColourBlack : 0x0000FF;
            o.fillColor = i % 7 ? ColourBlack : 0x00FF00;
            objects << o
                    << text(i % 200, i % 50, QStringLiteral("T%1").arg(i),
                            i % 2 ? QStringLiteral("DejaVu Sans") : QString());
        }
        const QByteArray wmf = WriteDrawingWmf(objects, 240, 64);
        auto u16 = [&](int at) {
            return qFromLittleEndian<quint16>(wmf.constData() + at);
        };
        // The key that marks a placeable header. The frame (left, top, right, bottom) follows at
        // offset 6 and the units per inch at 14.
        QCOMPARE(qFromLittleEndian<quint32>(wmf.constData()), 0x9AC6CDD7u);
        QCOMPARE(QList<int>({u16(6), u16(8), u16(10), u16(12), u16(14)}), QList<int>({0, 0, 240, 64, 96}));
        quint16 sum = 0;
        // The checksum is the exclusive or of the ten words before it and is stored at offset 20.
        for (int i = 0; i < 20; i += 2)
            sum ^= u16(i);
        QCOMPARE(u16(20), sum);
        // The metafile header gives the file size in 16-bit words and does not count the 22 bytes
        // of the placeable header.
        QCOMPARE(qsizetype(qFromLittleEndian<quint32>(wmf.constData() + 22 + 6)) * 2, wmf.size() - 22);
        // Pen, brush, font, and the one that replaces one of them.
        QVERIFY2(u16(22 + 10) <= 4, qPrintable(QString::number(u16(22 + 10))));
        // The header also states the size of the largest record, in words; readers may use it to
        // reserve their buffer, so it must match the records really present.
        qsizetype largest = 0;
        for (const auto& [pos, size] : records(wmf))
            largest = std::max(largest, size);
        QCOMPARE(qsizetype(qFromLittleEndian<quint32>(wmf.constData() + 22 + 12)) * 2, largest);

        const WmfResult gdi = ReadWmf(wmf);
        QVERIFY(gdi.picture);
        QCOMPARE(gdi.picture->bounds, QRectF(0, 0, 240, 64));
        QCOMPARE(gdi.picture->pixelSize(), QSize(240, 64));
        // 300 turns with one box and one text each: reusing table entries must not cost a single
        // shape.
        QCOMPARE(gdi.picture->shapes.size(), 600);
    }

    // libwmf's converter reads the GDI part on its own: the same shapes in the same places.
    void independentReaderSeesTheShapes()
    {
        // The converter is optional on the machine, so its absence skips the test and does not
        // fail it.
        const QString wmf2svg = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
        if (wmf2svg.isEmpty())
            QSKIP("wmf2svg (libwmf-bin) is not installed");
        DrawObject filled = box(ObjKindCode::Rectangle, 10, 5, 49, 24, FillSolid);
        filled.fillColor = 0xFF0000; // blue
        const QList<DrawObject> objects{
            filled,
            box(ObjKindCode::Rectangle, 60, 5, 80, 24, FillHatched),
            box(ObjKindCode::Ellipse, 100, 10, 130, 40),
            lines(ObjKindCode::Line, {{0, 0}, {239, 63}}),
            lines(ObjKindCode::Polyline, {{150, 10}, {160, 50}, {170, 10}}),
            text(180, 20, QStringLiteral("Hallo"), QStringLiteral("DejaVu Sans"), 1.2),
            picture(200, 2, mono(16, 12)),
            group({box(ObjKindCode::Rectangle, 0, 50, 5, 60), lines(ObjKindCode::Line, {{0, 40}, {20, 40}})}),
        };
        const QString in = m_dir->filePath(QStringLiteral("zeichnung.wmf"));
        const QString out = m_dir->filePath(QStringLiteral("zeichnung.svg"));
        QCOMPARE(SaveDrawingFile(in, objects, 240, 64), QString());
        QProcess p;
        p.setWorkingDirectory(m_dir->path());
        p.start(wmf2svg, {QStringLiteral("-o"), out, in});
        QVERIFY(p.waitForFinished(30000));
        // A crash of the converter is told apart from an orderly exit with an error code, and both
        // fail the test.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString svg = QString::fromLatin1(f.readAll());

        auto count = [&](const QString& element) {
            // The name must be followed by a space or ">", so "<line" does not count
            // "<linearGradient"; the leading "<" keeps "<polyline" out as well.
            return int(svg.count(QRegularExpression(QStringLiteral("<%1[\\s>]").arg(element))));
        };
        // The group is drawn as its members: its rectangle and line bring the counts to three
        // rectangles and two lines.
        QCOMPARE(QList<int>({count("rect"), count("ellipse"), count("line"), count("polyline"), count("text"),
                             count("image")}),
                 QList<int>({3, 1, 2, 1, 1, 1}));
        QVERIFY(svg.contains(QRegularExpression(QStringLiteral("<svg width=\"240\" height=\"64\""))));
        // Pixel centres: column 10, GDI row 63 - 24; 40 x 20 pixels.
        QVERIFY(svg.contains(
            QStringLiteral("<rect x=\"10.500000\" y=\"39.500000\" width=\"40.000000\" height=\"20.000000\"")));
        // The colour may be spelled in several ways. All of them are blue, which confirms that
        // 0xFF0000 has blue in its highest byte.
        QVERIFY(svg.contains(QRegularExpression(QStringLiteral("fill:#0000ff|fill:blue|fill:rgb\\(0,0,255\\)"))));
        // The line from 0, 0 to 239, 63 starts at the bottom left, so its first end is at row 63
        // in the SVG; 0.5 is the centre of the pixel.
        QVERIFY(
            svg.contains(QStringLiteral("<line x1=\"0.500000\" y1=\"63.500000\" x2=\"239.500000\" y2=\"0.500000\"")));
        // The picture covers y 2 to 13, so its top is row 63 - 13 = 50.
        QVERIFY(svg.contains(
            QStringLiteral("<image x=\"200.500000\" y=\"50.500000\" width=\"16.000000\" height=\"12.000000\"")));
        QVERIFY(svg.contains(QStringLiteral(">Hallo</text>")));
    }

    void foreignFilesBecomeObjects_data()
    {
        QTest::addColumn<QByteArray>("wmf");
        QTest::addColumn<QStringList>("objects");

        // Draws the same five shapes with all coordinates multiplied by s, so that one list of
        // expected objects serves frames of different scale. Most records take their numbers in
        // reverse order, y before x; the point lists of polyline and polygon are x before y.
        auto shapes = [](WmfBuilder& w, int s) {
            w.record(0x02FC, {0, 0, 0, 0})
                .record(0x012D, {0})                              // black solid brush
                .record(0x041B, {30 * s, 50 * s, 10 * s, 10 * s}) // rectangle bottom, right, top, left
                .record(0x02FC, {1, 0, 0, 0})
                .record(0x012D, {1})                           // null brush
                .record(0x0418, {20 * s, 140 * s, 0, 100 * s}) // ellipse
                .record(0x0214, {0, 0})
                .record(0x0213, {63 * s, 239 * s})                                      // move, line (y, x)
                .record(0x0325, {3, 150 * s, 10 * s, 160 * s, 50 * s, 170 * s, 10 * s}) // polyline x, y
                .record(0x0324, {3, 0, 0, 10 * s, 0, 0, 10 * s});                       // polygon
        };
        // Right and bottom edges in a metafile are exclusive: the rectangle from 10, 10 to 50, 30
        // covers columns 10 to 49 and rows 10 to 29, which is y 34 to 53. f0 comes from the black
        // brush and f1 from the null brush. The polygon arrives as kind 8, like the polyline.
        const QStringList expected{"2 10,34 49,53 f0", "4 100,44 139,63 f1", "1 0,0 239,63", "8 150,13 170,53",
                                   "8 0,53 10,63"};
        WmfBuilder same;
        same.record(0x020B, {0, 0}).record(0x020C, {64, 240});
        shapes(same, 1);
        QTest::newRow("frame of the display") << same.build(240, 64) << expected;

        // A window of 480 x 128 units has to be halved to fit the display, which leads back to the
        // same numbers.
        WmfBuilder twice;
        twice.record(0x020B, {0, 0}).record(0x020C, {128, 480});
        shapes(twice, 2);
        QTest::newRow("frame twice the display, shrunk") << twice.build(480, 128) << expected;

        // Without header and window there is nothing to scale by, and units are taken as pixels.
        WmfBuilder plain;
        shapes(plain, 1);
        QTest::newRow("no placeable header, no window")
            << plain.build(0, 0, 0)
            << QStringList{"2 10,34 49,53 f0", "4 100,44 139,63 f1", "1 0,0 239,63", "8 150,13 170,53", "8 0,53 10,63"};

        // Logical y counts upwards; the rectangle from y 54 down to 34 is rows 10 to 29.
        WmfBuilder up;
        // The window starts at y 64 and has a height of -64, so row = 64 - y: the edges 54 and 34
        // become rows 10 and 30, the latter exclusive.
        up.record(0x020B, {64, 0}).record(0x020C, {-64, 240}).record(0x041B, {34, 50, 54, 10});
        QTest::newRow("window with y upwards") << up.build(240, 64) << QStringList{"2 10,34 49,53 f0"};

        // Square picture onto the 240 x 64 display: keeps its proportions.
        WmfBuilder square;
        // The scale is the smaller of 240 / 100 and 64 / 100, so 100 units become 64 pixels,
        // placed at the left edge.
        square.record(0x020B, {0, 0}).record(0x020C, {100, 100}).record(0x041B, {100, 100, 0, 0});
        QTest::newRow("square frame") << square.build(100, 100) << QStringList{"2 0,0 63,63 f0"};

        WmfBuilder textAndBitmap;
        // The font height of -12 returns as size 1.2 and the weight 700 as bold. The bytes of the
        // text are Windows-1252, where FC is ü, DF is ß and 80 is the euro sign. The bitmap at
        // column 100, row 20 with 16 x 8 pixels covers y 36 to 43.
        textAndBitmap.record(0x02FB, {-12, 0, 0, 0, 700, 0, 0, 0, 0}, QByteArray("Arial\0", 6))
            .record(0x012D, {0})
            .record(0x0521, {6}, QByteArray("Gr\xFC\xDF\x65\x80", 6) + QByteArray("\x0A\x00\x14\x00", 4)) // y 10, x 20
            .record(0x0F43, {0x0020, 0x00CC, 0, 8, 16, 0, 0, 8, 16, 20, 100}, monoDib(16, 8));
        QTest::newRow("text and bitmap") << textAndBitmap.build(240, 64)
                                         << QStringList{summary([] {
                                                            DrawObject t = text(20, 0, QStringLiteral("Grüße€"),
                                                                                QStringLiteral("Arial"), 1.2, true);
                                                            // The height of the text depends on the font found,
                                                            // so the box is measured at y 0 and then moved until
                                                            // its top edge is at y 53, which is row 10 of the
                                                            // file.
                                                            t.translate(0, 53 - t.y2);
                                                            return t;
                                                        }()),
                                                        "11 100,36 115,43 16x8"};

        // One logical unit is 240 x 64 pixels: the line's end lies far beyond the frame.
        WmfBuilder far;
        // -30000 units are -7200000 pixels across and -1920000 rows, or y 1920063. Both are
        // limited to 1000000, so the objects stay within coordinates that the model accepts.
        far.record(0x020B, {0, 0}).record(0x020C, {1, 1}).record(0x0214, {0, 0}).record(0x0213, {-30000, -30000});
        QTest::newRow("line far beyond the frame") << far.build(240, 64) << QStringList{"1 -1000000,63 0,1000000"};

        // A round rectangle or an arc is no object of ours: the file as it looks, as one picture.
        WmfBuilder arcs;
        // One record that has no matching object turns the whole file into a picture, including
        // the line that could have been kept as an object.
        arcs.record(0x0214, {0, 0}).record(0x0213, {63, 239}).record(0x0817, {0, 0, 30, 30, 40, 40, 0, 0});
        QTest::newRow("arc: one picture") << arcs.build(240, 64) << QStringList{"11 0,0 239,63 240x64"};
        WmfBuilder round;
        // The frame of 100 x 60 is smaller than the display and is not enlarged: it sits at the
        // top left, so its rows 0 to 59 become y 4 to 63.
        round.record(0x061C, {8, 8, 50, 90, 10, 10});
        QTest::newRow("round rectangle on a smaller frame: one picture")
            << round.build(100, 60) << QStringList{"11 0,4 99,63 100x60"};
    }
    void foreignFilesBecomeObjects()
    {
        QFETCH(QByteArray, wmf);
        QFETCH(QStringList, objects);
        const DrawingFileLoad r = ReadDrawingWmf(wmf, 239, 63);
        QCOMPARE(r.error, QString());
        QCOMPARE(summaries(r.objects), objects);
        // Saved as our drawing, it comes back the same.
        const DrawingFileLoad again = ReadDrawingWmf(WriteDrawingWmf(r.objects, 240, 64), 239, 63);
        QCOMPARE(again.error, QString());
        // Whatever the import makes of a foreign file must be a valid drawing of our own,
        // including limited coordinates and rendered pictures.
        QCOMPARE(difference(again.objects, r.objects), QString());
    }

    // A damaged model is left out; the shapes of the GDI part stand in, without tags.
    void damagedModelFallsBackToTheShapes()
    {
        DrawObject key = box(ObjKindCode::Rectangle, 10, 5, 49, 24, FillSolid);
        key.tag = QStringLiteral("0/1/?");
        const QList<DrawObject> objects{key,
                                        box(ObjKindCode::Ellipse, 100, 10, 130, 40, FillHatched),
                                        lines(ObjKindCode::Line, {{0, 0}, {239, 63}}),
                                        lines(ObjKindCode::Polyline, {{150, 10}, {160, 50}, {170, 10}}),
                                        picture(200, 2, mono(16, 12)),
                                        text(20, 40, QStringLiteral("Grüße"), QStringLiteral("DejaVu Sans"), 1.2)};
        QByteArray wmf = WriteDrawingWmf(objects, 240, 64);
        const qsizetype payload = firstCommentPayload(wmf);
        QVERIFY(payload > 0);
        // Flipping one bit of the model leaves all record sizes correct, so the file is still a
        // good metafile and only the model is rejected.
        wmf[payload + 26 + 30] = char(wmf[payload + 26 + 30] ^ 0x40); // in the model, past the chunk header

        const DrawingFileLoad r = ReadDrawingWmf(wmf, 239, 63);
        QCOMPARE(r.error, QString());
        QVERIFY(r.warning.contains(QStringLiteral("ohne Touch-Tasten"))); // the user learns what is missing
        // The undamaged file must load without a warning; otherwise the check above would prove
        // nothing.
        QVERIFY(ReadDrawingWmf(WriteDrawingWmf(objects, 240, 64), 239, 63).warning.isEmpty());
        QCOMPARE(r.objects.size(), objects.size());
        // The first five objects have boxes that the drawn shapes give exactly. The text comes
        // last and is checked separately.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(r.objects[i].kind, objects[i].kind);
            QCOMPARE(r.objects[i].box(), objects[i].box());
            QCOMPARE(r.objects[i].tag, QString());
        }
        QCOMPARE(r.objects[0].fillStyle, FillSolid);
        QCOMPARE(r.objects[1].fillStyle, FillHatched);
        QCOMPARE(r.objects[3].points, objects[3].points);
        // The picture from the drawn part may have another pixel format than the original, so only
        // the colours are compared.
        QCOMPARE(r.objects[4].picture.convertToFormat(QImage::Format_RGB32),
                 objects[4].picture.convertToFormat(QImage::Format_RGB32));
        // Only the left and the top edge of the text are compared, besides its kind, content, font
        // name and size.
        const DrawObject& t = r.objects[5];
        QCOMPARE(QList<QVariant>({int(t.kind), t.text, t.fontName, t.fontSize, t.x1, t.y2}),
                 QList<QVariant>({int(objects[5].kind), objects[5].text, objects[5].fontName, objects[5].fontSize,
                                  objects[5].x1, objects[5].y2}));
    }

    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("wmf");
        QTest::addColumn<QString>("error");    // empty: loads
        QTest::addColumn<QList<int>>("kinds"); // of what loads

        DrawObject key = box(ObjKindCode::Rectangle, 10, 5, 49, 24, FillSolid);
        key.tag = QStringLiteral("0/1/?");
        // A good file to be damaged in the rows below. It has one object with a tag, so a tag in
        // the result would betray that the model was used after all.
        const QByteArray ours = WriteDrawingWmf({key}, 240, 64);
        const qsizetype payload = firstCommentPayload(ours);
        const QString prefix = QStringLiteral("Die Datei ist keine lesbare Zeichnung: ");

        QTest::newRow("empty") << QByteArray() << prefix + "Die Datei ist kein Windows-Metafile." << QList<int>();
        QTest::newRow("truncated in a record")
            << ours.left(payload + 100) << prefix + "Metafile ist unvollständig." << QList<int>();
        // A record needs at least three words for its size and function. With a size of one word
        // the next record would begin inside this one.
        QByteArray badSize = ours;
        put32(badSize, records(ours).at(2).first, 1);
        QTest::newRow("record of one word") << badSize << prefix + "Metafile ist unvollständig." << QList<int>();
        // The byte count lies just before the payload. 60000 is far more than the record holds,
        // and this damages the metafile itself, so the file is refused as a whole.
        QByteArray lyingComment = ours;
        qToLittleEndian<quint16>(60000, lyingComment.data() + payload - 2);
        QTest::newRow("comment longer than its record")
            << lyingComment << prefix + "Metafile ist beschädigt." << QList<int>();

        // From here on only the data inside the comment is wrong: the length of the model is at
        // payload + 18 and the number of chunks at + 16. The records stay intact, so the file
        // loads without an error and the rectangle comes from the drawn part.
        QByteArray lyingModel = ours;
        put32(lyingModel, payload + 18, 5000000);
        QTest::newRow("model longer than its chunks")
            << lyingModel << QString() << QList<int>{int(ObjKindCode::Rectangle)};
        QByteArray shortModel = ours;
        put32(shortModel, payload + 18, 3);
        QTest::newRow("model shorter than its chunks")
            << shortModel << QString() << QList<int>{int(ObjKindCode::Rectangle)};
        // Two chunks are announced, but the file has one.
        QByteArray manyChunks = ours;
        qToLittleEndian<quint16>(2, manyChunks.data() + payload + 16);
        QTest::newRow("chunk missing") << manyChunks << QString() << QList<int>{int(ObjKindCode::Rectangle)};
        QByteArray newer = ours;
        newer[payload + 13] = char(2);
        QTest::newRow("newer model version") << newer << QString() << QList<int>{int(ObjKindCode::Rectangle)};
        QByteArray twice = ours;
        {
            const auto [pos, size] = records(ours).at(0);
            // The first record is inserted again in front of itself. The file size in the header
            // is no longer right then, which does not keep the file from loading.
            twice.insert(pos, ours.mid(pos, size));
        }
        QTest::newRow("chunk twice") << twice << QString() << QList<int>{int(ObjKindCode::Rectangle)};

        WmfBuilder hugeCount;
        // The record claims 65535 points and carries two, so the count must be checked against the
        // record before any point is read.
        hugeCount.record(0x0325, {65535, 0, 0, 10, 10});
        QTest::newRow("polyline with 65535 points claimed")
            << hugeCount.build() << prefix + "Metafile ist unvollständig." << QList<int>();
        WmfBuilder manyRecords;
        // Exactly one line more than the limit; the remainders only keep the coordinates small.
        for (int i = 0; i < WmfMaxShapes + 1; ++i)
            manyRecords.record(0x0213, {i % 60, i % 100});
        QTest::newRow("more shapes than allowed")
            << manyRecords.build() << prefix + "Metafile enthält zu viele Objekte." << QList<int>();
        WmfBuilder bitmaps;
        // At one bit per pixel each bitmap takes just 2 MB in the file but has 16777216 pixels, so
        // a small file can ask for a lot of memory. Three of them exceed the budget for the file.
        for (int i = 0; i < 3; ++i)
            bitmaps.record(0x0F43, {0x0020, 0x00CC, 0, 4096, 4096, 0, 0, 60, 100, 0, 0}, monoDib(4096, 4096));
        QTest::newRow("bitmaps beyond the budget")
            << bitmaps.build() << prefix + "Metafile enthält zu viele Bitmaps." << QList<int>();

        QTest::newRow("0 x 0 frame, nothing drawn")
            << WmfBuilder().build(0, 0) << prefix + "Das Bild hat keine Größe." << QList<int>();
        // An empty frame is an error only when nothing is drawn either; here the rectangle gives
        // the picture its extent.
        WmfBuilder rect;
        rect.record(0x041B, {30, 40, 10, 20});
        QTest::newRow("0 x 0 frame around a rectangle")
            << rect.build(0, 0) << QString() << QList<int>{int(ObjKindCode::Rectangle)};
        QTest::newRow("100000 x 100000 frame")
            << rect.build(100000, 100000) << QString() << QList<int>{int(ObjKindCode::Rectangle)};
        WmfBuilder wideWindow;
        // The height comes first, so this window is 1 unit wide and 32767 high, the most extreme
        // proportions for a signed 16-bit height.
        wideWindow.record(0x020C, {32767, 1}).record(0x041B, {30, 40, 10, 20});
        QTest::newRow("window of 1 x 32767 units")
            << wideWindow.build(0, 0, 0) << QString() << QList<int>{int(ObjKindCode::Rectangle)};
    }
    void hostileFiles()
    {
        QFETCH(QByteArray, wmf);
        QFETCH(QString, error);
        QFETCH(QList<int>, kinds);
        const DrawingFileLoad r = ReadDrawingWmf(wmf, 239, 63);
        QCOMPARE(r.error, error);
        QList<int> loaded;
        for (const DrawObject& o : r.objects) {
            loaded << int(o.kind);
            // The drawn shapes have no tags, so an empty tag shows that the object does not come
            // from the damaged model.
            QVERIFY(o.tag.isEmpty());
        }
        QCOMPARE(loaded, kinds);
    }

    // Every prefix of one of our files is refused with a message or loads; none crashes.
    void everyPrefixIsRefusedOrLoads()
    {
        const QByteArray wmf =
            WriteDrawingWmf({box(ObjKindCode::Rectangle, 1, 1, 9, 9), text(3, 3, QStringLiteral("ä")),
                             picture(5, 5, mono(4, 4)), lines(ObjKindCode::Polyline, {{0, 0}, {5, 5}, {9, 0}})},
                            240, 64);
        // Cuts the file at each byte, so each header, count and length is missing once in part and
        // once entirely. The drawing has a text, a picture and a polyline because their records
        // vary in length.
        for (qsizetype n = 0; n < wmf.size(); ++n) {
            const DrawingFileLoad r = ReadDrawingWmf(wmf.left(n), 239, 63);
            QVERIFY2(r.ok() || r.error.startsWith(QStringLiteral("Die Datei ist keine lesbare Zeichnung: ")),
                     qPrintable(QString::number(n)));
        }
    }

    void hostileModels_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<bool>("accepted");

        // One rectangle without points: count at 0, object from 4 (kind, box, point count at 24,
        // fill, colours, pen width at 40, draw mode, tag length at 52, font name length at 56,
        // font size, flags at 68).
        const QByteArray one = EncodeDrawingModel({box(ObjKindCode::Rectangle, 1, 2, 3, 4)});
        // The control row: the unchanged model is accepted, so the refusals below are due to the
        // one change each of them makes.
        QTest::newRow("as written") << one << true;
        QTest::newRow("truncated") << one.chopped(1) << false;
        // The decoder has to use up the data exactly; bytes left over are as wrong as missing
        // ones.
        QTest::newRow("trailing byte") << one + '\0' << false;
        QByteArray manyObjects = one;
        // The count alone must not decide how much is reserved or read; this one cannot fit into
        // the data that follows.
        put32(manyObjects, 0, 0xFFFFFFFFu);
        QTest::newRow("4294967295 objects claimed") << manyObjects << false;
        QByteArray manyPoints = one;
        put32(manyPoints, 24, 0x7FFFFFFFu);
        QTest::newRow("points beyond the data") << manyPoints << false;
        QByteArray longTag = one;
        put32(longTag, 52, 0xFFFFFFF0u);
        QTest::newRow("tag beyond the data") << longTag << false;
        QByteArray far = one;
        // Offset 16 is the third number of the box, after the kind at 4 and two coordinates at 8
        // and 12.
        put32(far, 16, quint32(DrawingMaxCoordinate + 1));
        QTest::newRow("coordinate beyond the limit") << far << false;
        // The limit itself is allowed, also as a negative number. The right edge is now left of
        // the left edge, so the decoder does not insist on sorted corners.
        put32(far, 16, quint32(-DrawingMaxCoordinate));
        QTest::newRow("coordinate at the limit") << far << true;
        QByteArray flags = one;
        // Bold, italic and underlined take the values 1, 2 and 4; 8 is the first bit without a
        // meaning.
        flags[68] = char(8);
        QTest::newRow("unknown font flag") << flags << false;
        QByteArray badUtf8 = EncodeDrawingModel({[] {
            DrawObject o = box(ObjKindCode::Rectangle, 1, 2, 3, 4);
            o.tag = QStringLiteral("ab");
            return o;
        }()});
        // The tag starts at 56, right after its length at 52, so this replaces the "a". C3
        // announces a two-byte character, but "b" is 62 and not in the range 80 to BF.
        badUtf8[56] = char(0xC3); // starts a sequence that "b" does not continue
        QTest::newRow("tag not UTF-8") << badUtf8 << false;
        DrawObject nan = box(ObjKindCode::Rectangle, 1, 2, 3, 4);
        // The encoder writes the value as it is, so refusing it is the task of the decoder.
        nan.penWidth = std::nan("");
        QTest::newRow("pen width not a number") << EncodeDrawingModel({nan}) << false;

        // This row and the next hold the limit from both sides: the greatest depth passes and one
        // group more is refused, which bounds the recursion while decoding.
        QTest::newRow("deepest nesting") << EncodeDrawingModel({nested(DrawingMaxDepth)}) << true;
        QTest::newRow("nested one level deeper") << EncodeDrawingModel({nested(DrawingMaxDepth + 1)}) << false;

        QByteArray notPng = EncodeDrawingModel({picture(0, 0, mono(4, 4))});
        // The signature is searched for, so the rows do not depend on the length of the fields
        // before it. The second copy is made before the first one is damaged.
        const qsizetype png = notPng.indexOf("\x89PNG");
        QByteArray brokenPng = notPng;
        notPng[png + 1] = 'X';
        QTest::newRow("picture that is no PNG") << notPng << false;
        // The signature takes 8 bytes and the chunk length 4, so offset 12 is the first letter of
        // IHDR.
        brokenPng[png + 12] = 'X'; // the header chunk's name
        QTest::newRow("picture with a broken PNG header") << brokenPng << false;
        QImage wide(PictureMaxSide + 1, 1, QImage::Format_RGB32);
        wide.fill(Qt::white);
        QTest::newRow("picture wider than allowed") << EncodeDrawingModel({picture(0, 0, wide)}) << false;
        QByteArray badFormat = EncodeDrawingModel({picture(0, 0, mono(4, 4))});
        // The number of the format is stored 8 bytes before the PNG data. The model is encoded
        // from the same picture as above, so the offset found there is valid here too.
        put32(badFormat, png - 8, 9999);
        QTest::newRow("unknown picture format") << badFormat << false;
    }
    void hostileModels()
    {
        QFETCH(QByteArray, model);
        QFETCH(bool, accepted);
        // At this level a bad model is simply refused; falling back to the drawn shapes is the
        // business of ReadDrawingWmf().
        QCOMPARE(DecodeDrawingModel(model).has_value(), accepted);
    }

    void saveFailures_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("reason");
        // The folder names are relative to the temporary directory, and %1 in the reason is
        // replaced by the full path.
        QTest::newRow("read-only folder") << "schreibgeschützt"
                                          << "Im Ordner '%1' kann keine Datei angelegt werden (keine "
                                             "Schreibberechtigung oder schreibgeschützter Datenträger).";
        QTest::newRow("folder missing") << "fehlt"
                                        << "Der Ordner '%1' existiert nicht.";
        QTest::newRow("file instead of a folder") << "datei.txt"
                                                  << "'%1' ist kein Ordner.";
    }
    void saveFailures()
    {
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        const QString dir = m_dir->filePath(folder);
        // Declared outside the branch so that the folder stays locked until the function ends. A
        // failing QCOMPARE returns from the function, and the lock is released then as well,
        // before cleanup() deletes the directory.
        std::unique_ptr<LockedFolder> lock;
        if (folder == QStringLiteral("schreibgeschützt")) {
            lock = std::make_unique<LockedFolder>(dir);
            // Skips where neither the permissions nor the flag keep this user out, as the save
            // would succeed there.
            if (!lock->locked())
                QSKIP("no folder can be locked against this user here");
        } else if (folder == QLatin1String("datei.txt")) {
            QFile f(dir);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QList<DrawObject> objects{box(ObjKindCode::Rectangle, 0, 0, 9, 9, FillSolid)};
        const QString wmf = dir + QStringLiteral("/zeichnung.wmf");
        const QString bmp = dir + QStringLiteral("/zeichnung.bmp");
        // Metafile and bitmap must fail with the same reason. The message names the file without
        // its path, the reason names the whole folder.
        QCOMPARE(SaveDrawingFile(wmf, objects, 240, 64),
                 QStringLiteral("Die Datei 'zeichnung.wmf' konnte nicht gespeichert werden: ") + reason.arg(dir));
        QCOMPARE(SaveDrawingBitmap(bmp, objects, 240, 64),
                 QStringLiteral("Die Datei 'zeichnung.bmp' konnte nicht gespeichert werden: ") + reason.arg(dir));
        QVERIFY(!QFileInfo::exists(wmf));
        QVERIFY(!QFileInfo::exists(bmp));
        // Applies to the locked folder only; the other two rows have no folder that could be
        // listed.
        if (QFileInfo(dir).isDir()) // no temporary file left behind either
            QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void bitmapShowsTheDisplay()
    {
        const QList<DrawObject> objects{box(ObjKindCode::Rectangle, 0, 0, 9, 4, FillSolid), // bottom left
                                        lines(ObjKindCode::Line, {{100, 63}, {139, 63}}),   // top row
                                        lines(ObjKindCode::Line, {{239, 30}})};             // one pixel
        const QString path = m_dir->filePath(QStringLiteral("display.bmp"));
        // The three objects touch the left, right, top and bottom edges of the display, so an
        // image shifted by one pixel would lose something.
        QCOMPARE(SaveDrawingBitmap(path, objects, 240, 64), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The first two bytes prove that the content is a bitmap and not another format under the
        // name .bmp.
        QCOMPARE(f.read(2), QByteArray("BM"));
        f.close();
        const QImage img(path);
        QCOMPARE(img.size(), QSize(240, 64));
        QList<QPoint> black;
        // Dark pixels are collected and all others must be pure white, so smoothed edges in grey
        // would fail here. The order, row by row, is the same as for the expected list, which lets
        // both be compared directly.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    black << QPoint(x, y);
                else
                    QCOMPARE(img.pixel(x, y), qRgb(255, 255, 255));
        QList<QPoint> expected;
        // Image rows count from the top: y 0 to 4 are rows 59 to 63, y 63 is row 0, and the single
        // point at y 30 is row 33.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 240; ++x)
                if ((x <= 9 && y >= 59) || (y == 0 && x >= 100 && x <= 139) || (x == 239 && y == 33))
                    expected << QPoint(x, y);
        QCOMPARE(black, expected);
    }
};

// Provides the application object that must exist before text() measures fonts.
QTEST_MAIN(tst_drawingfile)
#include "tst_drawingfile.moc"
