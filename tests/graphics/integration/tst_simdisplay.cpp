// A drawing made with the pointer, converted and fed to the virtual terminal: its display shows
// exactly the pixels the editor renders, and the touch key is defined with its settings.
#include <QTest>

#include "graphics/createpic.h"
#include "graphics/drawing.h"
#include "graphics/ui/display.h"
#include "graphics/ui/frmgrafik.h"
#include "link/main.h"
#include "link/variablen.h"
#include "sim/terminal.h"

using namespace graphics;

namespace {
// The drawing as the editor paints it, in terminal pixels (row 0 at the top).
QImage editorPixels(Drawing& d)
{
    // The size of the terminal's display. Black pixels are added to the white ground, so
    // overlapping objects merge and a white part does not erase what lies below.
    QImage expected(240, 64, QImage::Format_RGB32);
    expected.fill(Qt::white);
    for (int i = 0; i < d.objects().size(); ++i) {
        // renderCurrent() works on the current object, so the selection has to move along. This
        // changes the drawing's state, hence the non-const reference.
        d.setCurrentTopLevel(i);
        const DrawObject& o = d.current();
        const QImage part = d.renderCurrent(o.width(), o.height());
        // Drawing coordinates count y upwards from the bottom, image rows downwards, so the
        // object's top row is 63 - y2. With y2 = 52 it lands in row 11. Parts outside 240 x 64 are
        // cut off, as a touch key may reach beyond the display.
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                if (qGray(part.pixel(x, y)) < 128 && QRect(0, 0, 240, 64).contains(o.x1 + x, 63 - o.y2 + y))
                    expected.setPixel(o.x1 + x, 63 - o.y2 + y, qRgb(0, 0, 0));
    }
    return expected;
}

// A gray value below 128 counts as a set pixel, the same threshold editorPixels() uses. The count
// covers both directions, pixels missing on the terminal and pixels too many.
int differingPixels(const zebu::Terminal& terminal, const QImage& expected)
{
    int n = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 240; ++x)
            n += terminal.display().pixel(x, y) != (qGray(expected.pixel(x, y)) < 128);
    return n;
}
} // namespace

