// Drawing-to-command conversion: the command table, drawing modes, groups, touch keys and
// failures.
#include <QTest>

#include "graphics/createpic.h"
#include "graphics/drawing.h"
#include "link/variablen.h"
#include "support/fakegraphicsterminal.h"

using namespace graphics;

namespace {
// The tag matters as much as the fill: in the rows below a hatched rectangle tagged "0/..."
// becomes a touch key, and a rectangle tagged "1/..." gives no output. The corners are taken as
// given.
DrawObject rect(int x1, int y1, int x2, int y2, int fill = FillNone, QString tag = {})
{
    DrawObject o;
    o.kind = ObjKindCode::Rectangle;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.fillStyle = fill;
    o.tag = tag;
    return o;
}
DrawObject shape(ObjKindCode kind, QList<QPoint> pts)
{
    DrawObject o;
    o.kind = kind;
    o.points = pts;
    // The box is derived from the points, so it has to be updated after they are set.
    o.updateBox();
    return o;
}
DrawObject ellipse(int x1, int y1, int x2, int y2, int fill)
{
    // An ellipse is described by its box alone, like a rectangle, and needs no points.
    DrawObject o = rect(x1, y1, x2, y2, fill);
    o.kind = ObjKindCode::Ellipse;
    return o;
}
DrawObject withMode(DrawObject o, DrawModeCode mode)
{
    o.drawMode = mode;
    return o;
}
DrawObject group(QList<DrawObject> members)
{
    DrawObject g;
    g.kind = ObjKindCode::Group;
    g.members = members;
    g.updateBox();
    return g;
}
DrawObject terminalPicture(QString tag)
{
    DrawObject t;
    t.kind = ObjKindCode::Picture;
    t.x1 = 5, t.y1 = 20, t.x2 = 84, t.y2 = 39;
    t.tag = tag;
    // The pixels are left unset. With the tags used here the picture is expected to give text
    // commands or an error, and no bitmap data.
    t.picture = QImage(8, 8, QImage::Format_RGB32);
    return t;
}
// The tilde keeps the expected strings short. It stands for the five characters <ESC>, not for the
// control byte, since the conversion writes that placeholder.
QByteArray e(const char* text) { return QByteArray(text).replace("~", "<ESC>"); }
} // namespace

// Lets QTest carry lists of objects in a data column. The macro specialises a Qt template and must
// therefore stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(QList<graphics::DrawObject>)

class tst_createpic : public QObject {
    Q_OBJECT
    FakeGraphicsTerminal* m_terminal = nullptr;
private Q_SLOTS:
    void init()
    {
        m_terminal = new FakeGraphicsTerminal;
        // These two settings appear at the end of a sequence with touch keys: the mode as PE1, and
        // the flag as PH1. A drawing without touch keys gets neither.
        Variablen::iTouchMode = 1;
        Variablen::bTouchHupe = true;
        Variablen::dFirmwareVersion = 10800;
    }
    void cleanup() { delete m_terminal; }

