/*
 * Loads a picture file into an image or returns a message for the user. The first 26 bytes serve
 * to refuse an oversized bitmap and to recognise metafiles, which go to the WMF reader; other
 * files go to QImageReader. The side limit is tested again on the size the reader reports and on
 * the decoded image, since a header may give no size or a wrong one.
 */
#include "picturefile.h"

#include "logging.h"
#include "wmfreader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>

namespace graphics {

namespace {
QString tooLarge(qint64 w, qint64 h)
{
    return QStringLiteral("Das Bild ist zu groß (%1 x %2 Pixel, höchstens %3 x %3).").arg(w).arg(h).arg(PictureMaxSide);
}

// Width and height from a bitmap file's header (Qt's reader does not report them before decoding).
QSize bmpHeaderSize(const QByteArray& head)
{
    // The 26 bytes reach to the end of the height field in both header forms. Anything else gives
    // an invalid size, which passes the caller's limit test.
    if (head.size() < 26 || !head.startsWith("BM"))
        return {};
    auto le = [&](int at, int bytes) {
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= quint32(quint8(head.at(at + i))) << (8 * i);
        return v;
    };
    const quint32 headerSize = le(14, 4);
    // This short header holds its sides as unsigned 16-bit numbers, the longer ones as signed
    // 32-bit numbers.
    if (headerSize == 12)
        return QSize(int(le(18, 2)), int(le(20, 2)));
    // Widened to 64 bits so that abs cannot overflow on the most negative value; a negative height
    // means rows stored from the top. The clamp makes the result fit an int.
    const qint64 w = qint32(le(18, 4));
    const qint64 h = qint32(le(22, 4));
    return QSize(int(std::clamp<qint64>(std::abs(w), 0, 1 << 30)), int(std::clamp<qint64>(std::abs(h), 0, 1 << 30)));
}

PictureLoad loadMetafile(const QString& path)
{
    PictureLoad r;
    QFile f(path);
    if (f.size() > PictureMaxFileBytes) {
        r.error = QStringLiteral("Die Datei ist zu groß.");
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Die Datei kann nicht gelesen werden.");
        return r;
    }
    const WmfResult wmf = ReadWmf(f.readAll());
    if (!wmf.picture) {
        r.error = wmf.error;
        return r;
    }
    r.image = RenderWmf(*wmf.picture, wmf.picture->pixelSize());
    return r;
}
} // namespace

PictureLoad loadPicture(const QString& path)
{
    PictureLoad r;
    const QFileInfo info(path);
    if (!info.isFile()) {
        r.error = QStringLiteral("Die Datei wurde nicht gefunden.");
        return r;
    }
    QFile probe(path);
    // A file that cannot be opened falls through to the image reader, whose canRead then fails and
    // supplies the message.
    if (probe.open(QIODevice::ReadOnly)) {
        const QByteArray start = probe.read(26);
        const QByteArray head = start.left(4);
        const QSize bmp = bmpHeaderSize(start);
        if (bmp.width() > PictureMaxSide || bmp.height() > PictureMaxSide) {
            r.error = tooLarge(bmp.width(), bmp.height());
            return r;
        }
        const bool placeable = head == QByteArray("\xD7\xCD\xC6\x9A", 4);
        const bool plain = head.size() == 4
            && (head.startsWith(QByteArray("\x01\x00\x09\x00", 4))
                || head.startsWith(QByteArray("\x02\x00\x09\x00", 4)));
        // Content counts whatever the file is called, while the suffix alone also suffices to
        // choose the metafile reader.
        if (placeable || plain || info.suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0)
            return loadMetafile(path);
    }
    QImageReader reader(path);
    // Lets a PNG named .bmp load.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        r.error = QStringLiteral("Die Datei ist kein lesbares Bild.");
        return r;
    }
    const QSize size = reader.size();
    // An unknown size passes here and is caught after decoding.
    if (size.isValid() && (size.width() > PictureMaxSide || size.height() > PictureMaxSide)) {
        r.error = tooLarge(size.width(), size.height());
        return r;
    }
    // Refuse what would need more than the largest allowed picture, also when the header lied.
    reader.setAllocationLimit(int(4LL * PictureMaxSide * PictureMaxSide / (1024 * 1024)) + 1);
    // The limit set above comes to 64 + 1 = 65 megabytes, enough for 4096 x 4096 pixels of four
    // bytes.
    r.image = reader.read();
    if (r.image.isNull()) {
        qCDebug(lcGraphics) << "picture" << path << reader.errorString();
        r.error = QStringLiteral("Das Bild kann nicht gelesen werden (%1).").arg(reader.errorString());
        return r;
    }
    if (r.image.width() > PictureMaxSide || r.image.height() > PictureMaxSide) {
        r.error = tooLarge(r.image.width(), r.image.height());
        // Dropped so that an error never comes with an image.
        r.image = QImage();
    }
    return r;
}

} // namespace graphics
