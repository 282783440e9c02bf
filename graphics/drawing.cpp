/*
 * Keeps a drawing as a tree of objects, with groups holding members, and moves a cursor over it,
 * made of the path of opened groups and an index in the innermost one. Content edits run through
 * step(): beginStep keeps a shared copy of the object list, the edit calls markChanged,
 * flushChanges emits the collected signals, and the outermost endStep pushes a SnapshotCommand if
 * something changed. Undo and redo put a whole list back through restore(), which resets the
 * cursor. Selection changes bypass the history and just emit selectionChanged. Operations that
 * reorganise the top level clear the path first or along with the change, since its indices would
 * otherwise point at the wrong groups.
 */
#include "drawing.h"

#include "objectpainter.h"
#include "platform/numeric.h"
#include "platform/varnuerror.h"

#include <QFontMetrics>
#include <QPainter>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {
constexpr int InvalidHandleNumber = 30001;
constexpr int UndoLimit = 500;
} // namespace

void throwInvalidHandle() { throw VarnuError(InvalidHandleNumber, QStringLiteral("Invalid object handle")); }

// One undo step: the drawing before and after. The step is already applied when pushed.
class SnapshotCommand : public QUndoCommand {
public:
    // Holds two complete object lists. QList shares its data until written to, so unchanged lists
    // cost little, and undo needs no inverse for each operation.
    SnapshotCommand(Drawing* d, QList<DrawObject> before, QList<DrawObject> after, const QString& text, int mergeId)
        : QUndoCommand(text), m_d(d), m_before(std::move(before)), m_after(std::move(after)), m_mergeId(mergeId)
    {
    }
    // QUndoStack tries to merge only when both commands return the same id and it is not -1, so
    // the default of -1 keeps steps separate.
    int id() const override { return m_mergeId; }
    // Steps of the same kind in a row (the arrow keys) become one.
    bool mergeWith(const QUndoCommand* other) override
    {
        // The older command keeps its own m_before and takes over the newer end state: moves A to
        // B and B to C become A to C, undone at once. The cast holds because steps with a merge id
        // are pushed as SnapshotCommand by endStep.
        m_after = static_cast<const SnapshotCommand*>(other)->m_after;
        return true;
    }
    void undo() override { m_d->restore(m_before); }
    void redo() override
    {
        // QUndoStack::push calls redo() right away. The edit is already in the drawing then, and a
        // restore would needlessly reset the cursor and emit the signals again.
        if (m_first) {
            m_first = false;
            return;
        }
        m_d->restore(m_after);
    }

private:
    Drawing* m_d;
    QList<DrawObject> m_before, m_after;
    int m_mergeId = -1;
    bool m_first = true;
};

Drawing::Drawing(QObject* parent) : QObject(parent)
{
    // Qt accepts an undo limit only while the stack is empty, hence here. Beyond the limit the
    // oldest steps are dropped.
    m_undo.setUndoLimit(UndoLimit);
    m_defaults.kind = ObjKindCode::Rectangle;
}

Drawing::~Drawing() = default;

void Drawing::setMaxX(int v) { m_maxX = v; }
void Drawing::setMaxY(int v) { m_maxY = v; }

// Follows m_path down from the top level; with an empty path this is m_objects itself. Each index
// must still name an existing object in its list. Writing through the result detaches it from the
// snapshots that share the data.
QList<DrawObject>& Drawing::level()
{
    QList<DrawObject>* l = &m_objects;
    for (int i : m_path)
        l = &(*l)[i].members;
    return *l;
}

const QList<DrawObject>& Drawing::level() const
{
    const QList<DrawObject>* l = &m_objects;
    for (int i : m_path)
        l = &l->at(i).members;
    return *l;
}

int Drawing::ObjCount(int which) const
{
    // Only 2 counts the selection; every other value gives the size of the level.
    const auto& l = level();
    if (which == 2)
        return int(std::count_if(l.begin(), l.end(), [](const DrawObject& o) { return o.selected; }));
    return int(l.size());
}

// m_index == ParentCurrent: the enclosing group of the open level is current.
bool Drawing::hasCurrent() const
{
    // An index of ParentCurrent is valid only while a group is open, because the current object is
    // then the last entry of m_path.
    if (m_index == ParentCurrent)
        return !m_path.isEmpty();
    return m_index >= 0 && m_index < level().size();
}