    void commands_data()
    {
        QTest::addColumn<QList<DrawObject>>("objects");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty drawing") << QList<DrawObject>{} << QByteArray();
        // The terminal counts y downwards from the top of a display 64 rows high, so each y
        // becomes 63 - y: (0, 0) is sent as 0, 63 and (239, 63) as 239, 0.
        QTest::newRow("line over the whole display")
            << QList<DrawObject>{shape(ObjKindCode::Line, {{0, 0}, {239, 63}})} << e("~GP 0, 63;~GL 239, 0;");
        // The pen goes to the corner x2, 63 - y2 = 50, 33 first, then the rectangle is drawn to
        // x1, 63 - y1 = 10, 58.
        QTest::newRow("filled rectangle")
            << QList<DrawObject>{rect(10, 5, 50, 30, FillSolid)} << e("~GP 50, 33;~GfR 10, 58;");
        QTest::newRow("outline rectangle") << QList<DrawObject>{rect(10, 5, 50, 30)} << e("~GP 50, 33;~GR 10, 58;");
        // Centre and radii are halved downwards: x is (10 + 21) / 2 = 15, the x radius (21 - 10) /
        // 2 = 5. The centre's y is 15, sent as 63 - 15 = 48.
        QTest::newRow("ellipse") << QList<DrawObject>{ellipse(10, 10, 21, 20, FillNone)} << e("~GP 15, 48;~GE 5, 5;");
        QTest::newRow("filled ellipse") << QList<DrawObject>{ellipse(10, 10, 21, 20, FillSolid)}
                                        << e("~GP 15, 48;~GfE 5, 5;");
        // A positive number is written with a blank where the minus would be. 63 - 70 = -7 takes
        // that place, hence no blank in GP-3,-7.
        QTest::newRow("negative coordinate keeps the sign place")
            << QList<DrawObject>{shape(ObjKindCode::Line, {{-3, 70}, {5, 5}})} << e("~GP-3,-7;~GL 5, 58;");
        // The first point moves the pen and each further one draws a line, so a single point
        // leaves just the move.
        QTest::newRow("one-point polyline")
            << QList<DrawObject>{shape(ObjKindCode::Polyline, {{4, 3}})} << e("~GP 4, 60;");
        QTest::newRow("polyline") << QList<DrawObject>{shape(ObjKindCode::Polyline, {{0, 0}, {10, 10}, {20, 0}})}
                                  << e("~GP 0, 63;~GL 10, 53;~GL 20, 63;");
        // The tag's second field selects the frame, 1 giving a final 2 and 0 a final 1. The third
        // is the key code, sent in hex: #27 is decimal and becomes 1B, while a plain character
        // such as A gives its own code, 41.
        QTest::newRow("touch key with frame, code #27")
            << QList<DrawObject>{rect(50, 20, 109, 49, FillHatched, "0/1/#27")}
            << e("~PK0,50,14,109,43,1B,2;~PE1;~PH1;");
        QTest::newRow("touch key without frame, one character")
            << QList<DrawObject>{rect(0, 0, 9, 9, FillHatched, "0/0/A")} << e("~PK0,0,54,9,63,41,1;~PE1;~PH1;");
        QTest::newRow("rectangle tagged 1 gives nothing")
            << QList<DrawObject>{rect(1, 1, 5, 5, FillSolid, "1/x")} << QByteArray();
        // A mode command is sent when the mode differs from the one before. The second rectangle
        // repeats the first one's mode and gets none; the third switches back with GM0.
        QTest::newRow("modes 14 14 13") << QList<DrawObject>{withMode(rect(0, 0, 1, 1), DrawModeCode::Alternate),
                                                             withMode(rect(0, 0, 1, 1), DrawModeCode::Alternate),
                                                             withMode(rect(0, 0, 1, 1), DrawModeCode::Normal)}
                                        << e("~GM1;~GP 1, 62;~GR 0, 63;~GP 1, 62;~GR 0, 63;~GM0;~GP 1, 62;~GR 0, 63;");
        // The first object sends no mode command, but its mode is stored as the last one. The
        // normal rectangle after it therefore counts as a change and gets GM0.
        QTest::newRow("inverted preview mode is remembered silently")
            << QList<DrawObject>{withMode(rect(0, 0, 1, 1), DrawModeCode::InvertedPreview),
                                 withMode(rect(0, 0, 1, 1), DrawModeCode::Normal)}
            << e("~GP 1, 62;~GR 0, 63;~GM0;~GP 1, 62;~GR 0, 63;");
        // Keys are numbered through groups, 0 outside and 1 inside. The closing PE and PH commands
        // follow once after the whole drawing, not after the group.
        QTest::newRow("two touch keys, one inside a group")
            << QList<DrawObject>{rect(0, 0, 9, 9, FillHatched, "0/1/A"),
                                 group({rect(20, 0, 29, 9, FillHatched, "0/1/B"), rect(40, 0, 49, 9)})}
            << e("~PK0,0,54,9,63,41,2;~PK1,20,54,29,63,42,2;~GP 49, 54;~GR 40, 63;~PE1;~PH1;");
        // The group starts with the normal mode as its last one and so sends GM1 again, although
        // the terminal is already in that mode.
        QTest::newRow("group restarts its drawing mode at 13")
            << QList<DrawObject>{withMode(rect(0, 0, 1, 1), DrawModeCode::Alternate),
                                 group({withMode(rect(0, 0, 1, 1), DrawModeCode::Alternate)})}
            << e("~GM1;~GP 1, 62;~GR 0, 63;~GM1;~GP 1, 62;~GR 0, 63;");
    }
    void commands()
    {
        QFETCH(QList<DrawObject>, objects);
        QFETCH(QByteArray, expected);
        Drawing d;
        d.setObjects(objects);
        QStringList messages;
        QCOMPARE(CreateMakrosequenz(d, messages), expected);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('|')));
    }

    void groupedAndUngroupedAgree()
    {
        const QList<DrawObject> plain{rect(10, 5, 50, 30, FillSolid), shape(ObjKindCode::Line, {{0, 0}, {3, 4}}),
                                      ellipse(1, 1, 8, 8, FillNone)};
        Drawing a, b;
        a.setObjects(plain);
        b.setObjects({group(plain)});
        QStringList messages;
        // Neither drawing contains a touch key, so the running key number cannot make the two
        // results differ.
        QCOMPARE(CreatePic(b, messages), CreatePic(a, messages));
        // Without this check two empty results would pass as equal.
        QVERIFY(!CreatePic(a, messages).isEmpty());
    }

    void terminalText()
    {
        Drawing d;
        d.setObjects({terminalPicture("1/321010Hallo")});
        QStringList messages;
        // The tag supplies both the digits for the commands and the text. The position is the box
        // corner 5, 63 - 39 = 24, here without the sign blank, and the text ends with the byte 4
        // instead of a semicolon.
        QCOMPARE(CreatePic(d, messages), e("~GP5,24;~GF3;~GZ2,1;~GA4;~GTHallo") + char(4));
    }

    void touchCounterContinuesWithoutReset()
    {
        Drawing d;
        d.setObjects({rect(0, 0, 9, 9, FillHatched, "0/1/A")});
        QStringList messages;
        // CreateMakrosequenz starts the numbering at 0. CreatePic goes on from the stored number,
        // so the same object becomes key 1 and the next free number is 2.
        QVERIFY(CreateMakrosequenz(d, messages).startsWith(e("~PK0,")));
        QVERIFY(CreatePic(d, messages).startsWith(e("~PK1,")));
        QCOMPARE(Variablen::iTouchTastenNr, 2);
        Variablen::bTouchHupe = false;
        Variablen::iTouchMode = 3;
        QVERIFY(CreateMakrosequenz(d, messages).endsWith(e("~PE3;")));
    }

    void selectionAndCursorUnchanged()
    {
        Drawing d;
        // The group makes the conversion go down a level, so the test covers the return from there
        // as well. CreatePic receives the drawing itself, not a copy, and has to leave the
        // caller's position and selection as they were.
        d.setObjects({rect(0, 0, 1, 1), rect(2, 2, 3, 3), group({rect(4, 4, 5, 5), rect(6, 6, 7, 7)})});
        d.setCurrentTopLevel(1);
        d.setSelected(true);
        QStringList messages;
        QVERIFY(!CreatePic(d, messages).isEmpty());
        QCOMPARE(d.selectedIndexes(), QList<int>{1});
        QCOMPARE(d.openLevels(), 0);
        QCOMPARE(d.currentIndex(), 1);
    }

    void failures_data()
    {
        QTest::addColumn<QList<DrawObject>>("objects");
        QTest::addColumn<QString>("message");
        QTest::newRow("y beyond 16 bits")
            << QList<DrawObject>{shape(ObjKindCode::Line, {{0, -32768}, {1, 1}})} << "Überlauf / CreatePic";
        QTest::newRow("x beyond 16 bits") << QList<DrawObject>{rect(0, 0, 40000, 1)} << "Überlauf / CreatePic";
        QTest::newRow("touch key without key code") << QList<DrawObject>{rect(0, 0, 9, 9, FillHatched, "0/1/")}
                                                    << "Ungültiger Prozeduraufruf oder ungültiges Argument / CreatePic";
        QTest::newRow("terminal text ending before its text")
            << QList<DrawObject>{terminalPicture("1/32101")}
            << "Ungültiger Prozeduraufruf oder ungültiges Argument / CreatePic";
        // The rectangle before it is valid, but its commands are dropped too: the result is empty,
        // and no message explains it.
        QTest::newRow("polyline without points (invalid handle, silent)")
            << QList<DrawObject>{rect(0, 0, 1, 1), shape(ObjKindCode::Polyline, {})} << QString();
    }
    void failures()
    {
        QFETCH(QList<DrawObject>, objects);
        QFETCH(QString, message);
        Drawing d;
        d.setObjects(objects);
        QStringList messages;
        QCOMPARE(CreatePic(d, messages), QByteArray());
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    void failingGroupPassLetsTheOuterPassGoOn()
    {
        Drawing d;
        // Converting the group is a pass of its own. Its overflow adds one message and no
        // commands, and the rectangle after it is still converted.
        d.setObjects({group({rect(0, 0, 40000, 1)}), rect(10, 5, 50, 30, FillSolid)});
        QStringList messages;
        QCOMPARE(CreatePic(d, messages), e("~GP 50, 33;~GfR 10, 58;"));
        QCOMPARE(messages, QStringList{"Überlauf / CreatePic"});
    }

    void pictureBecomesBitmap()
    {
        DrawObject p;
        p.kind = ObjKindCode::Picture;
        // The box is 10 x 2, the size of the image. The upper edge is y2, sent as 63 - 11 = 52,
        // and the bitmap follows with its width in pixels because of the firmware version set in
        // init.
        p.x1 = 3, p.y1 = 10, p.x2 = 12, p.y2 = 11;
        p.picture = QImage(10, 2, QImage::Format_RGB32);
        p.picture.fill(Qt::white);
        p.picture.setPixel(0, 0, qRgb(0, 0, 0));
        Drawing d;
        d.setObjects({p});
        QStringList messages;
        QCOMPARE(CreatePic(d, messages), e("~GB3,52,-10,2,80000000;"));
    }
};

QTEST_MAIN(tst_createpic)
#include "tst_createpic.moc"
