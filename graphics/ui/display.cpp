/*
 * Shows a Drawing as scene items and turns pointer and key input into changes to it. Pointer
 * positions become canvas pixels through pixelAt; a press sets m_drag, moves act according to that
 * state, and a release, double click or key ends it. The changes go to Drawing, whose signals come
 * back to rebuild or refresh the items, so the items are only a copy of the document. A move or
 * resize opens an undo step on the press, which must be closed by the release or by cancelDrawing.
 * Selection frames, handles and the rubber band are not items but are painted over the scene in
 * viewport pixels.
 */
#include "display.h"

#include "objectitem.h"
#include "graphics/zoom.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {
constexpr double Margin = 6;        // display pixels of grey around the display
constexpr double HandleSize = 7;    // screen pixels
constexpr double HitTolerance = 4;  // screen pixels
constexpr double GridFromScale = 6; // screen pixels per display pixel

int buttonCode(Qt::MouseButtons b)
{
    // The values add up when several buttons are held: left and right together give 3. Moves pass
    // all held buttons, presses just the one that changed.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}
int buttonCode(Qt::MouseButton b) { return buttonCode(Qt::MouseButtons(b)); }

int shiftCode(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Key codes as the key event reports them to the editor.
int keyCode(const QKeyEvent* e)
{
    // Letters, digits and the space bar keep Qt's value, which equals their ASCII code. A key
    // outside this set gives 0, and keyPressEvent still reports it.
    const int k = e->key();
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: break;
    }
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Space)
        return k;
    return 0;
}

// The kind a drawing tool draws.
ObjKindCode shapeKind(ToolCode tool)
{
    switch (tool) {
    case ToolCode::Line: return ObjKindCode::Line;
    case ToolCode::Polyline: return ObjKindCode::Polyline;
    case ToolCode::Ellipse: return ObjKindCode::Ellipse;
    default: return ObjKindCode::Rectangle;
    }
}

// Rounds down instead of towards zero, so that -0.5 belongs to pixel -1 and not to pixel 0, and
// keeps the result in the signed 16-bit range.
int clamp16(double v) { return int(std::clamp(std::floor(v), -32768.0, 32767.0)); }
} // namespace

Display::Display(QWidget* parent) : QGraphicsView(parent), m_drawing(new Drawing(this))
{
    setObjectName(QStringLiteral("Display"));
    setScene(&m_scene);
    m_scene.setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    setRenderHint(QPainter::Antialiasing, false);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setOptimizationFlag(QGraphicsView::DontSavePainterState, false);
    setDragMode(QGraphicsView::NoDrag);
    // Without tracking, moves would arrive only while a button is held: the cursor would not
    // change over handles, and a polyline's open end would not follow the pointer between clicks.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignCenter);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    // A structure change replaces all items, an object change refreshes just the named ones. A new
    // selection needs no item work, because drawForeground paints the frames.
    connect(m_drawing, &Drawing::structureChanged, this, &Display::rebuildItems);
    connect(m_drawing, &Drawing::objectsChanged, this, &Display::updateItems);
    connect(m_drawing, &Drawing::selectionChanged, this, [this] { viewport()->update(); });
    connect(m_drawing, &Drawing::drawingChanged, this, &Display::DrawingChanged);
    connect(m_drawing, &Drawing::renderFinished, this, &Display::RenderFinished);
    updateSceneRect();
    applyTransform();
}

Display::~Display()
{
    // The scene owns the items and deletes them in clear(); m_items holds plain pointers and is
    // emptied first so that none of them dangles.
    m_items.clear();
    m_scene.clear();
}

void Display::setMaxX(int v) { m_drawing->setMaxX(v); }
void Display::setMaxY(int v) { m_drawing->setMaxY(v); }

void Display::setPixelWidth(int v)
{
    m_drawing->setPixelWidth(v);
    updateSceneRect();
}

void Display::setPixelHeight(int v)
{
    m_drawing->setPixelHeight(v);
    updateSceneRect();
}

void Display::setBackPicture(const QImage& picture)
{
    m_backPicture = picture;
    resetCachedContent();
    viewport()->update();
}

