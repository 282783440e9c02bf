/*
 * Writes a drawing as a metafile or a bitmap and reads metafiles back as drawing objects. A
 * written metafile holds the drawing twice: as an encoded model in comment records and as GDI
 * records that other programs can show. Reading prefers the model, falls back to mapping the
 * shapes onto objects, and ends with one rendered picture where a shape has no matching object.
 * Canvas y counts upwards while GDI and image y run down, so y is flipped at the display height in
 * both directions. Saving goes through a temporary file, and failures come back as German texts.
 */
#include "drawingfile.h"

#include "drawingmodel.h"
#include "logging.h"
#include "objectpainter.h"
#include "picturefile.h"
#include "platform/ansi.h"
#include "wmfreader.h"
#include "wmfwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace graphics {

namespace {

// --- the GDI records other programs show ---

// Pens, brushes and fonts are created when they change; the one they replace is deleted.
class GdiPainter {
public:
    // maxY is the highest canvas row, the display height minus one; gdi() mirrors y at it. The
    // writer is held by reference and must outlive the painter.
    GdiPainter(WmfWriter& w, int maxY) : m_w(w), m_maxY(maxY) {}

    // Emits the records for one object, calling itself for the members of a group in their order.
    // Pen, brush, font and text colour carry over from one object to the next, so records are
    // written only where something changes.
    void paint(const DrawObject& o)
    {
        switch (o.kind) {
        case ObjKindCode::Group:
            for (const DrawObject& m : o.members)
                paint(m);
            return;
        case ObjKindCode::Line:
        case ObjKindCode::Polyline: {
            if (o.points.isEmpty())
                return;
            usePen(o);
            QList<QPoint> pts;
            pts.reserve(o.points.size() + 1);
            for (QPoint p : o.points)
                pts.append(gdi(p));
            // A line to the point itself shows nothing; the pixel is what the editor shows.
            if (pts.size() == 1 || (pts.size() == 2 && pts[0] == pts[1]))
                pts = {pts[0], pts[0] + QPoint(1, 0)};
            // A Line that holds more than two points is written as a polyline, so no point is
            // lost.
            if (o.kind == ObjKindCode::Line && pts.size() == 2) {
                m_w.moveTo(pts[0]);
                m_w.lineTo(pts[1]);
            } else {
                m_w.polyline(pts);
            }
            return;
        }
        case ObjKindCode::Rectangle:
        case ObjKindCode::Ellipse:
            usePen(o);
            useBrush(o);
            if (o.kind == ObjKindCode::Rectangle)
                m_w.rectangle(gdiBox(o));
            else
                m_w.ellipse(gdiBox(o));
            return;
        case ObjKindCode::Text: {
            useFont(o);
            // Compared with the last colour written. The field starts as black, so black text at
            // the beginning needs no record.
            if (m_textColour != o.penColor) {
                m_w.setTextColor(o.penColor);
                m_textColour = o.penColor;
            }
            // split returns at least one entry even for an empty text, so the division by the
            // number of lines below cannot be by zero.
            const QStringList lines = o.text.split(QLatin1Char('\n'));
            const QRect box = gdiBox(o);
            // The box holds the lines at equal height (see Drawing::updateTextBox).
            const int lineHeight = std::max(1, box.height() / int(lines.size()));
            // The position comes from the index, so an empty line writes no record but keeps its
            // space. A box 40 high with 3 lines gives 13 per line, at offsets 0, 13 and 26.
            for (int i = 0; i < lines.size(); ++i)
                if (!lines[i].isEmpty())
                    m_w.textOut(box.topLeft() + QPoint(0, i * lineHeight), toAnsi(lines[i]));
            return;
        }
        case ObjKindCode::Picture: {
            if (o.picture.isNull())
                return;
            QImage img = o.picture;
            const QRect box = gdiBox(o);
            // Shown at the size of its box: no more pixels than the box or the picture has.
            const QSize size = img.size().boundedTo(box.size().expandedTo(QSize(1, 1)));
            // Only ever shrinks: an 800x600 picture in a 100x50 box is stored as 100x50, a 20x20
            // picture stays 20x20 and is stretched by the player.
            if (size != img.size())
                img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            // The inversion works on img, a copy, so the object's own picture keeps its pixels.
            if (o.drawMode == DrawModeCode::InvertedPreview) {
                img = img.convertToFormat(QImage::Format_RGB32);
                img.invertPixels();
            }
            m_w.stretchDib(box, img);
            return;
        }
        // Other kinds write no record here; only the model in the comment records can hold them.
        default: return;
        }
    }