const DrawObject& Drawing::current() const
{
    if (!hasCurrent())
        throwInvalidHandle();
    if (m_index == ParentCurrent) {
        // The last path entry is the group itself, so the walk stops one level short: with path
        // {3, 1} it goes into the members of object 3 and returns member 1 there.
        const QList<DrawObject>* l = &m_objects;
        for (int i = 0; i + 1 < m_path.size(); ++i)
            l = &l->at(m_path[i]).members;
        return l->at(m_path.last());
    }
    return level().at(m_index);
}

// Writable twin of current(); both must choose the same object, since the setters compare through
// one and write through the other.
DrawObject& Drawing::currentRef()
{
    if (!hasCurrent())
        throwInvalidHandle();
    if (m_index == ParentCurrent) {
        QList<DrawObject>* l = &m_objects;
        for (int i = 0; i + 1 < m_path.size(); ++i)
            l = &(*l)[m_path[i]].members;
        return (*l)[m_path.last()];
    }
    return level()[m_index];
}

// With Defaults set, no current object is needed, so attributes can be read and set in an empty
// drawing.
const DrawObject& Drawing::target() const
{
    return m_stateOverride == SelectionStateCode::Defaults ? m_defaults : current();
}

DrawObject& Drawing::targetForWrite()
{
    return m_stateOverride == SelectionStateCode::Defaults ? m_defaults : currentRef();
}

QPoint Drawing::Point(int i) const
{
    const DrawObject& o = current();
    if (i < 0 || i >= o.points.size())
        throwInvalidHandle();
    return o.points.at(i);
}

void Drawing::MoveFirst() { m_index = level().isEmpty() ? -1 : 0; }

void Drawing::MoveNext()
{
    // Moving on without a current object is an error, and so is moving on from an enclosing group
    // before CloseObject has left it.
    if (!hasCurrent() || m_index == ParentCurrent)
        throwInvalidHandle();
    ++m_index;
    // Stepping past the last object leaves no current one, so a loop over the level ends when
    // hasCurrent() turns false; one more MoveNext would throw.
    if (m_index >= level().size())
        m_index = -1;
}

void Drawing::MoveToParent()
{
    if (m_path.isEmpty())
        throwInvalidHandle();
    // The path stays as it is: the group is current while its level is still open, and CloseObject
    // must follow to leave it.
    m_index = ParentCurrent;
}

void Drawing::MoveToSelected()
{
    const auto& l = level();
    m_index = -1;
    for (int i = 0; i < l.size(); ++i) {
        if (l.at(i).selected) {
            m_index = i;
            return;
        }
    }
}

void Drawing::OpenObject()
{
    const DrawObject& o = current();
    if (o.kind != ObjKindCode::Group || m_index == ParentCurrent)
        return; // a text object opens for typing in other canvases; nothing to do here
    // The group's index is kept for the way back. An empty group is opened too, with no current
    // object, so it needs its CloseObject like the others.
    m_path.append(m_index);
    m_index = o.members.isEmpty() ? -1 : 0;
}

void Drawing::CloseObject()
{
    if (!m_path.isEmpty())
        m_index = m_path.takeLast();
}

void Drawing::setCurrentTopLevel(int index)
{
    m_path.clear();
    m_index = (index >= 0 && index < m_objects.size()) ? index : -1;
}

// The pointer leads into m_objects, so it must not be kept across a change of the list. Members of
// groups are not searched; an unknown id gives nullptr.
const DrawObject* Drawing::findTopLevel(quint32 id) const
{
    for (const DrawObject& o : m_objects)
        if (o.id == id)
            return &o;
    return nullptr;
}

// --- undo steps ---

void Drawing::beginStep(const QString& text, int mergeId)
{
    // Only the outermost call takes the snapshot, the text and the merge id; those of nested calls
    // are ignored.
    if (m_stepDepth++ == 0) {
        m_stepBefore = m_objects; // shared until the first change
        m_stepChanged = false;
        m_stepText = text;
        m_stepMergeId = mergeId;
    }
}

void Drawing::endStep()
{
    // An endStep without a matching beginStep is ignored, and an inner one merely lowers the
    // depth.
    if (m_stepDepth == 0 || --m_stepDepth > 0)
        return;
    // A step in which nothing was marked leaves no entry in the history.
    if (m_stepChanged)
        m_undo.push(new SnapshotCommand(this, std::move(m_stepBefore), m_objects, m_stepText, m_stepMergeId));
    m_stepBefore.clear();
    m_stepChanged = false;
}