void Display::setViewSize(long long width, long long height)
{
    m_viewWidth = width;
    m_viewHeight = height;
    // The width alone sets the scale, for both axes; the height is only stored. A width of 9600
    // for 160 units is 60 twips per unit, divided by the twips of a screen pixel. The lower limits
    // prevent a division by zero and a scale of 0, which could not be inverted for mapToScene. A
    // later setMaxX leaves the scale as it is until this runs again.
    const int wide = std::max(1, MaxX());
    m_scale = std::max(0.05, double(width) / wide / TwipsPerScreenPixel);
    applyTransform();
}

void Display::applyTransform()
{
    // The negative vertical factor turns y upwards: at scale 4 the scene point (10, 5) maps to
    // (40, -20) before scrolling.
    setTransform(QTransform(m_scale, 0, 0, -m_scale, 0, 0));
    viewport()->update();
}

void Display::updateSceneRect()
{
    // The margin is added on both sides, hence twice in the size: a 320 x 240 display gives a
    // scene of 332 x 252 starting at (-6, -6).
    m_scene.setSceneRect(-Margin, -Margin, PixelWidth() + 2 * Margin, PixelHeight() + 2 * Margin);
    resetCachedContent();
}

void Display::setTool(ToolCode tool)
{
    // The release takes the kind of the new object from m_tool, so a shape begun with one tool
    // must not be finished with another.
    if (m_drag == Drag::Shape || m_drag == Drag::Polyline)
        cancelDrawing();
    m_tool = tool;
    setCursor(tool == ToolCode::Select || tool == ToolCode::Program ? Qt::ArrowCursor : Qt::CrossCursor);
}

void Display::setInteraction(InteractionCode flags)
{
    if (m_interaction == flags)
        return;
    m_interaction = flags;
    viewport()->update(); // the handles come and go with resizing
}

QPoint Display::pixelAt(QPointF pos) const
{
    // Pixel n covers the scene from n up to n + 1, so rounding down finds it. viewportPointOf goes
    // the other way through the middle of that square: pixel 3 is looked up at 3.5.
    const QPointF s = mapToScene(pos.toPoint());
    return QPoint(clamp16(s.x()), clamp16(s.y()));
}

QPoint Display::viewportPointOf(QPoint pixel) const { return mapFromScene(QPointF(pixel.x() + 0.5, pixel.y() + 0.5)); }

QRect Display::previewBox() const
{
    if (!m_preview)
        return {};
    return m_preview->object().box();
}

// --- items ---

void Display::rebuildItems()
{
    // Clearing the scene deletes the preview item too, so both kinds of pointers are dropped
    // before it. If a shape is being drawn, the next setPreview creates a new item.
    m_items.clear();
    m_preview = nullptr;
    m_scene.clear();
    const auto& objects = m_drawing->objects();
    m_items.reserve(objects.size());
    // Rising z values follow the order of the list, so later objects lie over earlier ones.
    qreal z = 0;
    for (const DrawObject& o : objects) {
        auto* item = new ObjectItem(o);
        item->setZValue(z++);
        m_scene.addItem(item);
        m_items.insert(o.id, item);
    }
    viewport()->update();
}

void Display::updateItems(const QList<quint32>& ids)
{
    // Only the old and new places of the changed objects with their selection frames are
    // repainted, so dragging one object in a large drawing stays cheap.
    QRect dirty;
    // The handles are centred on the box edge and reach beyond the item, so the repainted area is
    // widened by 10 screen pixels on each side.
    const int grow = int(HandleSize) + 3;
    auto viewRect = [&](const ObjectItem* item) {
        return mapFromScene(item->sceneBoundingRect()).boundingRect().adjusted(-grow, -grow, grow, grow);
    };
    const auto& objects = m_drawing->objects();
    QHash<quint32, int> index;
    // For more than 8 ids one pass over the list builds a lookup from id to position, instead of a
    // findTopLevel call per id. With fewer ids the index stays empty, which selects the other way
    // below.
    if (ids.size() > 8) {
        index.reserve(objects.size());
        for (int i = 0; i < objects.size(); ++i)
            index.insert(objects.at(i).id, i);
    }
    for (quint32 id : ids) {
        ObjectItem* item = m_items.value(id);
        const DrawObject* o = nullptr;
        if (index.isEmpty()) {
            o = m_drawing->findTopLevel(id);
        } else if (const int i = index.value(id, -1); i >= 0) {
            o = &objects.at(i);
        }
        // An id without an item or without a top-level object is skipped.
        if (!item || !o)
            continue;
        // Taken before and after setObject, because the item's bounds change with the object: the
        // first clears the old place, the second paints the new one.
        dirty |= viewRect(item);
        item->setObject(*o);
        dirty |= viewRect(item);
    }
    if (!dirty.isNull())
        viewport()->update(dirty);
}

