// Bitmap conversion: row packing, the black threshold, both headers and the firmware read.
#include <QTest>

#include "graphics/bitmapconversion.h"
#include "graphics/drawing.h"
#include "link/variablen.h"
#include "support/fakegraphicsterminal.h"

using namespace graphics;

namespace {
// A drawing with one picture object at the origin, current.
void setPicture(Drawing& d, const QImage& img)
{
    DrawObject p;
    p.kind = ObjKindCode::Picture;
    // The corners are inclusive: an image 10 pixels wide spans x 0 to 9.
    p.x1 = 0, p.y1 = 0, p.x2 = img.width() - 1, p.y2 = img.height() - 1;
    p.picture = img;
    d.setObjects({p});
    d.setCurrentTopLevel(0);
}
QImage white(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}
} // namespace

class tst_bitmap : public QObject {
    Q_OBJECT
    FakeGraphicsTerminal* m_terminal = nullptr;
private Q_SLOTS:
    void init()
    {
        // CreateBitmap gets no terminal argument, yet its version query arrives in this object, so
        // it has to exist before a test converts anything.
        m_terminal = new FakeGraphicsTerminal;
        Variablen::lBMPSchwarzschwelle = 0x808080;
        // A version other than 0 counts as already read, so no query is sent. This one also
        // selects the header with the negative pixel width in mode 1.
        Variablen::dFirmwareVersion = 10800;
    }
    void cleanup() { delete m_terminal; }