    // Deletes the objects still selected; a slot at -1 was never created. To be called once after
    // the last paint(), because the slots keep their numbers and a later paint() could rely on a
    // deleted object.
    void finish()
    {
        for (int* slot : {&m_pen, &m_brush, &m_font})
            if (*slot >= 0)
                m_w.deleteObject(*slot);
    }

private:
    // GDI's y runs down; its coordinates have 16 bits, so nothing beyond is worth more.
    static int clamp16(qint64 v) { return int(std::clamp<qint64>(v, -32768, 32767)); }
    // The subtraction runs in 64 bits so that a far-off y cannot overflow before the clamp. With
    // maxY 239, canvas y 0 becomes 239 and y 239 becomes 0; an x of 40000 becomes 32767.
    QPoint gdi(QPoint p) const { return QPoint(clamp16(p.x()), clamp16(qint64(m_maxY) - p.y())); }
    // y2 is the upper edge on the canvas, so it gives the top in GDI's direction. QRect built from
    // two points includes both: x from 0 to 99 is 100 wide.
    QRect gdiBox(const DrawObject& o) const
    {
        return QRect(gdi(QPoint(o.x1, o.y2)), gdi(QPoint(o.x2, o.y1))).normalized();
    }
    // Selects the new object before deleting the old one, so the object being deleted is never the
    // one in use.
    void replace(int& current, int created)
    {
        m_w.select(created);
        if (current >= 0)
            m_w.deleteObject(current);
        current = created;
    }
    void usePen(const DrawObject& o)
    {
        // As the editor paints it: at least one pixel wide.
        const int width = std::isfinite(o.penWidth) ? int(std::lround(std::clamp(o.penWidth, 1.0, 1000.0))) : 1;
        const auto key = std::make_pair(width, o.penColor);
        if (m_pen >= 0 && key == m_penKey)
            return;
        m_penKey = key;
        replace(m_pen, m_w.createPen(false, width, o.penColor));
    }
    void useBrush(const DrawObject& o)
    {
        const int style = o.fillStyle == FillSolid ? WmfWriter::BrushSolid
            : o.fillStyle == FillHatched           ? WmfWriter::BrushHatched
                                                   : WmfWriter::BrushNull;
        // A null brush has no visible colour, so its key uses 0 and unfilled shapes share one
        // brush whatever their fillColor is.
        const auto key = std::make_pair(style, style == WmfWriter::BrushNull ? 0 : o.fillColor);
        if (m_brush >= 0 && key == m_brushKey)
            return;
        m_brushKey = key;
        replace(m_brush, m_w.createBrush(style, key.second, WmfWriter::HatchBDiagonal));
    }
    void useFont(const DrawObject& o)
    {
        // fontSize counts tens of pixels: 1.6 gives a height of 16. A value that is not finite
        // cannot be rounded and gets a fixed height.
        const int height = std::isfinite(o.fontSize) ? int(std::lround(std::clamp(o.fontSize * 10, 1.0, 30000.0))) : 6;
        // Holds everything createFont depends on, the styles as bits 1, 2 and 4: bold italic Arial
        // at 16 pixels gives "Arial|16|3". A new font attribute must be added here too, or a
        // change of it would go unnoticed.
        const QString key = QStringLiteral("%1|%2|%3")
                                .arg(o.fontName)
                                .arg(height)
                                .arg((o.fontBold ? 1 : 0) | (o.fontItalic ? 2 : 0) | (o.fontUnderline ? 4 : 0));
        if (m_font >= 0 && key == m_fontKey)
            return;
        m_fontKey = key;
        // A negative height asks for the character height, as the editor's pixel size does.
        replace(m_font, m_w.createFont(-height, o.fontBold, o.fontItalic, o.fontUnderline, toAnsi(o.fontName)));
    }