void Display::setPreview(const QList<QPoint>& points)
{
    // Starts from the drawing's defaults, so the preview has the look set for new objects. The
    // list must not be empty, as the box kinds read its first and last point as opposite corners,
    // in whatever order they were drawn.
    DrawObject o = m_drawing->defaults();
    o.kind = shapeKind(m_tool);
    o.tag.clear();
    if (o.kind == ObjKindCode::Line || o.kind == ObjKindCode::Polyline) {
        o.points = points;
    } else {
        o.x1 = points.first().x();
        o.y1 = points.first().y();
        o.x2 = points.last().x();
        o.y2 = points.last().y();
    }
    o.updateBox();
    if (!m_preview) {
        m_preview = new ObjectItem(o);
        // Far above the z values of rebuildItems, which count up from 0, so the preview lies on
        // top.
        m_preview->setZValue(1e9);
        m_preview->setOpacity(0.7);
        m_scene.addItem(m_preview);
    } else {
        m_preview->setObject(o);
    }
}

void Display::clearPreview()
{
    // Deleting an item also takes it out of its scene, and deleting a null pointer does nothing.
    delete m_preview;
    m_preview = nullptr;
}

void Display::cancelDrawing()
{
    clearPreview();
    m_points.clear();
    // The undo step opened by the press is closed here, because the release that follows finds
    // Drag::None and will not do it.
    if (m_drag == Drag::Move || m_drag == Drag::Resize)
        m_drawing->endStep();
    m_drag = Drag::None;
    m_rubber = QRectF();
    viewport()->update();
}

void Display::finishPolyline()
{
    // The points are copied and the state is reset before addShape, so whatever its signals
    // trigger finds no drawing in progress. A single point makes no polyline and is dropped.
    QList<QPoint> pts = m_points;
    clearPreview();
    m_points.clear();
    m_drag = Drag::None;
    if (pts.size() >= 2)
        m_drawing->addShape(ObjKindCode::Polyline, pts);
}

// --- handles ---

QList<QPointF> Display::handlePoints(const QRect& b) const
{
    // With y upwards, top() of the box is its lower edge. right() and bottom() name the last pixel
    // inside, so the outer edge is one further: columns 10 to 19 give the edges 10 and 20. The
    // points run clockwise from the upper left, and resizedBox and the cursor table in
    // updateCursor depend on these numbers 0 to 7.
    const double l = b.left(), r = b.right() + 1, bot = b.top(), top = b.bottom() + 1;
    const double cx = (l + r) / 2, cy = (bot + top) / 2;
    const QList<QPointF> scenePts{{l, top}, {cx, top}, {r, top}, {r, cy}, {r, bot}, {cx, bot}, {l, bot}, {l, cy}};
    QList<QPointF> out;
    for (const QPointF& p : scenePts)
        out.append(mapFromScene(p));
    return out;
}

int Display::handleAt(QPointF pos) const
{
    const QList<int> sel = m_drawing->selectedIndexes();
    if (sel.size() != 1 || !allowsResize(m_interaction))
        return -1;
    const QList<QPointF> pts = handlePoints(m_drawing->objects().at(sel.first()).box());
    // A handle is hit up to 4.5 screen pixels from its centre in each direction. Where the handles
    // of a small box overlap, the lowest number wins.
    for (int i = 0; i < pts.size(); ++i)
        if (std::abs(pts[i].x() - pos.x()) <= HandleSize / 2 + 1
            && std::abs(pts[i].y() - pos.y()) <= HandleSize / 2 + 1)
            return i;
    return -1;
}