    void bytesPerRow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("nb");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("8") << 8 << 1;
        QTest::newRow("9") << 9 << 2;
        QTest::newRow("16") << 16 << 2;
        QTest::newRow("17") << 17 << 3;
        QTest::newRow("0 still one byte") << 0 << 1;
    }
    void bytesPerRow()
    {
        QFETCH(int, width);
        QFETCH(int, nb);
        QCOMPARE(BitmapBytesPerRow(width), nb);
    }

    void packing_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("expected");
        QImage tenByTwo = white(10, 2);
        tenByTwo.setPixel(0, 0, qRgb(0, 0, 0));
        // Ten pixels need two bytes per row. Bit 7 is the leftmost pixel, so the first row is 80
        // 00 and the second 00 00; the six padding bits stay 0.
        QTest::newRow("10 x 2, top-left pixel, EEPROM mode") << tenByTwo << 2 << QByteArray("2,2,80000000;");
        // Mode 1 changes the header and not the data: the width is given in pixels, and the minus
        // sign tells it apart from a byte count.
        QTest::newRow("10 x 2, drawing mode, pixel width") << tenByTwo << 1 << QByteArray("-10,2,80000000;");
        QImage black16(16, 1, QImage::Format_RGB32);
        black16.fill(Qt::black);
        QTest::newRow("all black 16 x 1") << black16 << 2 << QByteArray("2,1,FFFF;");
        // Two bytes per row times three rows are six bytes, written as twelve hex digits.
        QTest::newRow("all white 9 x 3") << white(9, 3) << 2 << QByteArray("2,3,000000000000;");
        QImage bits = white(8, 2);
        // Pixel 7 is the lowest bit, so row 0 is 01. Pixels 1 and 6 in the next row are 40 + 02 =
        // 42.
        bits.setPixel(7, 0, qRgb(0, 0, 0));
        bits.setPixel(1, 1, qRgb(0, 0, 0));
        bits.setPixel(6, 1, qRgb(0, 0, 0));
        QTest::newRow("bit order and row order") << bits << 2 << QByteArray("1,2,0142;");
    }
    void packing()
    {
        QFETCH(QImage, image);
        QFETCH(int, mode);
        QFETCH(QByteArray, expected);
        Drawing d;
        setPicture(d, image);
        const BitmapResult r = CreateBitmap(d, image.width(), image.height(), mode);
        QCOMPARE(r.failure, QString());
        QCOMPARE(r.text, expected);
    }

    void threshold()
    {
        // Colour value red + 256 green + 65536 blue, below the threshold is black.
        QImage img = white(8, 1);
        img.setPixel(0, 0, qRgb(0x10, 0x20, 0x30)); // 0x302010
        img.setPixel(1, 0, qRgb(0x0F, 0x20, 0x30)); // 0x30200F
        // The threshold equals the value of pixel 0, which therefore stays white. Pixel 1 is one
        // less and turns black, and as the second pixel from the left it sets bit 6: 40.
        Variablen::lBMPSchwarzschwelle = 0x302010;
        QCOMPARE(PackBitmap(img, 8, 1, Variablen::lBMPSchwarzschwelle), QByteArray("40"));
        QCOMPARE(PixelColourValue(img, 0, 0), 0x302010LL);
        // Outside the image the colour value is -1: black.
        QCOMPARE(PixelColourValue(img, 8, 0), -1LL);
        // Whole bytes are sampled, padding included. Pixels 0 and 1 are white; pixels 2 to 7 lie
        // outside the image, and their -1 is below the threshold of 1, so the low six bits are
        // set: 3F.
        QCOMPARE(PackBitmap(white(2, 1), 3, 1, 1), QByteArray("3F"));
    }

    void firmwareVariant_data()
    {
        QTest::addColumn<double>("version");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("newer family") << 10800.0 << QByteArray("-9,1,");
        QTest::newRow("exactly 90000: pixels") << 90000.0 << QByteArray("-9,1,");
        // The byte count appears in a band above 90000 and below 95000; both ends of it give
        // pixels. All rows use a picture 9 wide, so the header begins with either -9 or 2.
        QTest::newRow("older family below threshold: bytes") << 90512.0 << QByteArray("2,1,");
        QTest::newRow("older family at threshold: pixels") << 95000.0 << QByteArray("-9,1,");
    }
    void firmwareVariant()
    {
        QFETCH(double, version);
        QFETCH(QByteArray, header);
        Variablen::dFirmwareVersion = version;
        Drawing d;
        setPicture(d, white(9, 1));
        QVERIFY(CreateBitmap(d, 9, 1, 1).text.startsWith(header));
        QVERIFY(m_terminal->queries.isEmpty());
    }

    void versionReadOnce()
    {
        // Version 0 means not read yet. The first conversion asks the terminal and stores the
        // reply, the second finds 90512 and sends nothing, so one ?V is recorded for both.
        Variablen::dFirmwareVersion = 0;
        m_terminal->versionReply = "90512";
        Drawing d;
        setPicture(d, white(9, 1));
        QCOMPARE(CreateBitmap(d, 9, 1, 1).text, QByteArray("2,1,0000;"));
        QCOMPARE(CreateBitmap(d, 9, 1, 1).text, QByteArray("2,1,0000;"));
        QCOMPARE(m_terminal->queries, QByteArrayList{"?V"});
        QCOMPARE(Variablen::dFirmwareVersion, 90512.0);
    }

    void failures()
    {
        Drawing d;
        setPicture(d, white(4, 4));
        // Failures come back in the result, with empty text, and not as an exception. Mode 3 is
        // refused although the object is valid.
        BitmapResult r = CreateBitmap(d, 4, 4, 3);
        QCOMPARE(r.text, QByteArray());
        QCOMPARE(r.failure, QStringLiteral("Fehler bei CreateBitmap / iCreatemode nicht def."));
        // An index of -1 leaves the drawing without a current object.
        d.setCurrentTopLevel(-1);
        r = CreateBitmap(d, 4, 4, 2);
        QCOMPARE(r.text, QByteArray());
        QCOMPARE(r.failure, QStringLiteral("Invalid object handleCreateBitmap"));
        // A box far beyond any display is refused before anything is allocated.
        d.setCurrentTopLevel(0);
        r = CreateBitmap(d, 32767, 32767, 2);
        QCOMPARE(r.text, QByteArray());
        QVERIFY(r.failure.endsWith("CreateBitmap"));
    }

    void rendersObjectsWithTheirOwnColours()
    {
        // A filled black rectangle of 3 x 2 pixels renders fully black; its outline too.
        DrawObject o;
        o.kind = ObjKindCode::Rectangle;
        // Inclusive corners again: x 10 to 12 is three pixels and y 10 to 11 two rows. The bitmap
        // starts at the object's corner and not at the drawing's origin, so each row is 111
        // followed by padding, E0.
        o.x1 = 10, o.y1 = 10, o.x2 = 12, o.y2 = 11;
        o.fillStyle = FillSolid;
        Drawing d;
        d.setObjects({o});
        d.setCurrentTopLevel(0);
        QCOMPARE(CreateBitmap(d, 3, 2, 2).text, QByteArray("1,2,E0E0;"));
        o.fillStyle = FillNone;
        o.x2 = 13, o.y2 = 12;
        // The list holds a copy of o, so the changed object has to be handed over again. Its
        // middle row is 1001, 90, because the inside stays white.
        d.setObjects({o});
        d.setCurrentTopLevel(0);
        QCOMPARE(CreateBitmap(d, 4, 3, 2).text, QByteArray("1,3,F090F0;"));
        // A line renders exactly its pixels, top row first.
        DrawObject line;
        line.kind = ObjKindCode::Line;
        line.points = {{0, 0}, {7, 7}};
        line.updateBox();
        d.setObjects({line});
        d.setCurrentTopLevel(0);
        // The drawing's y axis points up, so the end point (7, 7) lies in the top row. That row
        // has its rightmost pixel set, 01, and the last row its leftmost, 80.
        QCOMPARE(CreateBitmap(d, 8, 8, 2).text, QByteArray("1,8,0102040810204080;"));
    }
};

QTEST_MAIN(tst_bitmap)
#include "tst_bitmap.moc"
