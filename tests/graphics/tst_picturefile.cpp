// Loading pictures into a drawing: bitmaps, metafiles, and files that must be refused.
#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include "graphics/picturefile.h"
#include "graphics/wmfreader.h"
#include "support/wmfbuilder.h"

using namespace graphics;

namespace {
// Builds picture files from bytes and checks what loadPicture() and ReadWmf() make of them. The
// loading and refusal tests go through a real file: write() stores the bytes, and its QFile closes
// on return, so the data is on disk before the path is used. The limit and record tests hand their
// bytes straight to ReadWmf(). The temporary folder is shared by the whole class, which is why the
// rows use different file names.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// A BMP header that claims a size; the pixel data is left out.
QByteArray bmpHeader(qint32 w, qint32 h)
{
    QByteArray b("BM");
    // Appends the lowest byte first, as BMP fields are stored: 62 in four bytes gives 3E 00 00 00.
    auto put = [&](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b += char((v >> (8 * i)) & 0xFF);
    };
    // File size and pixel offset are both 62: 14 bytes of file header, 40 of info header and two
    // palette entries of 4 bytes, with no pixels behind them.
    put(62, 4), put(0, 4), put(62, 4);
    put(40, 4), put(quint32(w), 4), put(quint32(h), 4), put(1, 2), put(1, 2), put(0, 4);
    put(0, 4), put(0, 4), put(0, 4), put(2, 4), put(0, 4);
    put(0, 4), put(0xFFFFFF, 4);
    return b;
}

WmfBuilder shapes()
{
    WmfBuilder w;
    // Metafile parameters stand in reverse order, so y comes before x. Record 0x012D selects
    // object 0, the brush just created, and the rectangle is therefore filled black from x 20 to
    // 40 and y 10 to 30.
    w.record(0x020B, {0, 0})          // window origin y, x
        .record(0x020C, {60, 100})    // window extent y, x
        .record(0x02FC, {0, 0, 0, 0}) // black solid brush
        .record(0x012D, {0})
        .record(0x041B, {30, 40, 10, 20}); // rectangle bottom, right, top, left
    return w;
}
} // namespace

class tst_picturefile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
private Q_SLOTS:
    void bitmapAndIconLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("bitmap") << "bild.bmp" << QByteArray("BMP");
        QTest::newRow("icon") << "bild.ico" << QByteArray("ICO");
    }
    void bitmapAndIconLoad()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        // One pixel off the centre also reveals a flipped picture: upside down, it would land in
        // row 15 instead of 4.
        img.setPixel(3, 4, qRgb(0, 0, 0));
        const QString path = m_dir.filePath(name);
        // Checked on its own, so that a format Qt cannot write fails here and not as a loading
        // error.
        QVERIFY(img.save(path, format.constData()));
        const PictureLoad r = loadPicture(path);
        QCOMPARE(r.error, QString());
        QCOMPARE(r.image.size(), QSize(30, 20));
        QCOMPARE(qGray(r.image.pixel(3, 4)), 0);
    }

    void metafileRenders()
    {
        const PictureLoad r = loadPicture(write(m_dir, "bild.wmf", shapes().build()));
        QCOMPARE(r.error, QString());
        QCOMPARE(r.image.size(), QSize(100, 60));
        QCOMPARE(qGray(r.image.pixel(30, 20)), 0);   // inside the rectangle
        QCOMPARE(qGray(r.image.pixel(60, 20)), 255); // outside
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error");
        QTest::newRow("not an image") << "text.bmp" << QByteArray("Hallo, ich bin kein Bild.\n")
                                      << "Die Datei ist kein lesbares Bild.";
        // Only the header can cause this refusal, and the message quotes the size claimed there.
        QTest::newRow("20000 x 20000 bitmap") << "riesig.bmp" << bmpHeader(20000, 20000)
                                              << "Das Bild ist zu groß (20000 x 20000 Pixel, höchstens 4096 x 4096).";
        const QByteArray wmf = shapes().build();
        // Both shortened files keep their beginning, so they count as incomplete; the 40 "x" bytes
        // below are not taken for a metafile at all.
        QTest::newRow("truncated metafile") << "kurz.wmf" << wmf.left(wmf.size() - 12) << "Metafile ist unvollständig.";
        QTest::newRow("metafile header only") << "kopf.wmf" << wmf.left(30) << "Metafile ist unvollständig.";
        QTest::newRow("metafile with a wrong header")
            << "falsch.wmf" << QByteArray(40, 'x') << "Die Datei ist kein Windows-Metafile.";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(QString, error);
        const PictureLoad r = loadPicture(write(m_dir, name, data));
        QVERIFY(r.image.isNull());
        QCOMPARE(r.error, error);
    }

    void metafileLimits()
    {
        // A polyline that claims more points than its record holds.
        WmfBuilder lying;
        // The count says 5000, but the four words after it hold just two points.
        lying.record(0x0325, {5000, 0, 0, 10, 10});
        QVERIFY(!ReadWmf(lying.build()).picture);
        // An embedded bitmap of 20000 x 20000 pixels is refused before it is allocated.
        QByteArray dib;
        for (quint32 v : {40u, 20000u, 20000u})
            for (int i = 0; i < 4; ++i)
                dib += char((v >> (8 * i)) & 0xFF);
        dib += QByteArray("\x01\x00\x01\x00", 4) + QByteArray(24, '\0');
        WmfBuilder huge;
        // The record itself asks for a mere 16 x 8 pixels; the 20000 x 20000 stands only in the
        // header of the embedded bitmap.
        huge.record(0x0F43, {0x0020, 0x00CC, 0, 8, 16, 0, 0, 8, 16, 0, 0}, dib);
        const WmfResult r = ReadWmf(huge.build());
        QVERIFY(!r.picture);
        QCOMPARE(r.error, QStringLiteral("Bitmap im Metafile ist zu groß oder leer."));
        // A huge frame is shrunk as a whole to the largest picture.
        const WmfResult big = ReadWmf(shapes().build(30000, 15000, 96));
        // Both sides shrink by the same factor: 30000 becomes 4096, and 15000 * 4096 / 30000 gives
        // 2048.
        QVERIFY(big.picture);
        QCOMPARE(big.picture->pixelSize(), QSize(4096, 2048));
    }

    void metafileRecords()
    {
        WmfBuilder w;
        w.record(0x0214, {5, 5})
            .record(0x0213, {55, 95})                 // move, line
            .record(0x0325, {3, 0, 0, 50, 30, 99, 0}) // polyline
            .record(0x001E, {})
            .record(0x0127, {0xFFFF})                       // save, restore
            .record(0x0626, {15, 6}, QByteArray("VARNU1")); // comment
        const WmfResult r = ReadWmf(w.build());
        QVERIFY(r.picture);
        // Move and line together make one shape and the polyline the second; save, restore and
        // comment add none.
        QCOMPARE(r.picture->shapes.size(), 2);
        QCOMPARE(r.picture->shapes.at(1).points, QList<QPointF>({{0, 0}, {50, 30}, {99, 0}}));
        QCOMPARE(r.picture->comments, QList<QByteArray>{"VARNU1"});
    }
};

QTEST_MAIN(tst_picturefile)
#include "tst_picturefile.moc"