QRect Display::resizedBox(QPoint p) const
{
    // Works from the box at the time of the press, not the current one, so repeated moves do not
    // add up. Here b is the lower edge and t the upper one.
    int l = m_resizeStart.left(), r = m_resizeStart.right(), b = m_resizeStart.top(), t = m_resizeStart.bottom();
    switch (m_handle) {
    case 0: l = p.x(), t = p.y(); break;
    case 1: t = p.y(); break;
    case 2: r = p.x(), t = p.y(); break;
    case 3: r = p.x(); break;
    case 4: r = p.x(), b = p.y(); break;
    case 5: b = p.y(); break;
    case 6: l = p.x(), b = p.y(); break;
    case 7: l = p.x(); break;
    default: break;
    }
    // Pulling an edge past the opposite one swaps them: with edges 10 and 20, handle 3 dragged to
    // 4 gives a box from 4 to 10.
    return QRect(QPoint(std::min(l, r), std::min(b, t)), QPoint(std::max(l, r), std::max(b, t)));
}

void Display::updateCursor(QPointF pos)
{
    if (m_tool != ToolCode::Select)
        return;
    // Indexed by handle number; opposite handles, four apart, share a shape.
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                             Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    const int h = handleAt(pos);
    if (h >= 0) {
        viewport()->setCursor(shapes[h]);
        return;
    }
    // The tolerance is converted from screen pixels to scene units, so it feels the same at every
    // zoom: at scale 2.5 it is 1.6 units.
    const int hit = m_drawing->hitTest(mapToScene(pos.toPoint()), HitTolerance / m_scale);
    viewport()->setCursor(hit >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

// --- pointer ---

void Display::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint px = pixelAt(e->position());
    const bool additive = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (e->button() == Qt::RightButton && m_drag == Drag::Polyline) {
        finishPolyline();
        emit MouseUp(2, shiftCode(e->modifiers()), px.x(), px.y());
        return;
    }
    if (e->button() != Qt::LeftButton) {
        emit MouseDown(buttonCode(e->button()), shiftCode(e->modifiers()), px.x(), px.y());
        return;
    }
    m_pressPixel = m_lastPixel = px;
    switch (m_tool) {
    case ToolCode::Line:
    case ToolCode::Rectangle:
    case ToolCode::Ellipse:
        m_drag = Drag::Shape;
        setPreview({px, px});
        break;
    case ToolCode::Polyline:
        // The first click starts the polyline, later ones add a corner unless it repeats the last
        // pixel. The preview gets the pointer position as an extra last point that is not yet part
        // of m_points.
        if (m_drag != Drag::Polyline) {
            m_drag = Drag::Polyline;
            m_points = {px};
        } else if (m_points.last() != px) {
            m_points.append(px);
        }
        setPreview(m_points + QList<QPoint>{px});
        break;
    case ToolCode::Select: {
        // Handles come before objects, since they lie partly outside their box and may cover a
        // neighbour.
        const int handle = handleAt(e->position());
        if (handle >= 0) {
            m_handle = handle;
            m_resizeIndex = m_drawing->selectedIndexes().first();
            m_resizeStart = m_drawing->objects().at(m_resizeIndex).box();
            m_drag = Drag::Resize;
            m_drawing->beginStep(QStringLiteral("Größe ändern"));
            break;
        }
        const int hit = m_drawing->hitTest(mapToScene(e->position().toPoint()), HitTolerance / m_scale);
        if (hit >= 0) {
            // Pressing an object that is already selected keeps the whole selection, so that a
            // group can be dragged; it just becomes the current one. A toggle may have deselected
            // the object, and then no move starts.
            if (additive)
                m_drawing->toggleSelected(hit);
            else if (!m_drawing->objects().at(hit).selected)
                m_drawing->selectOnly(hit);
            else
                m_drawing->setCurrentTopLevel(hit);
            if (m_drawing->objects().at(hit).selected) {
                m_drag = Drag::Move;
                m_drawing->beginStep(QStringLiteral("Verschieben"));
            }
        } else {
            if (!additive)
                m_drawing->clearSelection();
            m_drag = Drag::Rubber;
            m_rubber = QRectF(mapToScene(e->position().toPoint()), QSizeF(0, 0));
        }
        break;
    }
    default: break;
    }
    emit MouseDown(1, shiftCode(e->modifiers()), px.x(), px.y());
}

void Display::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint px = pixelAt(e->position());
    switch (m_drag) {
    case Drag::Shape:
        if (px != m_lastPixel)
            setPreview({m_pressPixel, px});
        break;
    case Drag::Polyline:
        if (px != m_lastPixel)
            setPreview(m_points + QList<QPoint>{px});
        break;
    case Drag::Move:
        // Each move passes on only the difference to the last pixel: going from 10 over 12 to 15
        // moves by 2 and then by 3. Resizing instead passes a complete box.
        if (px != m_lastPixel)
            m_drawing->moveSelected(px.x() - m_lastPixel.x(), px.y() - m_lastPixel.y());
        break;
    case Drag::Resize:
        if (px != m_lastPixel)
            m_drawing->placeTopLevel(m_resizeIndex, resizedBox(px));
        break;
    case Drag::Rubber:
        m_rubber.setBottomRight(mapToScene(e->position().toPoint()));
        viewport()->update();
        break;
    case Drag::None: updateCursor(e->position()); break;
    }
    // Must come after the switch, which still compares with the previous position.
    m_lastPixel = px;
    emit MouseMove(buttonCode(e->buttons()), shiftCode(e->modifiers()), px.x(), px.y());
}