    WmfWriter& m_w;
    int m_maxY;
    // Object numbers from the writer, -1 while none was created.
    int m_pen = -1, m_brush = -1, m_font = -1;
    // Valid only while the matching slot is not -1; the initial zeros describe no created object.
    std::pair<int, qint32> m_penKey, m_brushKey;
    QString m_fontKey;
    qint32 m_textColour = ColourBlack; // the player's default
};

// --- foreign metafiles ---

int pixel(double v)
{
    // Infinity and NaN become 0, and the clamp keeps the rounded value within int, since a foreign
    // file can produce any number.
    if (!std::isfinite(v))
        return 0;
    return int(std::lround(std::clamp(v, -1e6, 1e6)));
}

// Maps the shapes of a foreign picture onto objects on the display.
class ShapeMapper {
public:
    // Fits the picture into the display without enlarging it. A 640x480 picture with maxX 239 and
    // maxY 127 has the factors 0.375 and 0.267; the smaller one wins and gives 171x128. Each side
    // is at least 1, so a very flat picture does not vanish. readDrawing turns away empty bounds
    // before it gets here.
    ShapeMapper(const WmfPicture& pic, int maxX, int maxY) : m_pic(pic), m_maxY(maxY)
    {
        const QSize natural = pic.pixelSize();
        const double scale =
            std::min({1.0, (maxX + 1) / double(natural.width()), (maxY + 1) / double(natural.height())});
        m_size = QSize(std::max(1, pixel(natural.width() * scale)), std::max(1, pixel(natural.height() * scale)));
    }
    QSize size() const { return m_size; }
    // Some shape had no object of ours to become.
    bool unmapped() const { return m_unmapped; }

    // unmapped() has an answer only after this has run. Shapes are added in file order, so later
    // ones still lie on top.
    QList<DrawObject> run()
    {
        m_unmapped = false;
        QList<DrawObject> objects;
        for (const WmfShape& s : m_pic.shapes)
            add(objects, s);
        // Far-off shapes stay far off, but within what a drawing file holds.
        auto pin = [](int& v) {
            v = std::clamp(v, -DrawingMaxCoordinate, DrawingMaxCoordinate);
        };
        for (DrawObject& o : objects) {
            for (int* v : {&o.x1, &o.y1, &o.x2, &o.y2})
                pin(*v);
            for (QPoint& p : o.points) {
                pin(p.rx());
                pin(p.ry());
            }
        }
        return objects;
    }

private:
    QPoint canvas(QPointF imagePoint) const { return QPoint(pixel(imagePoint.x()), m_maxY - pixel(imagePoint.y())); }
    // An image rectangle covers the pixels from its left/top edge up to before its right/bottom.
    void setBox(DrawObject& o, const QRectF& r) const
    {
        // Object boxes include both edges, hence the minus one. An image rectangle from 10 to 20
        // becomes x1 10 and x2 19; with maxY 127, top 0 and bottom 8 become y2 127 and y1 120. An
        // empty rectangle still covers one pixel.
        const int left = pixel(r.left()), top = pixel(r.top());
        o.x1 = left;
        o.x2 = std::max(left, pixel(r.right()) - 1);
        o.y2 = m_maxY - top;
        o.y1 = m_maxY - std::max(top, pixel(r.bottom()) - 1);
    }
    void setPen(DrawObject& o, const WmfShape& s, const QTransform& t) const
    {
        if (s.penNull) {
            o.penWidth = 0; // with the surface's colour: no outline
            o.penColor = ColourWhite;
            return;
        }
        o.penColor = toColourValue(s.pen);
        // The root of the determinant is the mean scale of both axes: 2 across and 0.5 down leave
        // the width unchanged. Thin and zero widths end as 1, because width 0 stands for no
        // outline above.
        const double w = s.penWidth * std::sqrt(std::abs(t.determinant()));
        o.penWidth = w < 1.5 ? 1 : std::min(1000, pixel(w));
    }
    void addLines(QList<DrawObject>& objects, const WmfShape& s, const QTransform& t, const QPolygonF& poly,
                  bool close) const
    {
        DrawObject o;
        setPen(o, s, t);
        for (const QPointF& p : poly)
            o.points.append(canvas(t.map(p)));
        if (o.points.isEmpty())
            return;
        // Closes polygons by repeating the first point, so a triangle of 3 points gets 4. One that
        // is closed already, or has only two points, is left alone.
        if (close && o.points.size() > 2 && o.points.first() != o.points.last())
            o.points.append(o.points.first());
        // Decided after closing, since the number of points picks the kind. updateBox() also needs
        // the complete list.
        o.kind = o.points.size() <= 2 ? ObjKindCode::Line : ObjKindCode::Polyline;
        o.updateBox();
        objects.append(std::move(o));
    }

