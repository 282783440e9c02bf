// Glyph files of the terminal fonts and the text laid out from them: what a damaged file gives,
// the cells a text takes, the underline, and the characters the fonts lack.
#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include "graphics/terminalfont.h"
#include "support/glyphstrip.h"

#include <functional>

using namespace graphics;

namespace {
// Makes glyph strips in memory, 256 cells side by side with one for each byte value, and uses them
// as the reference for loading and rendering. bmpBytes() encodes an image into a byte array, so
// the table for load() can hold whole files and cut or patch them. render() needs no file: it
// builds the glyphs from a strip and compares the result cell by cell. The other tests cover the
// encoding of texts, the zoom steps and the path of a font file.
QByteArray bmpBytes(const QImage& image, const char* format = "BMP")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The cell of character c starts at c * w: with cells 4 wide, 'A' (65) begins at x = 260.
QImage cell(const QImage& strip, int c, int w, int h) { return strip.copy(c * w, 0, w, h); }
} // namespace

class tst_terminalfont : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::addColumn<QSize>("cells");      // empty: fails
        const QByteArray good = bmpBytes(glyphStrip(4, 6));
        QTest::newRow("4 x 6") << good << QSize(4, 6);
        QTest::newRow("1 bit") << bmpBytes(glyphStrip(8, 10).convertToFormat(QImage::Format_Mono)) << QSize(8, 10);
        // 64 is the limit in both directions; the rows with 65 below lie one pixel beyond it.
        QTest::newRow("largest cells") << bmpBytes(glyphStrip(64, 64)) << QSize(64, 64);
        QTest::newRow("missing") << QByteArray() << QSize();
        QTest::newRow("truncated") << good.left(good.size() / 2) << QSize();
        // 54 bytes are the 14 of the file header and the 40 of the info header, without any
        // pixels.
        QTest::newRow("header only") << good.left(54) << QSize();
        // The file is still named Font3.BMP, so this row shows that the content decides and not
        // the name.
        QTest::newRow("not a BMP") << bmpBytes(glyphStrip(4, 6), "PNG") << QSize();
        QTest::newRow("width not 256 cells") << bmpBytes(QImage(257, 6, QImage::Format_RGB32)) << QSize();
        QTest::newRow("cells too wide") << bmpBytes(QImage(256 * 65, 2, QImage::Format_Mono)) << QSize();
        QTest::newRow("cells too high") << bmpBytes(QImage(256, 65, QImage::Format_Mono)) << QSize();
        // A header promising a huge strip over a few bytes: refused before anything is decoded.
        QByteArray huge = good.left(64);
        // A multiple of 256, so the strip does divide into whole cells, but each would be 60000
        // pixels wide.
        const qint32 width = 256 * 60000;
        // The width field follows 14 bytes of file header and the 4-byte size of the info header,
        // hence offset 18.
        std::memcpy(huge.data() + 18, &width, 4);
        QTest::newRow("huge width in the header") << huge << QSize();
    }
    void load()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, cells);
        // The rows share one name because the expected error message quotes it.
        const QString path = m_dir.filePath(QStringLiteral("Font3.BMP"));
        // Without this, the "missing" row would find the file of the row before it.
        QFile::remove(path);
        if (!bytes.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const TerminalFontLoad load = LoadTerminalFont(path);
        if (cells.isEmpty()) {
            QVERIFY(!load.glyphs);
            QCOMPARE(load.error, QStringLiteral("Die Schriftdatei 'Font3.BMP' fehlt oder ist beschädigt."));
            return;
        }
        QVERIFY2(load.glyphs, qPrintable(load.error));
        QCOMPARE(QSize(load.glyphs->cellWidth, load.glyphs->cellHeight), cells);
        QCOMPARE(load.glyphs->strip.size(), QSize(256 * cells.width(), cells.height()));
        // The pixels survive whatever depth the file has.
        const QImage expected = glyphStrip(cells.width(), cells.height());
        // Image equality includes the pixel format, so a 1-bit file must also come back in the
        // format of glyphStrip().
        QCOMPARE(cell(load.glyphs->strip, 'A', cells.width(), cells.height()),
                 cell(expected, 'A', cells.width(), cells.height()));
    }

    void render_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("underline");
        QTest::newRow("AB") << QByteArray("AB") << false;
        QTest::newRow("AB underlined") << QByteArray("AB") << true;
        // The explicit length is needed because the text would otherwise end at its zero byte.
        QTest::newRow("first and last cell") << QByteArray("\x00\xff", 2) << false;
    }
    void render()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, underline);
        const int w = 4, h = 6;
        const QImage strip = glyphStrip(w, h);
        const TerminalGlyphs glyphs{strip, w, h};
        const QImage out = RenderTerminalText(glyphs, text, underline);
        QCOMPARE(out.size(), QSize(int(text.size()) * w, h));
        for (int i = 0; i < text.size(); ++i) {
            // Where char is signed, 0xFF would turn into -1 and point to a cell left of the strip.
            const int c = static_cast<unsigned char>(text.at(i));
            // The last row is left out, since an underline replaces the glyph pixels there; it is
            // compared below only for plain text.
            QCOMPARE(out.copy(i * w, 0, w, h - 1), cell(strip, c, w, h).copy(0, 0, w, h - 1));
            if (!underline)
                QCOMPARE(out.copy(i * w, h - 1, w, 1), cell(strip, c, w, h).copy(0, h - 1, w, 1));
        }
        // The line runs through the whole width without gaps between the cells.
        if (underline)
            for (int x = 0; x < out.width(); ++x)
                QCOMPARE(out.pixel(x, h - 1), qRgb(0, 0, 0));
    }

    void emptyTextRendersNothing()
    {
        QVERIFY(RenderTerminalText(TerminalGlyphs{glyphStrip(4, 6), 4, 6}, {}, true).isNull());
    }

    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("ansi");
        QTest::addColumn<QString>("lacking"); // empty: encodable
        // The literal is split after \xdf because the "e" that follows is a hex digit and would be
        // read as part of the escape.
        QTest::newRow("umlauts and euro") << "Grüße 5€"
                                          << QByteArray("Gr\xfc\xdf"
                                                        "e 5\x80")
                                          << QString();
        // A question mark often replaces characters that cannot be encoded, so a real one must not
        // be taken for a failure.
        QTest::newRow("question mark is a character") << "?" << QByteArray("?") << QString();
        QTest::newRow("Greek") << "1 Ω" << QByteArray() << "Ω";
        // This character takes two UTF-16 units, and the message has to name it whole, not half of
        // it.
        QTest::newRow("outside the basic plane, after a good one") << "é😀x" << QByteArray() << "😀";
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, ansi);
        QFETCH(QString, lacking);
        const TerminalTextEncoding e = EncodeTerminalText(text);
        if (lacking.isEmpty()) {
            QCOMPARE(e.ansi, std::optional<QByteArray>(ansi));
            return;
        }
        QVERIFY(!e.ansi);
        QCOMPARE(e.error,
                 QStringLiteral("Das Zeichen '%1' gibt es in den Schriften des Terminals nicht.").arg(lacking));
    }

    void zoomSteps_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("caption");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("stepped");
        // Index 3 is the vertical zoom with limit 8, index 2 the horizontal one with limit 4; both
        // stop at 1 going down.
        QTest::newRow("vertical up at 8") << 3 << 8 << 1 << 8;
        QTest::newRow("vertical up") << 3 << 7 << 1 << 8;
        QTest::newRow("horizontal up at 4") << 2 << 4 << 1 << 4;
        QTest::newRow("down at 1") << 2 << 1 << -1 << 1;
        QTest::newRow("down below 1") << 3 << 0 << -1 << 1;
    }
    void zoomSteps()
    {
        QFETCH(int, index);
        QFETCH(int, caption);
        QFETCH(int, delta);
        QFETCH(int, stepped);
        QCOMPARE(TerminalZoomStepped(index, caption, delta), stepped);
    }

    void fontPath()
    {
        // Cleared first, so that a value from the surrounding environment cannot change the
        // default path.
        qunsetenv("VARNU_FONTS_DIR");
        QCOMPARE(TerminalFontPath(7), QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/Font7.BMP"));
        qputenv("VARNU_FONTS_DIR", m_dir.path().toUtf8());
        QCOMPARE(TerminalFontPath(0), m_dir.filePath(QStringLiteral("Font0.BMP")));
        qunsetenv("VARNU_FONTS_DIR");
    }
};

// Images work without a GUI application, but applicationDirPath() needs at least the core
// application object.
QTEST_GUILESS_MAIN(tst_terminalfont)
#include "tst_terminalfont.moc"