// Views follow every change at once (also in the middle of a drag); the undo step is pushed
// when the outermost step ends.
void Drawing::flushChanges()
{
    if (!m_opChanged)
        return;
    const bool structure = m_opStructure;
    // The ids and flags are copied and reset before the signals go out, so a slot that changes the
    // drawing starts a fresh collection instead of repeating this one. A structural change needs
    // no ids and replaces the objectsChanged signal.
    const QList<quint32> ids = m_opIds;
    m_opChanged = m_opStructure = false;
    m_opIds.clear();
    if (structure)
        emit structureChanged();
    else
        emit objectsChanged(ids);
    emit drawingChanged();
}

// Runs one edit as a step, or as part of the step already open. The edit must call markChanged, or
// it is neither announced nor recorded.
template <class F> void Drawing::step(const QString& text, F&& f)
{
    beginStep(text);
    try {
        f();
    } catch (...) {
        // If the edit throws, whatever it had already marked is still announced and stays
        // undoable, and the depth returns to its former value. Without endStep here, later edits
        // would join a step that never ends.
        flushChanges();
        endStep();
        throw;
    }
    flushChanges();
    endStep();
}

// Marks the change for both the undo step and the next signal. For non-structural changes the
// cursor tells which object is meant, so it must still be on that object.
void Drawing::markChanged(bool structure)
{
    if (m_stateOverride == SelectionStateCode::Defaults && !structure)
        return; // defaults for new objects are no part of the drawing
    m_stepChanged = m_opChanged = true;
    if (structure) {
        m_opStructure = true;
    } else if (!m_path.isEmpty()) {
        // Inside an opened group the id of the outermost group is reported, because objectsChanged
        // names top-level objects.
        m_opIds.append(m_objects.at(m_path.first()).id);
    } else if (hasCurrent()) {
        m_opIds.append(level().at(m_index).id);
    }
}

// For edits that run over several top-level objects without moving the cursor to each.
void Drawing::markChanged(quint32 id)
{
    m_stepChanged = m_opChanged = true;
    m_opIds.append(id);
}

// Used by undo and redo. m_nextId is not set back, so ids of objects that were undone are not
// handed out again.
void Drawing::restore(const QList<DrawObject>& objects)
{
    m_objects = objects;
    m_path.clear();
    MoveToSelected();
    emit structureChanged();
    emit selectionChanged();
    emit drawingChanged();
}

void Drawing::setObjects(QList<DrawObject> objects)
{
    m_objects = std::move(objects);
    for (DrawObject& o : m_objects) {
        // Top-level objects get new ids whatever they brought along, so they cannot collide with
        // ids already given out here.
        o.id = m_nextId++;
        o.updateBox();
    }
    m_path.clear();
    MoveToSelected();
    // The recorded snapshots belong to the drawing just replaced; undoing into them would bring it
    // back.
    m_undo.clear();
    emit structureChanged();
    emit drawingChanged();
}

void Drawing::clear()
{
    if (m_objects.isEmpty())
        return;
    step(tr("Alles löschen"), [&] {
        m_objects.clear();
        m_path.clear();
        m_index = -1;
        markChanged(true);
    });
    emit selectionChanged();
}

// --- attributes ---

namespace {
bool isTopLevelChange(const QList<int>& path) { return path.isEmpty(); }
} // namespace

// Setting an equal value returns before a step is opened. Without a current object target() throws
// at that point, unless Defaults is set. With Defaults the new value is stored, but markChanged
// ignores it, so there is neither a signal nor an undo step.
#define VARNU_SETTER(name, member, type)                                                                               \
    void Drawing::name(type v)                                                                                         \
    {                                                                                                                  \
        if (target().member == v)                                                                                      \
            return;                                                                                                    \
        step(QStringLiteral("Eigenschaft ändern"), [&] {                                                               \
            targetForWrite().member = v;                                                                               \
            markChanged(false);                                                                                        \
        });                                                                                                            \
    }

VARNU_SETTER(setFillStyle, fillStyle, int)
VARNU_SETTER(setFillColor, fillColor, qint32)
VARNU_SETTER(setPenColor, penColor, qint32)
VARNU_SETTER(setPenWidth, penWidth, double)
VARNU_SETTER(setDrawMode, drawMode, DrawModeCode)
VARNU_SETTER(setObjTag, tag, const QString&)
#undef VARNU_SETTER