void Display::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint px = pixelAt(e->position());
    // Only the left button ends a drag; releasing another one neither changes the state nor emits
    // a signal.
    if (e->button() != Qt::LeftButton)
        return;
    switch (m_drag) {
    case Drag::Shape: {
        clearPreview();
        m_drag = Drag::None;
        // A click without movement adds no object.
        if (px != m_pressPixel) {
            m_drawing->addShape(shapeKind(m_tool), {m_pressPixel, px});
        }
        break;
    }
    case Drag::Polyline: return; // goes on until a double click, a right click or Enter
    case Drag::Move:
    case Drag::Resize:
        m_drag = Drag::None;
        m_drawing->endStep();
        break;
    case Drag::Rubber: {
        // The band can be pulled in any direction, so its corners are sorted first. A plain click
        // leaves both sides 0 and selects nothing; a selection without Shift or Ctrl was already
        // cleared on the press.
        const QRectF r = m_rubber.normalized();
        m_drag = Drag::None;
        m_rubber = QRectF();
        if (r.width() > 0 || r.height() > 0) {
            const QRect box(QPoint(clamp16(r.left()), clamp16(r.top())),
                            QPoint(clamp16(r.right()), clamp16(r.bottom())));
            m_drawing->selectInRect(box, e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        }
        viewport()->update();
        break;
    }
    case Drag::None: break;
    }
    emit MouseUp(1, shiftCode(e->modifiers()), px.x(), px.y());
}

void Display::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint px = pixelAt(e->position());
    // Qt sends this event in place of the second press, so the last corner is added here, unless
    // the first click already set it at the same pixel.
    if (m_drag == Drag::Polyline) {
        if (m_points.last() != px)
            m_points.append(px);
        finishPolyline();
        emit MouseUp(1, shiftCode(e->modifiers()), px.x(), px.y());
        return;
    }
    if (m_tool == ToolCode::Select && e->button() == Qt::LeftButton) {
        const int hit = m_drawing->hitTest(mapToScene(e->position().toPoint()), HitTolerance / m_scale);
        if (hit >= 0) {
            m_drawing->selectOnly(hit);
            emit DblClick();
        }
        return;
    }
    // With the other tools a quick second click must still count as a press, or fast clicking
    // would lose every other one.
    mousePressEvent(e);
}