    void add(QList<DrawObject>& objects, const WmfShape& s)
    {
        // Built for each shape, because each carries the window that applied when it was drawn.
        const QTransform t = WmfTransform(m_pic, s.window, m_size);
        switch (s.type) {
        case WmfShape::Polyline: addLines(objects, s, t, QPolygonF(s.points), false); return;
        case WmfShape::Polygon: {
            if (s.polygonSizes.isEmpty()) {
                addLines(objects, s, t, QPolygonF(s.points), true);
                return;
            }
            qsizetype at = 0;
            // The sizes cut the common point list into consecutive runs: sizes 3 and 4 take points
            // 0 to 2 and 3 to 6. Each run becomes an object of its own.
            for (int n : s.polygonSizes) {
                addLines(objects, s, t, QPolygonF(s.points.mid(at, n)), true);
                at += n;
            }
            return;
        }
        case WmfShape::Rectangle:
        case WmfShape::Ellipse: {
            DrawObject o;
            o.kind = s.type == WmfShape::Ellipse ? ObjKindCode::Ellipse : ObjKindCode::Rectangle;
            setPen(o, s, t);
            // The null brush is tested first and wins over a hatch; a negative hatch means a solid
            // fill.
            o.fillStyle = s.brushNull ? FillNone : s.hatch >= 0 ? FillHatched : FillSolid;
            o.fillColor = toColourValue(s.brush);
            // mapRect returns a normalized rectangle, so a window that mirrors an axis still gives
            // a box with left before right.
            setBox(o, t.mapRect(s.rect));
            objects.append(std::move(o));
            return;
        }
        // A single shape of these types makes readDrawing drop all mapped objects and show the
        // whole file as one picture.
        case WmfShape::RoundRect:
        case WmfShape::Arc:
        case WmfShape::Pie:
        case WmfShape::Chord:
        case WmfShape::Pixel:
            // No object of ours looks like these.
            m_unmapped = true;
            return;
        case WmfShape::Text: {
            if (s.text.isEmpty())
                return;
            DrawObject o;
            o.kind = ObjKindCode::Text;
            // The reader keeps the bytes as Latin-1; the file's code page is Windows-1252.
            o.text = fromAnsi(s.text.toLatin1());
            o.fontName = s.fontFace;
            // m22 is the vertical scale, taken without sign as a window can run upwards. A height
            // of 24 at scale 0.5 gives 12 pixels, stored as 1.2, which useFont turns back into 12.
            const double px = std::clamp(s.fontHeight * std::abs(t.m22()), 1.0, 1000.0);
            o.fontSize = std::max(1, pixel(px)) / 10.0;
            o.fontBold = s.bold;
            o.fontItalic = s.italic;
            o.fontUnderline = s.underline;
            o.penColor = toColourValue(s.textColor);
            const QPoint topLeft = canvas(t.map(s.rect.topLeft()));
            // Measured only now, because textFont(o) needs the font fields set above. The box
            // hangs from the top left corner and includes both edges: a text 40 wide at x 10 ends
            // at 49.
            const QFontMetrics fm(textFont(o));
            o.x1 = topLeft.x();
            o.y2 = topLeft.y();
            o.x2 = o.x1 + std::max(1, fm.horizontalAdvance(o.text)) - 1;
            o.y1 = o.y2 - std::max(1, fm.height()) + 1;
            objects.append(std::move(o));
            return;
        }
        case WmfShape::Bitmap: {
            if (s.image.isNull())
                return;
            DrawObject o;
            o.kind = ObjKindCode::Picture;
            // The corners are mapped one by one and not normalized yet: their order shows whether
            // the window mirrors the image, which is then applied to the pixels. The box itself is
            // normalized afterwards.
            const QPointF a = t.map(s.rect.topLeft()), b = t.map(s.rect.bottomRight());
            o.picture = s.image.mirrored(a.x() > b.x(), a.y() > b.y());
            setBox(o, QRectF(a, b).normalized());
            objects.append(std::move(o));
            return;
        }
        }
    }