#define VARNU_TEXT_SETTER(name, member, type)                                                                          \
    void Drawing::name(type v)                                                                                         \
    {                                                                                                                  \
        if (target().member == v)                                                                                      \
            return;                                                                                                    \
        step(QStringLiteral("Schrift ändern"), [&] {                                                                   \
            DrawObject& o = targetForWrite();                                                                          \
            o.member = v;                                                                                              \
            if (o.kind == ObjKindCode::Text && m_stateOverride != SelectionStateCode::Defaults)                        \
                updateTextBox(o);                                                                                      \
            markChanged(false);                                                                                        \
        });                                                                                                            \
    }

VARNU_TEXT_SETTER(setFontName, fontName, const QString&)
VARNU_TEXT_SETTER(setFontSize, fontSize, double)
VARNU_TEXT_SETTER(setFontBold, fontBold, bool)
VARNU_TEXT_SETTER(setFontItalic, fontItalic, bool)
VARNU_TEXT_SETTER(setFontUnderline, fontUnderline, bool)
VARNU_TEXT_SETTER(setText, text, const QString&)
#undef VARNU_TEXT_SETTER

void Drawing::setSelected(bool v)
{
    // Works on the current object even while Defaults is set.
    DrawObject& o = currentRef();
    if (o.selected == v)
        return;
    o.selected = v;
    // A change inside an opened group is not signalled.
    if (isTopLevelChange(m_path))
        emit selectionChanged();
}

// Measures the text in its font: the width of the widest line and one line height for each line.
// Needed whenever text or font changes and when a text is added.
void Drawing::updateTextBox(DrawObject& o) const
{
    const QFontMetrics fm(textFont(o));
    const QStringList lines = o.text.split(QLatin1Char('\n'));
    int w = 1;
    for (const QString& line : lines)
        w = std::max(w, fm.horizontalAdvance(line));
    // Empty text splits into one empty line, so it still gets one line of height and a width of at
    // least 1.
    const int h = std::max(1, fm.height() * int(lines.size()));
    // The lower left corner stays where it is.
    o.x2 = o.x1 + w - 1;
    // Box edges are inclusive, hence the - 1: with y1 = 10 and two lines of height 15, y2 becomes
    // 39.
    o.y2 = o.y1 + h - 1;
}

// --- operations ---

DrawObject Drawing::newObject(ObjKindCode kind) const
{
    // Takes over the style and font of the defaults but none of their content. The id and the
    // coordinates copied along are not valid yet; the callers set the box, and appendNew assigns
    // the id.
    DrawObject o = m_defaults;
    o.kind = kind;
    o.tag.clear();
    o.text.clear();
    o.points.clear();
    o.members.clear();
    o.picture = QImage();
    o.selected = true;
    return o;
}

namespace {
QList<int> numbersOf(const QString& coords)
{
    QList<int> n;
    // Repeated blanks do not count as empty numbers, so "10  20" gives two values.
    const QStringList parts = coords.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& s : parts)
        n.append(int(RoundWhole(Val(s))));
    return n;
}
} // namespace

// Checks the code before casting, so the other overload never gets an enum value it has no branch
// for from here.
void Drawing::AddObject(const QString& coords, int kind)
{
    switch (kind) {
    case int(AddKindCode::Rectangle):
    case int(AddKindCode::Text):
    case int(AddKindCode::Picture): AddObject(coords, AddKindCode(kind)); return;
    default: throwInvalidHandle();
    }
}

void Drawing::AddObject(const QString& coords, AddKindCode kind)
{
    const QList<int> n = numbersOf(coords);
    // Rectangle and Text are cast straight across, so their codes must be equal in AddKindCode and
    // ObjKindCode; Picture is mapped by name.
    DrawObject o = newObject(kind == AddKindCode::Picture ? ObjKindCode::Picture : ObjKindCode(kind));
    if (kind == AddKindCode::Text) {
        // Too few numbers throw before a step is opened, so the drawing stays untouched; surplus
        // numbers are ignored.
        if (n.size() < 2)
            throwInvalidHandle();
        o.x1 = n[0];
        o.y1 = n[1];
        updateTextBox(o);
    } else {
        if (n.size() < 4)
            throwInvalidHandle();
        o.x1 = n[0];
        o.y1 = n[1];
        o.x2 = n[2];
        o.y2 = n[3];
        o.updateBox();
        if (kind == AddKindCode::Picture) {
            // The caller must have set NewPicture beforehand. It is not cleared here, so the next
            // picture object would get the same image.
            if (NewPicture.isNull())
                throwInvalidHandle();
            o.picture = NewPicture;
        }
    }
    appendNew(std::move(o), QStringLiteral("Objekt einfügen"));
}

