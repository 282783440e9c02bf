// The drawing document: cursor, attributes and defaults, operations and their undo steps.
#include <QSignalSpy>
#include <QTest>

#include "graphics/drawing.h"
#include "platform/varnuerror.h"

using namespace graphics;

namespace {
// Runs f and hands back the description of the VarnuError it throws. If nothing is thrown the
// result is an empty string, so a missing error shows up as a failed comparison. Other exception
// types pass through.
QString failureOf(auto&& f)
{
    try {
        f();
    } catch (const VarnuError& e) {
        return e.description;
    }
    return {};
}
// The kinds in object order, as their codes.
QList<int> kinds(const Drawing& d)
{
    QList<int> k;
    for (const DrawObject& o : d.objects())
        k.append(int(o.kind));
    return k;
}
} // namespace

class tst_drawing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noObjectIsInvalidHandle()
    {
        Drawing d;
        QCOMPARE(failureOf([&] { (void)d.X1(); }), QStringLiteral("Invalid object handle"));
        QCOMPARE(failureOf([&] { d.MoveNext(); }), QStringLiteral("Invalid object handle"));
        QCOMPARE(failureOf([&] { d.PlaceObject(0, 0, 1, 1); }), QStringLiteral("Invalid object handle"));
        // Adding is refused for these two kind codes with the same message as reading without an
        // object, and it leaves nothing behind: the undo stack is still empty below.
        QCOMPARE(failureOf([&] { d.AddObject("0 0 60 60", 12); }), QStringLiteral("Invalid object handle"));
        QCOMPARE(failureOf([&] { d.AddObject("0 0 60 60", 4); }), QStringLiteral("Invalid object handle"));
        QCOMPARE(d.SelectionState(), SelectionStateCode::None);
        d.DeleteSelected(); // nothing selected: nothing happens
        QCOMPARE(d.undoStack().count(), 0);
    }

    void addObjectUsesDefaultsAndSelects()
    {
        Drawing d;
        // In this state the setters change the defaults for later objects instead of an object,
        // which is why they work on an empty drawing. The state is set back before the first
        // object is added.
        d.setSelectionState(SelectionStateCode::Defaults);
        d.setFillStyle(FillHatched);
        d.setFillColor(16711680);
        d.setDrawMode(DrawModeCode::Alternate);
        d.setSelectionState(SelectionStateCode::None);
        QCOMPARE(d.undoStack().count(), 0); // defaults are not part of the drawing
        // The string holds x1, y1, x2 and y2, separated by blanks.
        d.AddObject("50 50 109 79", AddKindCode::Rectangle);
        QCOMPARE(d.ObjKind(), ObjKindCode::Rectangle);
        QCOMPARE(d.FillStyle(), FillHatched);
        QCOMPARE(d.FillColor(), 16711680);
        QCOMPARE(d.DrawMode(), DrawModeCode::Alternate);
        QCOMPARE(QList<int>({d.X1(), d.Y1(), d.X2(), d.Y2()}), QList<int>({50, 50, 109, 79}));
        QCOMPARE(d.SelectionState(), SelectionStateCode::One);
        d.addShape(ObjKindCode::Line, {{0, 0}, {5, 7}});
        QCOMPARE(d.ObjCount(2), 1);
        // Points are counted from 0, so this is the second one. The box below is derived from the
        // two points.
        QCOMPARE(d.Point(1), QPoint(5, 7));
        QCOMPARE(QList<int>({d.X1(), d.Y1(), d.X2(), d.Y2()}), QList<int>({0, 0, 5, 7}));
    }

    void selectionOps()
    {
        Drawing d;
        d.addShape(ObjKindCode::Rectangle, {{0, 0}, {9, 9}}); // 0
        d.addShape(ObjKindCode::Ellipse, {{20, 0}, {29, 9}}); // 1
        d.addShape(ObjKindCode::Line, {{40, 0}, {49, 9}});    // 2
        d.selectOnly(0);
        d.SelectionOp(SelectionOpCode::Group); // one object: no group
        // The codes are 2 for the rectangle, 4 for the ellipse, 1 for the line and, further down,
        // 0 for a group. The list runs from back to front, so the last entry lies on top.
        QCOMPARE(kinds(d), QList<int>({2, 4, 1}));
        // Adds the line to the selected rectangle. Both move behind the ellipse in the list,
        // rectangle still before line.
        d.toggleSelected(2);
        d.SelectionOp(SelectionOpCode::ToFront); // to front keeps the order of the chosen ones
        QCOMPARE(kinds(d), QList<int>({4, 2, 1}));
        d.SelectionOp(SelectionOpCode::Group);
        // The group takes the place of its two members at the front and is then the one selected
        // object.
        QCOMPARE(kinds(d), QList<int>({4, 0}));
        QCOMPARE(d.objects().at(1).members.size(), 2);
        QCOMPARE(d.SelectionState(), SelectionStateCode::One);
        d.SelectionOp(SelectionOpCode::ToBack);
        QCOMPARE(kinds(d), QList<int>({0, 4}));
        d.SelectionOp(SelectionOpCode::Ungroup);
        // The members return at the group's position, here the back, in their old order, and stay
        // selected together.
        QCOMPARE(kinds(d), QList<int>({2, 1, 4}));
        QCOMPARE(d.SelectionState(), SelectionStateCode::Several);
        // Mirror the line and rectangle horizontally within their common box 0..49.
        d.SelectionOp(SelectionOpCode::MirrorHorizontally);
        // Each x becomes 49 - x: the line's 40 and 49 turn into 9 and 0, and the rectangle moves
        // from 0..9 to 40..49. The order of the points is kept.
        QCOMPARE(d.objects().at(1).points, QList<QPoint>({{9, 0}, {0, 9}}));
        QCOMPARE(d.objects().at(0).x1, 40);
        d.SelectionOp(SelectionOpCode::MirrorVertically);
        // The common box is 9 high, so each y becomes 9 - y while x stays.
        QCOMPARE(d.objects().at(1).points, QList<QPoint>({{9, 9}, {0, 0}}));
    }

    void cursorThroughGroups()
    {
        Drawing d;
        d.addShape(ObjKindCode::Rectangle, {{0, 0}, {9, 9}});
        d.addShape(ObjKindCode::Rectangle, {{20, 0}, {29, 9}});
        d.selectInRect(QRect(0, 0, 40, 40), false);
        d.SelectionOp(SelectionOpCode::Group);
        d.MoveFirst();
        QCOMPARE(d.ObjKind(), ObjKindCode::Group);
        // Opening goes down to the members with the cursor on the first one, so a single MoveNext
        // reaches the rectangle at x 20.
        d.OpenObject();
        QCOMPARE(d.ObjCount(1), 2);
        d.MoveNext();
        QCOMPARE(d.X1(), 20);
        d.MoveToParent();
        QCOMPARE(d.ObjKind(), ObjKindCode::Group);
        d.CloseObject();
        QCOMPARE(d.openLevels(), 0);
        // ObjCount(1) follows the level: two members inside the group, one object at the top. The
        // cursor is back on the group, whose box reaches to the second member's right edge, 29.
        QCOMPARE(d.ObjCount(1), 1);
        QCOMPARE(d.X2(), 29);
    }

    void undoRedo()
    {
        Drawing d;
        QSignalSpy changed(&d, &Drawing::drawingChanged);
        d.addShape(ObjKindCode::Rectangle, {{0, 0}, {9, 9}});
        d.addShape(ObjKindCode::Line, {{0, 0}, {3, 3}});
        d.selectOnly(0);
        // A drag is one step however many moves it has.
        QSignalSpy moved(&d, &Drawing::objectsChanged);
        // The moves up to endStep are gathered into one undo step, so the two calls belong
        // together.
        d.beginStep("Verschieben");
        for (int i = 0; i < 10; ++i)
            d.moveSelected(1, 2);
        QCOMPARE(moved.count(), 10); // views follow the drag at once
        // The signal carries the ids of the objects that moved, here one, and not their positions
        // in the list.
        QCOMPARE(moved.last().first().value<QList<quint32>>(), QList<quint32>{d.objects().at(0).id});
        d.endStep();
        QCOMPARE(d.objects().at(0).x1, 10);
        // Two added shapes and the drag. The selectOnly between them does not count.
        QCOMPARE(d.undoStack().count(), 3);
        // The first undo takes back all ten moves at once, the second removes the line. Two redos
        // restore both, with y at 10 * 2 = 20.
        d.undoStack().undo();
        QCOMPARE(d.objects().at(0).x1, 0);
        d.undoStack().undo();
        QCOMPARE(d.objects().size(), 1);
        d.undoStack().redo();
        d.undoStack().redo();
        QCOMPARE(d.objects().size(), 2);
        QCOMPARE(d.objects().at(0).y1, 20);
        d.selectInRect(QRect(-5, -5, 100, 100), false);
        d.DeleteSelected();
        QCOMPARE(d.objects().size(), 0);
        d.undoStack().undo();
        QCOMPARE(d.objects().size(), 2);
        // Two adds, the drag, two undos, two redos, the deletion and its undo are nine changes;
        // the check asks for a minimum and not for an exact number of signals.
        QVERIFY(changed.count() >= 7);
        // Selection alone is no step.
        const int steps = d.undoStack().index();
        d.clearSelection();
        d.selectOnly(1);
        QCOMPARE(d.undoStack().index(), steps);
    }

    void placeScalesPoints()
    {
        Drawing d;
        d.addShape(ObjKindCode::Polyline, {{0, 0}, {10, 10}, {20, 0}});
        d.PlaceObject(100, 50, 110, 60);
        // The old box 0..20 by 0..10 is mapped onto 100..110 by 50..60. The width is halved, so x
        // 10 becomes 105; the height is the same, so y is just shifted by 50.
        QCOMPARE(d.current().points, QList<QPoint>({{100, 50}, {105, 60}, {110, 50}}));
    }

    void hitTest()
    {
        Drawing d;
        d.addShape(ObjKindCode::Rectangle, {{0, 0}, {50, 50}});
        d.addShape(ObjKindCode::Line, {{0, 0}, {50, 50}});
        // Both objects cover this point, and the higher index wins. The second argument is the
        // tolerance.
        QCOMPARE(d.hitTest(QPointF(25.5, 25.5), 1), 1); // the line lies on top
        // The diagonal is about 21 units away from this point, far more than the tolerance of 1.
        QCOMPARE(d.hitTest(QPointF(40.5, 10.5), 1), 0); // inside the rectangle only
        QCOMPARE(d.hitTest(QPointF(80, 80), 1), -1);
    }
};

QTEST_MAIN(tst_drawing)
#include "tst_drawing.moc"