    const WmfPicture& m_pic;
    int m_maxY;
    QSize m_size;
    bool m_unmapped = false;
};

// The drawing in data, or the reason (German) why there is none; warning when our own model was
// damaged and only the shapes could be read.
QList<DrawObject> readDrawing(const QByteArray& data, int maxX, int maxY, QString& reason, QString& warning)
{
    const WmfResult wmf = ReadWmf(data);
    if (!wmf.picture) {
        reason = wmf.error;
        return {};
    }
    // Our own model goes first and is returned as it is, without fitting it to maxX and maxY. The
    // optional decides, not the list, so a saved empty drawing loads as empty instead of falling
    // through to the shapes.
    if (const std::optional<QByteArray> model = JoinDrawingModel(wmf.picture->comments)) {
        if (std::optional<QList<DrawObject>> objects = DecodeDrawingModel(*model))
            return *std::move(objects);
        qCWarning(lcGraphics) << "drawing model in the metafile refused: contents";
    }
    // Reached only without a usable model. A foreign file has no such chunk and gets no warning.
    if (HasDrawingModelChunk(wmf.picture->comments))
        warning = QStringLiteral("Die Zeichnungsdaten der Datei sind beschädigt: nur die Formen wurden geladen, "
                                 "ohne Touch-Tasten und Terminal-Texte.");

    const WmfPicture& pic = *wmf.picture;
    // Checked after the model, because only the mapping and rendering of shapes need a size.
    if (!(pic.bounds.width() > 0 && pic.bounds.height() > 0)) {
        reason = QStringLiteral("Das Bild hat keine Größe.");
        return {};
    }
    maxX = std::clamp(maxX, 0, 32767);
    maxY = std::clamp(maxY, 0, 32767);
    ShapeMapper mapper(pic, maxX, maxY);
    QList<DrawObject> objects = mapper.run();
    // Also taken when the file has shapes but none of them gave an object, for example a lone
    // polyline without points. Otherwise such a file would open as an empty drawing.
    if (mapper.unmapped() || (objects.isEmpty() && !pic.shapes.isEmpty())) {
        // What objects cannot show, and so the file as it looks: one picture at the top left.
        objects.clear();
        DrawObject o;
        o.kind = ObjKindCode::Picture;
        o.picture = RenderWmf(pic, mapper.size());
        // The box matches the picture pixel for pixel: 100x50 with maxY 127 covers x 0 to 99 and y
        // 78 to 127.
        o.x1 = 0;
        o.x2 = o.picture.width() - 1;
        o.y2 = maxY;
        o.y1 = o.y2 - o.picture.height() + 1;
        objects.append(std::move(o));
    }
    return objects;
}

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

QString saveFailed(const QString& path, const QString& reason)
{
    return QStringLiteral("Die Datei '%1' konnte nicht gespeichert werden: %2").arg(fileName(path), reason);
}

// Writes through a temporary file in the same folder that replaces path only when complete.
QString saveAtomically(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        qCWarning(lcGraphics) << "cannot create" << path << f.errorString();
        // Looks for the cause from the outside in: folder missing, folder is a file, name taken by
        // a folder. Only when none applies is the folder assumed to be write-protected.
        const QFileInfo info(path);
        const QFileInfo dir(info.absolutePath());
        if (!dir.exists())
            return saveFailed(path,
                              QStringLiteral("Der Ordner '%1' existiert nicht.")
                                  .arg(QDir::toNativeSeparators(dir.absoluteFilePath())));
        if (!dir.isDir())
            return saveFailed(
                path, QStringLiteral("'%1' ist kein Ordner.").arg(QDir::toNativeSeparators(dir.absoluteFilePath())));
        if (info.isDir())
            return saveFailed(path, QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner."));
        return saveFailed(path,
                          QStringLiteral("Im Ordner '%1' kann keine Datei angelegt werden "
                                         "(keine Schreibberechtigung oder schreibgeschützter Datenträger).")
                              .arg(QDir::toNativeSeparators(dir.absoluteFilePath())));
    }
    // cancelWriting() discards the temporary file, so an existing file at path keeps its contents.
    if (!write(f)) {
        qCWarning(lcGraphics) << "cannot write" << path << f.errorString();
        f.cancelWriting();
        return saveFailed(path,
                          QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten (ist der Datenträger voll?)."));
    }
    // Errors from buffered data can show up only here. RenameError means the data was written but
    // could not take the place of the old file, so it gets its own text.
    if (!f.commit()) {
        qCWarning(lcGraphics) << "cannot commit" << path << f.errorString();
        if (f.error() == QFileDevice::RenameError)
            return saveFailed(path, QStringLiteral("Die vorhandene Datei konnte nicht ersetzt werden."));
        return saveFailed(path,
                          QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten (ist der Datenträger voll?)."));
    }
    return {};
}

} // namespace

QByteArray WriteDrawingWmf(const QList<DrawObject>& objects, int pixelWidth, int pixelHeight)
{
    // Kept within the positive 16-bit range of metafile coordinates, and at least 1 so that the
    // window is never empty.
    const int w = std::clamp(pixelWidth, 1, 32767), h = std::clamp(pixelHeight, 1, 32767);
    // 96 units per inch: viewers show one logical unit as one screen pixel, the display's size.
    WmfWriter out(QRect(0, 0, w, h), 96);
    for (const QByteArray& chunk : DrawingModelChunks(EncodeDrawingModel(objects)))
        out.comment(chunk);
    // Window only: the player maps it onto the placeable frame (a map mode of our own would make
    // some players guess a viewport).
    out.setWindow(QPoint(0, 0), QSize(w, h));
    out.setBackgroundTransparent();
    // h - 1 is the top canvas row: a height of 128 flips at 127.
    GdiPainter painter(out, h - 1);
    for (const DrawObject& o : objects)
        painter.paint(o);
    // Must come before out.finish(), while the writer still takes the records that delete the last
    // pen, brush and font.
    painter.finish();
    return out.finish();
}

DrawingFileLoad ReadDrawingWmf(const QByteArray& data, int maxX, int maxY)
{
    DrawingFileLoad r;
    QString reason;
    r.objects = readDrawing(data, maxX, maxY, reason, r.warning);
    // The reason, not the object list, marks a failure: an empty list without a reason is a valid
    // empty drawing.
    if (!reason.isEmpty())
        r.error = QStringLiteral("Die Datei ist keine lesbare Zeichnung: %1").arg(reason);
    return r;
}

QString SaveDrawingFile(const QString& path, const QList<DrawObject>& objects, int pixelWidth, int pixelHeight)
{
    const QByteArray bytes = WriteDrawingWmf(objects, pixelWidth, pixelHeight);
    // A short write counts as a failure, so a truncated metafile never replaces the old file.
    return saveAtomically(path, [&](QIODevice& f) { return f.write(bytes) == bytes.size(); });
}

QString SaveDrawingBitmap(const QString& path, const QList<DrawObject>& objects, int pixelWidth, int pixelHeight)
{
    QImage img(std::clamp(pixelWidth, 1, 32767), std::clamp(pixelHeight, 1, 32767), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter lives in a block of its own so that it has finished with img before the
        // image is saved.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        // Canvas y counts upwards; the bitmap's row 0 is the display's top row.
        p.translate(0, img.height());
        // After the flip, the canvas pixel row y 0, spanning 0 to 1, lands on the last row of the
        // image.
        p.scale(1, -1);
        for (const DrawObject& o : objects)
            paintObject(p, o);
    }
    return saveAtomically(path, [&](QIODevice& f) { return img.save(&f, "BMP"); });
}

DrawingFileLoad LoadDrawingFile(const QString& path, int maxX, int maxY)
{
    DrawingFileLoad r;
    const QFileInfo info(path);
    // Also false for a folder, which is reported as not found.
    if (!info.isFile()) {
        r.error = QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(fileName(path));
        return r;
    }
    // Tested before reading, so an oversized file is refused with its own message. The read below
    // has the same limit, in case the file grows in between.
    if (info.size() > PictureMaxFileBytes) {
        r.error = QStringLiteral("Die Datei '%1' ist zu groß für eine Zeichnung.").arg(fileName(path));
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcGraphics) << "cannot open" << path << f.errorString();
        r.error = QStringLiteral("Die Datei '%1' kann nicht gelesen werden.").arg(fileName(path));
        return r;
    }
    QString reason;
    r.objects = readDrawing(f.read(PictureMaxFileBytes), maxX, maxY, reason, r.warning);
    if (!reason.isEmpty())
        r.error = QStringLiteral("Die Datei '%1' ist keine lesbare Zeichnung: %2").arg(fileName(path), reason);
    return r;
}

} // namespace graphics