// Compares two independent renderings of one drawing, the editor's own and that of the virtual
// terminal fed with the generated sequence. One test takes single shapes built in code, the other
// a whole drawing made through the form.
class tst_simdisplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Lines and ellipses of every slope and parity: the editor sets the pixels the terminal sets.
    void linesAndEllipsesAsTheTerminalDrawsThem_data()
    {
        // The kind travels as an int, so the enum needs no metatype declaration; the test casts it
        // back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("box"); // line: from top-left to bottom-right corner of the points
        QTest::addColumn<bool>("filled");
        // A QRect built from two points includes both, so right() and bottom() return exactly the
        // 100 and 63 given here.
        QTest::newRow("steep line") << int(ObjKindCode::Line) << QRect(QPoint(60, 0), QPoint(100, 63)) << false;
        QTest::newRow("shallow line") << int(ObjKindCode::Line) << QRect(QPoint(3, 10), QPoint(230, 17)) << false;
        QTest::newRow("diagonal line") << int(ObjKindCode::Line) << QRect(QPoint(0, 0), QPoint(63, 63)) << false;
        QTest::newRow("ellipse, odd sizes")
            << int(ObjKindCode::Ellipse) << QRect(QPoint(10, 10), QPoint(30, 40)) << false;
        QTest::newRow("ellipse, even sizes")
            << int(ObjKindCode::Ellipse) << QRect(QPoint(120, 2), QPoint(160, 40)) << false;
        QTest::newRow("filled ellipse") << int(ObjKindCode::Ellipse) << QRect(QPoint(50, 5), QPoint(111, 60)) << true;
        // Just two rows high, 30 and 31, so upper and lower half have no row between them.
        QTest::newRow("flat ellipse") << int(ObjKindCode::Ellipse) << QRect(QPoint(20, 30), QPoint(90, 31)) << false;
        QTest::newRow("tiny ellipse") << int(ObjKindCode::Ellipse) << QRect(QPoint(200, 20), QPoint(203, 23)) << false;
    }
    void linesAndEllipsesAsTheTerminalDrawsThem()
    {
        QFETCH(int, kind);
        QFETCH(QRect, box);
        QFETCH(bool, filled);
        Drawing d;
        DrawObject o;
        o.kind = ObjKindCode(kind);
        // A line needs its two end points; an ellipse is described by the box alone.
        if (o.kind == ObjKindCode::Line)
            o.points = {box.topLeft(), box.bottomRight()};
        o.x1 = box.left(), o.y1 = box.top(), o.x2 = box.right(), o.y2 = box.bottom();
        o.fillStyle = filled ? FillSolid : FillNone;
        o.updateBox();
        d.setObjects({o});
        QStringList messages;
        const QByteArray sequence = CreateMakrosequenz(d, messages);
        zebu::Terminal terminal;
        // The generated sequence lacks its introduction, so sESC and "GC" go in front. ExpandEsc
        // then turns the stored notation into what the terminal reads.
        terminal.feed(Main::ExpandEsc(Variablen::sESC + "GC" + sequence), 0);
        QCOMPARE(differingPixels(terminal, editorPixels(d)), 0);
    }


    void drawingAppearsOnTheTerminal()
    {
        // This is shared static state, so it is set before the form exists and keeps its value
        // after the test.
        Variablen::dFirmwareVersion = 10800; // pixel-width bitmaps, no query
        frmGrafik form;
        form.resize(900, 400);
        form.show();
        // The mouse positions below depend on the viewport's layout, so the window has to be on
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        graphics::Display* display = form.display();
        QWidget* vp = display->viewport();
        // Takes both points in drawing coordinates and converts them at the time of each event.
        auto drag = [&](QPoint a, QPoint b) {
            QTest::mousePress(vp, Qt::LeftButton, {}, display->viewportPointOf(a));
            QTest::mouseMove(vp, display->viewportPointOf(b));
            QTest::mouseRelease(vp, Qt::LeftButton, {}, display->viewportPointOf(b));
        };
        form.toolbarButton(3)->trigger();
        drag({10, 5}, {50, 30});
        form.toolbarButton(2)->trigger();
        drag({120, 2}, {160, 20});
        form.toolbarButton(6)->trigger();
        drag({60, 0}, {100, 40});
        form.toolbarButton(7)->trigger();
        QTest::mouseClick(vp, Qt::LeftButton, {}, display->viewportPointOf({170, 10}));
        QTest::mouseClick(vp, Qt::LeftButton, {}, display->viewportPointOf({190, 30}));
        // The two clicks and this double click give one object, not three, as the count below
        // shows.
        QTest::mouseDClick(vp, Qt::LeftButton, {}, display->viewportPointOf({230, 30}));
        // 10 x 3 pixels fill the box 200 to 209 by 50 to 52 exactly, without scaling. The two
        // black corners reveal a mirrored or shifted picture.
        QImage picture(10, 3, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setPixel(0, 0, qRgb(0, 0, 0));
        picture.setPixel(9, 2, qRgb(0, 0, 0));
        Drawing& d = display->drawing();
        d.NewPicture = picture;
        d.AddObject("200 50 209 52", 12);
        form.CreateTouchbutton();
        // Three drags, the clicked shape, the picture and the touch key make six.
        QCOMPARE(d.objects().size(), 6);

        // Taken before the loop below changes the touch key's fill and pen, so that those changes
        // reach the expected image and not the terminal.
        const QByteArray sequence = form.CreateMakrosequenz();
        zebu::Terminal terminal;
        terminal.feed(Main::ExpandEsc(Variablen::sESC + "GC" + sequence), 0);

        // A touch key with a frame shows its frame on the terminal.
        for (int i = 0; i < d.objects().size(); ++i) {
            // ObjTag() and the setters act on the current object, so it has to be selected first.
            d.setCurrentTopLevel(i);
            if (d.ObjTag().startsWith("0/1/")) {
                d.setFillStyle(FillNone);
                d.setPenColor(ColourBlack);
            }
        }
        QCOMPARE(differingPixels(terminal, editorPixels(d)), 0);
        QVERIFY(terminal.display().pixel(200, 11)); // the picture's top-left pixel
        // The bottom-right pixel: the box's lower edge 50 becomes row 63 - 50 = 13.
        QVERIFY(terminal.display().pixel(209, 13));

        const zebu::TouchKey& key = terminal.touchKeys().at(0);
        QVERIFY(key.defined);
        // The key covers 60 x 30 pixels, columns 50 to 109 and rows -16 to 13, so its upper part
        // lies above the display.
        QCOMPARE(QList<int>({key.x1, key.y1, key.x2, key.y2, key.code, key.frame}),
                 QList<int>({50, -16, 109, 13, '?', 2}));
        QCOMPARE(terminal.settings().touchMode, Variablen::iTouchMode);
    }
};

QTEST_MAIN(tst_simdisplay)
#include "tst_simdisplay.moc"
