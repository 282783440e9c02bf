// The display: what the graphics and text commands of a drawing leave in the frame buffer.
#include "simtest.h"

#include "sim/glyphfont.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace zebu;
using simtest::E;
using simtest::run;

namespace {
// Drawing commands are fed to a Terminal as bytes and the resulting frame buffer is read back
// pixel by pixel. The table-driven test pins single points and, where the number can be worked
// out, the total of black pixels. The text tests measure ink in a rectangle instead, so they
// depend on cell positions and amounts of ink rather than on glyph shapes. Repeated run calls on
// one Terminal build on the position, zoom and attributes left by the call before.
int blackIn(const FrameBuffer& fb, QRect r)
{
    int n = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, so both loops
    // include them: {10, 20, 8, 8} covers x 10 to 17 and y 20 to 27.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += fb.pixel(x, y) ? 1 : 0;
    return n;
}
} // namespace

class tst_display : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this slot before shapes(), pairing the two by name, and runs shapes() once per
    // row.
    void shapes_data()
    {
        QTest::addColumn<QByteArray>("commands");
        QTest::addColumn<QList<QPoint>>("black");
        QTest::addColumn<QList<QPoint>>("white");
        // A count of -1 leaves the total unchecked.
        QTest::addColumn<int>("count");
        // The line is wider than high, so it sets one pixel per column: x 0 to 239 gives 240. At x
        // 120, y is 63 - 120 * 63 / 239, about 31.4, hence row 31.
        QTest::newRow("line corner to corner")
            << E + "GP 0, 63;" + E + "GL 239, 0;" << QList<QPoint>{{0, 63}, {239, 0}, {120, 31}}
            << QList<QPoint>{{0, 0}, {239, 63}} << 240;
        // The start corner is the right one, so the corners have to be put in order first. Both
        // ends count: x 10 to 50 is 41 columns, y 33 to 58 is 26 rows.
        QTest::newRow("filled rectangle")
            << E + "GP 50, 33;" + E + "GfR 10, 58;" << QList<QPoint>{{10, 33}, {50, 58}, {30, 45}}
            << QList<QPoint>{{9, 45}, {51, 45}} << 41 * 26;
        // The two sides add 24 rows, not 26, because the corners already belong to the horizontal
        // edges.
        QTest::newRow("rectangle outline")
            << E + "GP 50, 33;" + E + "GR 10, 58;" << QList<QPoint>{{10, 33}, {50, 58}, {10, 45}}
            << QList<QPoint>{{30, 45}} << 2 * 41 + 2 * 24;
        QTest::newRow("ellipse outline") << E + "GP 15, 48;" + E + "GE 5, 5;"
                                         << QList<QPoint>{{10, 48}, {20, 48}, {15, 43}, {15, 53}}
                                         << QList<QPoint>{{15, 48}, {10, 43}} << -1;
        // The point 82,22 is inside the bounding box but outside the curve: (18/20)² + (8/10)² is
        // 1.45, above 1.
        QTest::newRow("filled ellipse") << E + "GP 100,30;" + E + "GfE 20,10;"
                                        << QList<QPoint>{{100, 30}, {80, 30}, {120, 30}, {100, 20}, {100, 40}}
                                        << QList<QPoint>{{79, 30}, {100, 19}, {82, 22}} << -1;
        // The second GL starts where the first one ended. The shared corner counts once: 11 + 11 -
        // 1 = 21.
        QTest::newRow("polyline") << E + "GP 0, 0;" + E + "GL 10, 0;" + E + "GL 10, 10;"
                                  << QList<QPoint>{{0, 0}, {10, 0}, {10, 10}} << QList<QPoint>{{5, 5}} << 21;
        // A negative width counts pixels. Ten pixels still take two whole bytes per row, so two
        // rows need four bytes, and the top bit of a byte is its leftmost pixel.
        QTest::newRow("bitmap, width in pixels")
            << E + "GB5,6,-10,2,80000000;" << QList<QPoint>{{5, 6}} << QList<QPoint>{{6, 6}, {5, 7}} << 1;
        // A positive width counts bytes: FFFF fills x 5 to 20 in the first row, and the last bit
        // of 0001 is x 20 in the second.
        QTest::newRow("bitmap, bytes per row") << E + "GB5,6,2,2,FFFF0001;" << QList<QPoint>{{5, 6}, {20, 6}, {20, 7}}
                                               << QList<QPoint>{{19, 7}, {21, 6}} << 17;
        QTest::newRow("inverting mode draws over and back")
            << E + "GM1;" + E + "GP 0,0;" + E + "GL 20,0;" + E + "GP 0,0;" + E + "GL 20,0;" << QList<QPoint>{}
            << QList<QPoint>{{0, 0}, {10, 0}} << 0;
        // The line has 21 pixels. The 5 by 10 rectangle turns the 5 it shares with the line white
        // and its other 45 black, leaving 61.
        QTest::newRow("inverting rectangle over a line")
            << E + "GP 0,5;" + E + "GL 20,5;" + E + "GM1;" + E + "GP 5,0;" + E + "GfR 9,9;" + E + "GM0;"
            << QList<QPoint>{{0, 5}, {5, 0}} << QList<QPoint>{{7, 5}} << 21 - 5 + 45;
        // Coordinates near the 16-bit limits must neither wrap nor spoil the visible part: the
        // diagonal still passes through 0,0 and 63,63.
        QTest::newRow("clipped far outside")
            << E + "GP -32768,-32768;" + E + "GL 32767,32767;" + E + "GP 30000,5;" + E + "GfE 30000,30000;"
            << QList<QPoint>{{0, 0}, {63, 63}} << QList<QPoint>{} << -1;
        QTest::newRow("touch key with frame") << E + "PK0,50,14,109,43,1B,2;" << QList<QPoint>{{50, 14}, {109, 43}}
                                              << QList<QPoint>{{80, 30}} << 2 * 60 + 2 * 28;
        QTest::newRow("touch key without frame")
            << E + "PK0,50,14,109,43,1B,1;" << QList<QPoint>{} << QList<QPoint>{{50, 14}} << 0;
        QTest::newRow("clear") << E + "GP 0,0;" + E + "GfR 239,63;" + E + "GC" << QList<QPoint>{}
                               << QList<QPoint>{{0, 0}} << 0;
    }
    void shapes()
    {
        QFETCH(QByteArray, commands);
        QFETCH(QList<QPoint>, black);
        QFETCH(QList<QPoint>, white);
        QFETCH(int, count);
        Terminal t;
        run(t, commands);
        for (const QPoint& p : black)
            QVERIFY2(t.display().pixel(p.x(), p.y()), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        for (const QPoint& p : white)
            QVERIFY2(!t.display().pixel(p.x(), p.y()), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        if (count >= 0)
            QCOMPARE(t.display().blackCount(), count);
    }

    void ellipseIsSymmetric()
    {
        Terminal t;
        run(t, E + "GP 60,30;" + E + "GE 25,12;");
        const FrameBuffer& fb = t.display();
        // Each point is compared with its reflection through the centre, over the whole bounding
        // box, so a rounding bias to one side shows up.
        for (int dy = -12; dy <= 12; ++dy)
            for (int dx = -25; dx <= 25; ++dx)
                QCOMPARE(fb.pixel(60 + dx, 30 + dy), fb.pixel(60 - dx, 30 - dy));
    }

    void bitmapReplacesWhatWasThere()
    {
        Terminal t;
        // The bitmap covers the same 16 by 2 pixels as the rectangle. Its zero bits have to write
        // white; if they were skipped, 32 black pixels would remain.
        run(t, E + "GP 0,0;" + E + "GfR 15,1;" + E + "GB0,0,2,2,00000000;");
        QCOMPARE(t.display().blackCount(), 0);
    }

    void graphicsText()
    {
        Terminal t;
        run(t, E + "GP10,20;" + E + "GF0;" + E + "GZ1,1;" + E + "GA0;" + E + "GTA\x04");
        const int plain = blackIn(t.display(), {10, 20, 8, 8});
        QVERIFY(plain > 5);
        QCOMPARE(t.graphicsPos(), QPoint(18, 20)); // the position moves on by one cell
        // The same count over the whole display proves that nothing was drawn outside the cell.
        QCOMPARE(blackIn(t.display(), {0, 0, 240, 64}), plain);
        run(t, E + "GZ2,3;" + E + "GTA\x04");
        // The second letter starts at x 18, where the first left the position. Zoom 2 by 3 turns
        // one glyph pixel into six.
        QCOMPARE(blackIn(t.display(), {18, 20, 16, 24}), plain * 6);
        run(t, E + "GC" + E + "GP0,0;" + E + "GZ1,1;" + E + "GA4;" + E + "GTA\x04");
        QCOMPARE(blackIn(t.display(), {0, 0, 8, 8}), 64 - plain); // inverse
        // GA replaces the attributes rather than adding to them: with inversion still on, the
        // underline row would come out white.
        run(t, E + "GC" + E + "GP0,0;" + E + "GA1;" + E + "GTA\x04");
        QCOMPARE(blackIn(t.display(), {0, 7, 8, 1}), 8); // underline
    }

    void busDisplaySequenceOfTheSearch()
    {
        // The found-address screen is laid out for a larger display: it is drawn where it fits.
        TerminalConfig c;
        c.resolution = {320, 240};
        Terminal t(c);
        // The first text is ended by the next ESC. The final "3" has no end character at all, yet
        // must be on the display when run returns.
        run(t,
            E + "GC" + E + "GP50,150;" + E + "GF8;" + E + "GZ3,3;" + E + "GA0;" + E + "GT Adresse : " + E + "GP130,90;"
                + E + "GT" + "3");
        QVERIFY(blackIn(t.display(), {50, 150, 320 - 50, 48}) > 100);
        QVERIFY(blackIn(t.display(), {130, 90, 24, 48}) > 20);
        Terminal small;
        // Row 150 lies below the default display, so the whole text is clipped away.
        run(small, E + "GP50,150;" + E + "GF8;" + E + "GZ3,3;" + E + "GT Adresse : ");
        QCOMPARE(small.display().blackCount(), 0);
    }

    void textAtTheTextCursor()
    {
        Terminal t;
        // Text cells count from 1: column 2 starts at pixel 8, "AB" fills x 8 to 23, and the
        // cursor ends in column 4.
        run(t, E + "TP2,1;" + "AB");
        QVERIFY(blackIn(t.display(), {8, 0, 16, 8}) > 10);
        QCOMPARE(blackIn(t.display(), {0, 0, 8, 8}), 0);
        QCOMPARE(t.textPos(), QPoint(4, 1));
        run(t, QByteArray("\r\nC"));
        QVERIFY(blackIn(t.display(), {0, 8, 8, 8}) > 3);
        // Fixed-text mode keeps the display as it is.
        run(t, E + "GC" + E + "!A1;" + "XYZ");
        QVERIFY(t.fixedText());
        QCOMPARE(t.display().blackCount(), 0);
    }

    void resolutionChangeClearsAndClips()
    {
        Terminal t;
        run(t, E + "!R640,480,0;" + E + "GP 600,400;" + E + "GL 639,479;");
        QCOMPARE(t.display().size(), QSize(640, 480));
        QVERIFY(t.display().pixel(639, 479));
        // The size comes out as before, but the line drawn above must be gone: the command clears
        // even when the resolution does not change.
        run(t, E + "!R9999,9999,0;");
        QCOMPARE(t.display().size(), QSize(640, 480));
        QCOMPARE(t.display().blackCount(), 0);
        QCOMPARE(t.display().toImage().size(), QSize(640, 480));
    }

    void glyphFilesReplaceTheBuiltInFont()
    {
        QTemporaryDir dir;
        // A font file is one row of 256 cells, so the cell width is the image width divided by
        // 256. The 6 by 9 cell differs from font 0's usual size, which shows that the file
        // decides.
        QImage strip(256 * 6, 9, QImage::Format_RGB32);
        strip.fill(Qt::white);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 6; ++x)
                strip.setPixel('A' * 6 + x, y, qRgb(0, 0, 0));
        const QString path = dir.filePath(QStringLiteral("Font0.BMP"));
        QVERIFY(strip.save(path, "BMP"));
        GlyphFont f;
        QVERIFY(f.loadFile(path));
        QCOMPARE(f.cellSize(), QSize(6, 9));
        // The last pixel of the black cell and the first pixel of its neighbour together catch a
        // cell offset that is wrong by one.
        QVERIFY(f.ink('A', 5, 8));
        QVERIFY(!f.ink('B', 0, 0));
        // Without files every font exists with its nominal cell size.
        for (int n = 0; n < GlyphFont::fontCount; ++n)
            QCOMPARE(GlyphFont::builtIn(n).cellSize(), GlyphFont::nominalSize(n));
    }
};

QTEST_GUILESS_MAIN(tst_display)
#include "tst_display.moc"
