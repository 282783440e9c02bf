#pragma once
// The drawing canvas Display: shows the Drawing on a QGraphicsScene with y upwards (a view
// transform), draws new objects with the pointer in the tool modes, selects, moves and resizes
// with handles, and reports the canvas events. The document itself lives in Drawing.
#include "graphics/drawing.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>

namespace graphics {

class ObjectItem;

class Display : public QGraphicsView {
    Q_OBJECT
public:
    explicit Display(QWidget* parent = nullptr);
    ~Display() override;

    [[nodiscard]] Drawing& drawing() { return *m_drawing; }
    [[nodiscard]] const Drawing& drawing() const { return *m_drawing; }

    int MaxX() const { return m_drawing->MaxX(); }
    int MaxY() const { return m_drawing->MaxY(); }
    void setMaxX(int v);
    void setMaxY(int v);
    int PixelWidth() const { return m_drawing->PixelWidth(); }
    int PixelHeight() const { return m_drawing->PixelHeight(); }
    void setPixelWidth(int v);
    void setPixelHeight(int v);
    void setBackPicture(const QImage& picture);
    // Shown size of the drawing in window units (1/1440 inch).
    long long ViewWidth() const { return m_viewWidth; }
    long long ViewHeight() const { return m_viewHeight; }
    void setViewSize(long long width, long long height);
    [[nodiscard]] double screenPixelsPerPixel() const { return m_scale; }

    [[nodiscard]] ToolCode Tool() const { return m_tool; }
    void setTool(ToolCode tool);
    [[nodiscard]] InteractionCode Interaction() const { return m_interaction; }
    void setInteraction(InteractionCode flags);

    // Canvas pixel under a point of the viewport, and the viewport point of a pixel's centre.
    [[nodiscard]] QPoint pixelAt(QPointF viewportPos) const;
    [[nodiscard]] QPoint viewportPointOf(QPoint pixel) const;
    // The box of the object being drawn (canvas units), null when nothing is drawn.
    [[nodiscard]] QRect previewBox() const;
    [[nodiscard]] bool isDrawing() const { return m_drag != Drag::None; }
    [[nodiscard]] int itemCount() const { return int(m_items.size()); }

Q_SIGNALS:
    // button 1 left, 2 right; shift 1 Shift, 2 Ctrl, 4 Alt; x, y in canvas units.
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void DblClick();
    void KeyDown(int keyCode, int shift);
    void DrawingChanged();
    void RenderFinished(int status);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    enum class Drag { None, Move, Resize, Rubber, Shape, Polyline };
    void rebuildItems();
    void updateItems(const QList<quint32>& ids);
    void updateSceneRect();
    void applyTransform();
    void setPreview(const QList<QPoint>& points);
    void clearPreview();
    void finishPolyline();
    void cancelDrawing();
    int handleAt(QPointF viewportPos) const;
    QList<QPointF> handlePoints(const QRect& box) const;
    QRect resizedBox(QPoint pixel) const;
    void updateCursor(QPointF viewportPos);

    Drawing* m_drawing;
    QGraphicsScene m_scene;
    QHash<quint32, ObjectItem*> m_items;
    ObjectItem* m_preview = nullptr;
    QImage m_backPicture;
    ToolCode m_tool = ToolCode::Select;
    InteractionCode m_interaction = InteractionCode::Normal;
    long long m_viewWidth = 0, m_viewHeight = 0;
    double m_scale = 2.5;

    Drag m_drag = Drag::None;
    QPoint m_pressPixel, m_lastPixel;
    int m_handle = -1;
    int m_resizeIndex = -1;
    QRect m_resizeStart;
    QRectF m_rubber;
    QList<QPoint> m_points;
};

} // namespace graphics
