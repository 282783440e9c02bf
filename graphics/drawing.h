#pragma once
// The drawing document behind the canvas Display: the objects, the current-object cursor, the
// attributes of the current object (or of new objects while SelectionState is 4), the object
// operations and the undo history. Views only show it; conversions, files and undo work here.
#include "canvascodes.h"
#include "drawobject.h"

#include <QObject>
#include <QUndoStack>

#include <optional>

namespace graphics {

// "Invalid object handle": an operation found no object to work on.
[[noreturn]] void throwInvalidHandle();

class Drawing : public QObject {
    Q_OBJECT
public:
    explicit Drawing(QObject* parent = nullptr);
    ~Drawing() override;

    // Document. Logical units are display pixels, y upwards from the bottom.
    int MaxX() const { return m_maxX; }
    int MaxY() const { return m_maxY; }
    void setMaxX(int v);
    void setMaxY(int v);
    int PixelWidth() const { return m_pixelWidth; }
    int PixelHeight() const { return m_pixelHeight; }
    void setPixelWidth(int v) { m_pixelWidth = v; }
    void setPixelHeight(int v) { m_pixelHeight = v; }
    QImage NewPicture;

    // Object count: 1 = current level, 2 = selected objects of the current level.
    [[nodiscard]] int ObjCount(int which = 1) const;
    void clear(); // removes every object (one undo step)
    [[nodiscard]] const QList<DrawObject>& objects() const { return m_objects; }
    void setObjects(QList<DrawObject> objects); // replaces the drawing (loading); no undo step
    [[nodiscard]] const DrawObject* findTopLevel(quint32 id) const;

    // Current-object cursor over the current level.
    void MoveFirst();
    void MoveNext();
    void MoveToParent();   // the enclosing group becomes current; CloseObject then leaves it
    void MoveToSelected(); // the first selected object of the current level, or none
    void OpenObject();     // a current group: its members become the current level
    void CloseObject();    // back to the level above, if a group is open
    [[nodiscard]] bool hasCurrent() const;
    [[nodiscard]] int currentIndex() const { return m_index; }
    [[nodiscard]] int openLevels() const { return int(m_path.size()); }
    void setCurrentTopLevel(int index);
    [[nodiscard]] const DrawObject& current() const; // throws "Invalid object handle"

    // Attributes of the current object; while SelectionState is 4 those of new objects.
    [[nodiscard]] ObjKindCode ObjKind() const { return target().kind; }
    [[nodiscard]] int X1() const { return target().x1; }
    [[nodiscard]] int Y1() const { return target().y1; }
    [[nodiscard]] int X2() const { return target().x2; }
    [[nodiscard]] int Y2() const { return target().y2; }
    [[nodiscard]] int PointCount() const { return int(target().points.size()); }
    [[nodiscard]] QPoint Point(int i) const;
    [[nodiscard]] int FillStyle() const { return target().fillStyle; }
    [[nodiscard]] qint32 FillColor() const { return target().fillColor; }
    [[nodiscard]] qint32 PenColor() const { return target().penColor; }
    [[nodiscard]] double PenWidth() const { return target().penWidth; }
    [[nodiscard]] DrawModeCode DrawMode() const { return target().drawMode; }
    [[nodiscard]] QString ObjTag() const { return target().tag; }
    [[nodiscard]] QString FontName() const { return target().fontName; }
    [[nodiscard]] double FontSize() const { return target().fontSize; }
    [[nodiscard]] bool FontBold() const { return target().fontBold; }
    [[nodiscard]] bool FontItalic() const { return target().fontItalic; }
    [[nodiscard]] bool FontUnderline() const { return target().fontUnderline; }
    [[nodiscard]] QString Text() const { return target().text; }
    [[nodiscard]] bool Selected() const { return current().selected; }
    void setFillStyle(int v);
    void setFillColor(qint32 v);
    void setPenColor(qint32 v);
    void setPenWidth(double v);
    void setDrawMode(DrawModeCode v);
    void setObjTag(const QString& v);
    void setFontName(const QString& v);
    void setFontSize(double v);
    void setFontBold(bool v);
    void setFontItalic(bool v);
    void setFontUnderline(bool v);
    void setText(const QString& v);
    void setSelected(bool v); // not an undo step
    [[nodiscard]] const DrawObject& defaults() const { return m_defaults; }

