// The generated glyph files in the build tree: their layout and a few glyphs.
#include <QImage>
#include <QTest>

namespace {

// The font images are loaded from the runtime directory as strips of 256 cells, and a cell's index
// is its character code. One table fixes the cell size of each font and which codes must or must
// not have ink. The other compares regular and bold strips pixel by pixel, which needs equal cell
// sizes so that the same coordinates mean the same glyph pixel.
QString fontPath(int n) { return QStringLiteral(VARNU_RUNTIME_DIR "/fonts/Font%1.BMP").arg(n); }

// Looks through one cell and stops at the first dark pixel. The code must lie in 0 to 255, or the
// columns read would fall outside the strip.
bool cellHasInk(const QImage& img, int cellWidth, int code)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < cellWidth; ++x)
            if (qGray(img.pixel(code * cellWidth + x, y)) < 128)
                return true;
    return false;
}

} // namespace

class tst_glyphfiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stripOfCells_data()
    {
        QTest::addColumn<int>("font");
        QTest::addColumn<QSize>("cell");
        QTest::addColumn<QByteArray>("inked"); // codes that must have a glyph
        const QByteArray letters("Aa0", 3);
        QTest::newRow("0 8x8") << 0 << QSize(8, 8) << letters;
        QTest::newRow("1 8x10") << 1 << QSize(8, 10) << letters;
        QTest::newRow("2 8x14") << 2 << QSize(8, 14) << letters;
        // The leading A0 is the letter A and the digit 0; only the escapes after it are codes
        // above 127.
        QTest::newRow("3 8x16") << 3 << QSize(8, 16) << QByteArray("A0\xC4\xD6\xDC\xE4\xF6\xFC\xDF\x80");
        QTest::newRow("4 4x6") << 4 << QSize(4, 6) << QByteArray("0123456789");
        QTest::newRow("5 8x8 bold") << 5 << QSize(8, 8) << letters;
        QTest::newRow("6 8x10 bold") << 6 << QSize(8, 10) << letters;
        QTest::newRow("7 8x14 bold") << 7 << QSize(8, 14) << letters;
        QTest::newRow("8 8x16 bold") << 8 << QSize(8, 16) << QByteArray("A0\xC4");
        QTest::newRow("9 16x32") << 9 << QSize(16, 32) << QByteArray("0123456789");
    }
    void stripOfCells()
    {
        QFETCH(int, font);
        QFETCH(QSize, cell);
        QFETCH(QByteArray, inked);
        const QImage img(fontPath(font));
        // A missing or unreadable file gives a null image, so it is reported here with its path
        // before the size check can fail less clearly.
        QVERIFY2(!img.isNull(), qPrintable(fontPath(font)));
        QCOMPARE(img.size(), QSize(256 * cell.width(), cell.height()));
        // Where char is signed, 0xC4 would be -60 and point left of the strip; the cast makes it
        // 196.
        for (char c : inked)
            QVERIFY2(cellHasInk(img, cell.width(), quint8(c)), qPrintable(QString::number(quint8(c), 16)));
        for (int blank : {0, 32, 0x81})
            QVERIFY2(!cellHasInk(img, cell.width(), blank), qPrintable(QString::number(blank, 16)));
    }

    // The derived bold fonts keep every pixel of the regular one and add to it.
    void derivedBoldCoversRegular_data()
    {
        QTest::addColumn<int>("regular");
        QTest::addColumn<int>("bold");
        // The numbers are fonts of equal cell size: 0 with 5, and 1 with 6 below.
        QTest::newRow("8x8") << 0 << 5;
        QTest::newRow("8x10") << 1 << 6;
    }
    void derivedBoldCoversRegular()
    {
        QFETCH(int, regular);
        QFETCH(int, bold);
        const QImage r = QImage(fontPath(regular)).convertToFormat(QImage::Format_RGB32);
        const QImage b = QImage(fontPath(bold)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(b.size(), r.size());
        int added = 0;
        for (int y = 0; y < r.height(); ++y) {
            for (int x = 0; x < r.width(); ++x) {
                const bool ri = qGray(r.pixel(x, y)) < 128, bi = qGray(b.pixel(x, y)) < 128;
                // Ink in the regular glyph requires ink in the bold one; the reverse is not
                // required.
                QVERIFY(!ri || bi);
                added += bi && !ri;
            }
        }
        // With 256 cells in a strip, this asks for more than one added pixel per cell on average,
        // so a plain copy of the regular font fails.
        QVERIFY(added > 256);
    }
};

QTEST_GUILESS_MAIN(tst_glyphfiles)
#include "tst_glyphfiles.moc"