void Drawing::addShape(ObjKindCode kind, const QList<QPoint>& points)
{
    if (points.isEmpty())
        throwInvalidHandle();
    DrawObject o = newObject(kind);
    if (kind == ObjKindCode::Line || kind == ObjKindCode::Polyline) {
        o.points = points;
        // A line from a single point gets that point twice, so it has both of its ends.
        if (kind == ObjKindCode::Line && o.points.size() == 1)
            o.points.append(o.points.first());
    } else {
        // For box shapes just the first and last points count, as opposite corners; points between
        // them are ignored.
        const QPoint a = points.first(), b = points.last();
        o.x1 = a.x();
        o.y1 = a.y();
        o.x2 = b.x();
        o.y2 = b.y();
    }
    o.updateBox();
    static const char* const names[] = {"Linie zeichnen", "Rechteck zeichnen", "Ellipse zeichnen", "Linienzug zeichnen",
                                        "Objekt zeichnen"};
    const char* name = kind == ObjKindCode::Line ? names[0]
        : kind == ObjKindCode::Rectangle         ? names[1]
        : kind == ObjKindCode::Ellipse           ? names[2]
        : kind == ObjKindCode::Polyline          ? names[3]
                                                 : names[4];
    appendNew(std::move(o), QString::fromUtf8(name));
}

// Always appends to the top level, in front of everything else, even if a group was open; clearing
// the path closes it.
void Drawing::appendNew(DrawObject o, const QString& text)
{
    step(text, [&] {
        for (DrawObject& other : m_objects)
            other.selected = false;
        m_path.clear();
        o.id = m_nextId++;
        m_objects.append(o);
        m_index = int(m_objects.size()) - 1;
        markChanged(true);
    });
    // Sent after the step has ended, so listeners find the new object in place and its undo step
    // handled.
    emit selectionChanged();
}

void Drawing::PlaceObject(int x1, int y1, int x2, int y2, int /*mode*/)
{
    // Without a current object currentRef() throws inside the step; nothing was marked by then, so
    // no undo entry results.
    step(QStringLiteral("Objekt platzieren"), [&] {
        currentRef().place(x1, y1, x2, y2);
        markChanged(false);
    });
}

void Drawing::placeTopLevel(int index, const QRect& box)
{
    if (index < 0 || index >= m_objects.size())
        throwInvalidHandle();
    m_path.clear();
    m_index = index;
    // QRect::right() and bottom() are inclusive like x2 and y2, so the values pass through
    // unchanged. With y upwards, top() is the lower edge y1.
    PlaceObject(box.left(), box.top(), box.right(), box.bottom());
}

// Works on the open level, so inside an opened group it removes members of that group. No object
// is current afterwards.
void Drawing::DeleteSelected()
{
    if (ObjCount(2) == 0)
        return;
    step(QStringLiteral("Löschen"), [&] {
        auto& l = level();
        l.removeIf([](const DrawObject& o) { return o.selected; });
        m_index = -1;
        markChanged(true);
    });
    emit selectionChanged();
}

SelectionStateCode Drawing::SelectionState() const
{
    // A state that was set explicitly wins over the count of the selection.
    if (m_stateOverride)
        return *m_stateOverride;
    const int n = ObjCount(2);
    return n == 0 ? SelectionStateCode::None : n == 1 ? SelectionStateCode::One : SelectionStateCode::Several;
}

// Just these two states are stored. NewObjectDefaults can therefore hand back an earlier None, One
// or Several: that ends the override, and the state is counted afresh.
void Drawing::setSelectionState(SelectionStateCode state)
{
    if (state == SelectionStateCode::BeforeGrouping || state == SelectionStateCode::Defaults)
        m_stateOverride = state;
    else
        m_stateOverride.reset();
}

// The indices are ascending; grouping relies on the last one being the topmost.
QList<int> Drawing::selectedIndexes() const
{
    QList<int> r;
    for (int i = 0; i < m_objects.size(); ++i)
        if (m_objects.at(i).selected)
            r.append(i);
    return r;
}