void Display::keyPressEvent(QKeyEvent* e)
{
    const int code = keyCode(e);
    // Escape during a drag and Enter during a polyline are used up here and do not reach the
    // KeyDown listeners.
    if (code == 27 && m_drag != Drag::None) {
        cancelDrawing();
        return;
    }
    if (code == 13 && m_drag == Drag::Polyline) {
        finishPolyline();
        emit MouseUp(1, 0, m_lastPixel.x(), m_lastPixel.y());
        return;
    }
    // Arrow keys move the selection by 1, with Shift by 10; up is positive because y points
    // upwards. Each press has its own begin and end of the step, and KeyDown is still emitted
    // afterwards. The base class is not called, so the arrows do not scroll the view.
    if (code >= 37 && code <= 40 && m_drag == Drag::None && m_drawing->ObjCount(2) > 0) {
        const int step = (e->modifiers() & Qt::ShiftModifier) ? 10 : 1;
        const int dx = code == 37 ? -step : code == 39 ? step : 0;
        const int dy = code == 40 ? -step : code == 38 ? step : 0;
        m_drawing->beginStep(QStringLiteral("Verschieben"), Drawing::MergeKeyMoves);
        m_drawing->moveSelected(dx, dy);
        m_drawing->endStep();
    }
    emit KeyDown(code, shiftCode(e->modifiers()));
}

// --- painting ---

void Display::drawBackground(QPainter* p, const QRectF& rect)
{
    p->fillRect(rect, QColor(0x8a, 0x8f, 0x96));
    const QRectF area(0, 0, PixelWidth(), PixelHeight());
    p->fillRect(area, Qt::white);
    if (!m_backPicture.isNull()) {
        p->save();
        // The view already turns y over, which would show the picture upside down. This second
        // flip puts its first row at y = PixelHeight, the upper edge.
        p->translate(0, PixelHeight());
        p->scale(1, -1);
        p->drawImage(QRectF(0, 0, PixelWidth(), PixelHeight()), m_backPicture);
        p->restore();
    }
    if (m_scale >= GridFromScale) {
        // Lines are drawn only within the exposed part, starting at the next whole coordinate:
        // from 3.2 the first is at 4. The cosmetic pen keeps them one screen pixel wide at every
        // scale.
        const QRectF r = rect.intersected(area);
        QPen pen(QColor(0xe4, 0xe8, 0xee));
        pen.setCosmetic(true);
        p->setPen(pen);
        for (double x = std::ceil(r.left()); x <= r.right(); ++x)
            p->drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        for (double y = std::ceil(r.top()); y <= r.bottom(); ++y)
            p->drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void Display::drawForeground(QPainter* p, const QRectF&)
{
    const QList<int> sel = m_drawing->selectedIndexes();
    p->save();
    // From here on the painter works in viewport pixels, so frames and handles keep their size at
    // every zoom; all positions therefore go through mapFromScene.
    p->resetTransform();
    QPen dash(QColor(0x1e, 0x6f, 0xd9), 1, Qt::DashLine);
    for (int i : sel) {
        const QRect b = m_drawing->objects().at(i).box();
        const QRectF r =
            QRectF(mapFromScene(QPointF(b.left(), b.bottom() + 1)), mapFromScene(QPointF(b.right() + 1, b.top())))
                .normalized();
        p->setPen(dash);
        p->setBrush(Qt::NoBrush);
        p->drawRect(r.adjusted(-1, -1, 0, 0));
    }
    // The same condition as in handleAt, so handles are shown exactly when they can be grabbed.
    if (sel.size() == 1 && allowsResize(m_interaction)) {
        p->setPen(QPen(QColor(0x1e, 0x6f, 0xd9), 1));
        p->setBrush(Qt::white);
        for (const QPointF& h : handlePoints(m_drawing->objects().at(sel.first()).box()))
            p->drawRect(QRectF(h.x() - HandleSize / 2, h.y() - HandleSize / 2, HandleSize, HandleSize));
    }
    if (m_drag == Drag::Rubber && !m_rubber.isNull()) {
        const QRectF r = QRectF(mapFromScene(m_rubber.topLeft()), mapFromScene(m_rubber.bottomRight())).normalized();
        p->setPen(QPen(QColor(0x1e, 0x6f, 0xd9), 1, Qt::DotLine));
        p->setBrush(QColor(0x1e, 0x6f, 0xd9, 30));
        p->drawRect(r);
    }
    p->restore();
}

} // namespace graphics