    // Operations.
    // coords: "x1 y1 x2 y2" (rectangle, picture) or "x y" (text). The new object is current and
    // the only selected one.
    void AddObject(const QString& coords, AddKindCode kind);
    // The same with the kind as a code; a code AddObject cannot add is an invalid handle.
    void AddObject(const QString& coords, int kind);
    // The mouse tools: a line (2 points), rectangle or ellipse (2 corners) or polyline.
    void addShape(ObjKindCode kind, const QList<QPoint>& points);
    void PlaceObject(int x1, int y1, int x2, int y2, int mode = 2);
    void DeleteSelected();
    // None, One or Several as selected; BeforeGrouping and Defaults while set. Setting any
    // other state ends the one set.
    [[nodiscard]] SelectionStateCode SelectionState() const;
    void setSelectionState(SelectionStateCode state);
    void SelectionOp(SelectionOpCode op);

    // Selection and direct manipulation on the top level (the editor's pointer work).
    void selectOnly(int index);
    void toggleSelected(int index);
    void clearSelection();
    void selectInRect(const QRect& box, bool add);
    [[nodiscard]] QList<int> selectedIndexes() const;
    [[nodiscard]] QRect selectionBox() const;
    void moveSelected(int dx, int dy);
    void placeTopLevel(int index, const QRect& box);
    // Topmost top-level object at p (canvas units) within tolerance, or -1.
    [[nodiscard]] int hitTest(QPointF p, double tolerance) const;

    // Renders the current object with its own colours into an image of width x height pixels,
    // the object's top-left corner at the image's origin; emits renderFinished(0).
    [[nodiscard]] QImage renderCurrent(int width, int height);

    // Undo: every change between beginStep and endStep is one step (nested calls join the
    // outer step). Operations above open their own step when none is open.
    QUndoStack& undoStack() { return m_undo; }
    // Consecutive steps with the same mergeId >= 0 join into one (moves with the arrow keys).
    void beginStep(const QString& text, int mergeId = -1);
    static constexpr int MergeKeyMoves = 1;
    void endStep();

Q_SIGNALS:
    void structureChanged();                        // objects added, removed, reordered or replaced
    void objectsChanged(const QList<quint32>& ids); // geometry or attributes of these top-level objects
    void selectionChanged();
    void drawingChanged(); // any change of the content
    void renderFinished(int status);

private:
    friend class SnapshotCommand;
    QList<DrawObject>& level();
    const QList<DrawObject>& level() const;
    DrawObject& currentRef();
    const DrawObject& target() const;
    DrawObject& targetForWrite();
    DrawObject newObject(ObjKindCode kind) const;
    void appendNew(DrawObject o, const QString& text); // the new object is current and the only selected one
    void updateTextBox(DrawObject& o) const;
    void markChanged(bool structure);
    void markChanged(quint32 id);
    void flushChanges();
    void restore(const QList<DrawObject>& objects);
    template <class F> void step(const QString& text, F&& f);

    QList<DrawObject> m_objects;
    QList<int> m_path; // indices of the opened groups, outermost first
    static constexpr int ParentCurrent = -2;
    int m_index = -1;
    DrawObject m_defaults;
    std::optional<SelectionStateCode> m_stateOverride; // BeforeGrouping or Defaults while set
    int m_maxX = 239, m_maxY = 63, m_pixelWidth = 240, m_pixelHeight = 64;
    quint32 m_nextId = 1;

    QUndoStack m_undo;
    int m_stepDepth = 0;
    bool m_stepChanged = false;
    bool m_opChanged = false;
    bool m_opStructure = false;
    QList<quint32> m_opIds;
    QString m_stepText;
    int m_stepMergeId = -1;
    QList<DrawObject> m_stepBefore;
};

// Everything done to the drawing while it lives is one undo step (inside another step: part of it).
class UndoStep {
public:
    UndoStep(Drawing& drawing, const QString& text) : m_drawing(drawing) { drawing.beginStep(text); }
    ~UndoStep() { m_drawing.endStep(); }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    Drawing& m_drawing;
};

// While it lives the attributes read and set are those of new objects (SelectionState
// Defaults); the state before comes back at its end.
class NewObjectDefaults {
public:
    explicit NewObjectDefaults(Drawing& drawing) : m_drawing(drawing), m_before(drawing.SelectionState())
    {
        drawing.setSelectionState(SelectionStateCode::Defaults);
    }
    ~NewObjectDefaults() { m_drawing.setSelectionState(m_before); }
    NewObjectDefaults(const NewObjectDefaults&) = delete;
    NewObjectDefaults& operator=(const NewObjectDefaults&) = delete;

private:
    Drawing& m_drawing;
    SelectionStateCode m_before;
};

} // namespace graphics
