// Graphics text ("GT") is drawn as the editor's preview shows it, computed here from the glyph file.
#include "sim/glyphfont.h"
#include "simtest.h"

#include <QImage>
#include <QTest>

using namespace simtest;
using zebu::GlyphFont;
using zebu::Terminal;

namespace {

// The preview: cells side by side, underline on the bottom row, integer zoom, then inversion.
QImage preview(int font, const QByteArray& text, int zx, int zy, int attr)
{
    const QImage glyphs =
        QImage(QStringLiteral(VARNU_RUNTIME_DIR "/fonts/Font%1.BMP").arg(font)).convertToFormat(QImage::Format_RGB32);
    const int w = glyphs.width() / 256, h = glyphs.height();
    // A new QImage holds undefined pixels, but the loops below write every one of them, so no fill
    // is needed.
    QImage line(w * int(text.size()), h, QImage::Format_RGB32);
    for (int i = 0; i < text.size(); ++i)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                line.setPixel(i * w + x, y, glyphs.pixel(quint8(text[i]) * w + x, y));
    // Bit 1 is the underline. It is drawn before the zoom and so grows with it: at a vertical zoom
    // of 3 it is three rows thick.
    if (attr & 1)
        for (int x = 0; x < line.width(); ++x)
            line.setPixel(x, h - 1, qRgb(0, 0, 0));
    QImage zoomed(line.width() * zx, h * zy, QImage::Format_RGB32);
    // Integer division repeats source pixels: at zoom 2, target columns 4 and 5 both read column
    // 2.
    for (int y = 0; y < zoomed.height(); ++y)
        for (int x = 0; x < zoomed.width(); ++x)
            zoomed.setPixel(x, y, line.pixel(x / zx, y / zy));
    // Inversion comes last, so an underline ends up white on a black block. Bit 2 has no step
    // here: the expected picture is the same with and without it.
    if (attr & 4)
        zoomed.invertPixels();
    return zoomed;
}

} // namespace

class tst_graphicstext : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawsThePreview_data()
    {
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("zx");
        QTest::addColumn<int>("zy");
        QTest::addColumn<int>("attr");
        QTest::addColumn<QByteArray>("text");
        // Attribute 5 is underline (1) plus inversion (4). The escape ends before "g", which is no
        // hex digit.
        QTest::newRow("8x16 zoom 2x3 underline inverse") << 3 << 2 << 3 << 5 << QByteArray("\xC4g0");
        QTest::newRow("8x8 zoom 2x3 all attributes") << 0 << 2 << 3 << 7 << QByteArray("\x80\xDF_");
        QTest::newRow("16x32 zoom 2x3 underline") << 9 << 2 << 3 << 1 << QByteArray("42");
        QTest::newRow("4x6 zoom 3x2 inverse") << 4 << 3 << 2 << 4 << QByteArray("1.5");
        QTest::newRow("bold font, bold attribute adds nothing") << 7 << 1 << 1 << 2 << QByteArray("Ab");
        QTest::newRow("derived bold, zoom 4x8") << 6 << 4 << 8 << 3 << QByteArray("Wq");
    }
    void drawsThePreview()
    {
        QFETCH(int, font);
        QFETCH(int, zx);
        QFETCH(int, zy);
        QFETCH(int, attr);
        QFETCH(QByteArray, text);
        // The preview reads the glyph file, so the comparison means something only if the terminal
        // uses that file too and not a built-in font.
        QVERIFY(GlyphFont::font(font).fromFile());
        zebu::TerminalConfig c;
        // Two 16 by 32 characters at zoom 2 by 3 make a block 96 rows high. Starting at row 7 it
        // reaches row 102, more than the default display holds.
        c.resolution = {320, 240};
        Terminal t(c);
        const QPoint at(5, 7);
        // The text is closed by chr 4, so a test text must contain neither chr 4 nor ESC.
        run(t,
            E + "GC" + E + "GP5,7;" + E + "GF" + QByteArray::number(font) + ";" + E + "GZ" + QByteArray::number(zx)
                + "," + QByteArray::number(zy) + ";" + E + "GA" + QByteArray::number(attr) + ";" + E + "GT" + text
                + "\x04");
        const QImage want = preview(font, text, zx, zy, attr);
        const QRect block(at, want.size());
        for (int y = 0; y < t.display().height(); ++y) {
            for (int x = 0; x < t.display().width(); ++x) {
                // The whole display is walked, so stray ink outside the block fails as well. The
                // contains test has to come first: it keeps want.pixel within the image.
                const bool black = block.contains(x, y) && qGray(want.pixel(x - at.x(), y - at.y())) < 128;
                if (t.display().pixel(x, y) != black)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
            }
        }
        // The position moves right by the zoomed width and stays on the same row.
        QCOMPARE(t.graphicsPos(), at + QPoint(want.width(), 0));
    }
};

QTEST_GUILESS_MAIN(tst_graphicstext)
#include "tst_graphicstext.moc"