// Without a selection the result is a null rectangle.
QRect Drawing::selectionBox() const
{
    QRect box;
    for (const DrawObject& o : m_objects)
        if (o.selected)
            box = box.isNull() ? o.box() : box.united(o.box());
    return box;
}

void Drawing::SelectionOp(SelectionOpCode op)
{
    // Operations act on the top level. The override ends and an open group is left even if nothing
    // is selected and the call returns without a change.
    m_stateOverride.reset();
    m_path.clear();
    const QList<int> sel = selectedIndexes();
    if (sel.isEmpty())
        return;
    switch (op) {
    case SelectionOpCode::Group: { // at the place of the topmost member
        if (sel.size() < 2)
            return;
        step(QStringLiteral("Gruppieren"), [&] {
            DrawObject g;
            g.kind = ObjKindCode::Group;
            g.id = m_nextId++;
            g.selected = true;
            for (int i : sel) {
                // Members are copied from back to front, which keeps their drawing order. They are
                // deselected, so the group alone is selected afterwards.
                DrawObject m = m_objects.at(i);
                m.selected = false;
                g.members.append(m);
            }
            g.updateBox();
            // The members below the topmost one vanish before the insertion, so its index drops by
            // their number. With 1, 3 and 4 selected of six objects, at = 4 - 3 + 1 = 2: objects 0
            // and 2 stay behind the group and 5 in front.
            const int at = sel.last() - int(sel.size()) + 1;
            m_objects.removeIf([](const DrawObject& o) { return o.selected; });
            m_objects.insert(at, g);
            m_index = at;
            markChanged(true);
        });
        break;
    }
    case SelectionOpCode::Ungroup: { // in place; the members stay selected
        bool any = false;
        for (int i : sel)
            any = any || m_objects.at(i).kind == ObjKindCode::Group;
        // Checked first so that a selection without groups leaves no undo step.
        if (!any)
            return;
        step(QStringLiteral("Gruppierung aufheben"), [&] {
            QList<DrawObject> out;
            for (const DrawObject& o : std::as_const(m_objects)) {
                if (o.selected && o.kind == ObjKindCode::Group) {
                    // Just one level is dissolved: a group among the members stays a group.
                    for (DrawObject m : o.members) {
                        m.selected = true;
                        out.append(m);
                    }
                } else {
                    out.append(o);
                }
            }
            m_objects = out;
            MoveToSelected();
            markChanged(true);
        });
        break;
    }
    case SelectionOpCode::ToBack:
    case SelectionOpCode::ToFront: {
        const bool toBack = op == SelectionOpCode::ToBack;
        step(toBack ? QStringLiteral("Nach hinten") : QStringLiteral("Nach vorne"), [&] {
            // Splits the list without changing the order inside either part. With B and D selected
            // in A B C D, ToFront gives A C B D and ToBack gives B D A C.
            QList<DrawObject> chosen, rest;
            for (const DrawObject& o : std::as_const(m_objects))
                (o.selected ? chosen : rest).append(o);
            m_objects = toBack ? chosen + rest : rest + chosen;
            MoveToSelected();
            markChanged(true);
        });
        break;
    }
    case SelectionOpCode::MirrorVertically:
    case SelectionOpCode::MirrorHorizontally: {
        // Taken before the first object moves, since the selection mirrors as a whole about the
        // middle of this box.
        const QRect box = selectionBox();
        const bool horizontally = op == SelectionOpCode::MirrorHorizontally;
        step(horizontally ? QStringLiteral("Horizontal spiegeln") : QStringLiteral("Vertikal spiegeln"), [&] {
            for (int i : sel) {
                DrawObject& o = m_objects[i];
                // Each object is mirrored by itself first, then shifted to the opposite place in
                // the common box. With a box from 10 to 50, an object then spanning 10 to 20 moves
                // by 60 - 30 = 30, to 40 to 50.
                o.mirror(horizontally);
                if (horizontally)
                    o.translate(box.left() + box.right() - o.x1 - o.x2, 0);
                else
                    o.translate(0, box.top() + box.bottom() - o.y1 - o.y2);
                markChanged(o.id);
            }
        });
        break;
    }
    default: break;
    }
    emit selectionChanged();
}

// An index outside the list, such as -1, deselects everything and leaves no current object.
void Drawing::selectOnly(int index)
{
    m_path.clear();
    for (int i = 0; i < m_objects.size(); ++i) {
        const bool s = i == index;
        // Writing through the non-const operator[] detaches the list from the undo snapshots, so
        // unchanged objects are not touched.
        if (m_objects.at(i).selected != s)
            m_objects[i].selected = s;
    }
    m_index = index >= 0 && index < m_objects.size() ? index : -1;
    emit selectionChanged();
}

void Drawing::toggleSelected(int index)
{
    if (index < 0 || index >= m_objects.size())
        return;
    m_path.clear();
    m_objects[index].selected = !m_objects.at(index).selected;
    // The first selected object becomes current, which need not be the one just toggled.
    MoveToSelected();
    emit selectionChanged();
}

void Drawing::clearSelection() { selectOnly(-1); }

void Drawing::selectInRect(const QRect& box, bool add)
{
    m_path.clear();
    for (DrawObject& o : m_objects) {
        // An object must lie completely inside the box; overlapping is not enough. With add,
        // objects outside keep their selection.
        const bool inside = box.contains(o.box());
        if (inside)
            o.selected = true;
        else if (!add)
            o.selected = false;
    }
    MoveToSelected();
    emit selectionChanged();
}

void Drawing::moveSelected(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    // All selected objects move in one step, whatever group is open. With nothing selected nothing
    // is marked, so no undo entry appears.
    step(QStringLiteral("Verschieben"), [&] {
        for (DrawObject& o : m_objects) {
            if (o.selected) {
                o.translate(dx, dy);
                markChanged(o.id);
            }
        }
    });
}

namespace {
// Projects p onto the line through a and b and limits the foot to the segment. For a = (0, 0), b =
// (10, 0) and p = (13, 4), t is cut from 1.3 to 1 and the distance is 5. A segment of zero length
// uses t = 0, the distance to a.
double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

bool hits(const DrawObject& o, QPointF p, double tol)
{
    // Quick rejection by the box widened by tol on each side. The + 1 is there because x2 and y2
    // are inclusive: an object with x1 = x2 is one unit wide.
    const QRectF box(o.x1 - tol, o.y1 - tol, o.x2 - o.x1 + 1 + 2 * tol, o.y2 - o.y1 + 1 + 2 * tol);
    if (!box.contains(p))
        return false;
    switch (o.kind) {
    case ObjKindCode::Line:
    case ObjKindCode::Polyline: {
        if (o.points.size() == 1)
            return true;
        for (int i = 1; i < o.points.size(); ++i) {
            // Points name pixels, so the segment runs through their centres; the extra 0.5 in the
            // comparison below covers half a pixel on each side.
            const QPointF a(o.points[i - 1].x() + 0.5, o.points[i - 1].y() + 0.5);
            const QPointF b(o.points[i].x() + 0.5, o.points[i].y() + 0.5);
            if (segmentDistance(p, a, b) <= tol + 0.5)
                return true;
        }
        return false;
    }
    case ObjKindCode::Group:
        // A group is hit through its members, so the gaps between them let the point through to
        // objects behind.
        return std::any_of(o.members.begin(), o.members.end(), [&](const DrawObject& m) { return hits(m, p, tol); });
    // For the remaining kinds the whole box counts, whether filled or not.
    default: return true;
    }
}
} // namespace

int Drawing::hitTest(QPointF p, double tolerance) const
{
    // Later objects lie in front, so the search runs from the end and the first hit is the
    // topmost.
    for (int i = int(m_objects.size()) - 1; i >= 0; --i)
        if (hits(m_objects.at(i), p, tolerance))
            return i;
    return -1;
}

QImage Drawing::renderCurrent(int width, int height)
{
    const DrawObject& o = current();
    // A width or height below 1 is raised to 1, because a QImage without area cannot be painted
    // on.
    QImage img(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // signal is sent and the image returned.
        QPainter p(&img);
        // Without smoothing the edges get no mixed colours between object and background.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        // Canvas (x, y) to image column x - X1 and row Y2 - y.
        p.translate(-o.x1, o.y2 + 1);
        // Must follow the translation, so that y maps to Y2 + 1 - y. The + 1 is needed because
        // pixel y covers y to y + 1: with Y2 = 20 the top row, 20 to 21, lands on 0 to 1, which is
        // image row 0.
        p.scale(1, -1);
        paintObject(p, o);
    }
    emit renderFinished(0);
    return img;
}

} // namespace graphics
