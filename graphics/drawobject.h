#pragma once
// One object of a drawing, as the conversions, files and undo see it. Coordinates are display
// pixels with y counting upwards from the bottom; colours are colour values red + 256 * green +
// 65536 * blue.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace graphics {

// Object kinds by their codes. Drawings read from files may hold other codes; they are kept
// and produce no output.
enum class ObjKindCode : int {
    Group = 0,
    Line = 1,
    Rectangle = 2,
    Ellipse = 4,
    Polyline = 8,
    Text = 10,    // text in a system font
    Picture = 11, // also a terminal-font text, marked by its tag
};

// Drawing modes by their codes: Alternate is the toolbar's "Zeichenmodus", InvertedPreview the
// preview of an inverted terminal-font text.
enum class DrawModeCode : int { InvertedPreview = 4, Normal = 13, Alternate = 14 };

constexpr int FillSolid = 0;
constexpr int FillNone = 1;
constexpr int FillHatched = 4;
constexpr qint32 ColourBlack = 0;
constexpr qint32 ColourWhite = 0xFFFFFF;

struct DrawObject {
    ObjKindCode kind = ObjKindCode::Rectangle;
    // Bounding box: x1 <= x2 (left, right), y1 <= y2 (bottom, top). For lines and polylines it
    // follows the points; for groups the members.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QList<QPoint> points; // lines (2) and polylines (n), in drawing order
    int fillStyle = FillNone;
    qint32 fillColor = ColourBlack;
    qint32 penColor = ColourBlack;
    double penWidth = -1; // below 1: the thinnest line, 0 with a pen colour of the surface: none
    DrawModeCode drawMode = DrawModeCode::Normal;
    QString tag;
    // Text in a system font (kind 10).
    QString fontName;
    double fontSize = 0.6; // tenth of the pixel height, as the font size box divides it
    bool fontBold = false, fontItalic = false, fontUnderline = false;
    QString text;
    QImage picture;            // pictures (kind 11); shown stretched over the bounding box
    QList<DrawObject> members; // groups (kind 0)
    bool selected = false;
    quint32 id = 0; // stable identity for views; copied with the object

    [[nodiscard]] QRect box() const { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }
    [[nodiscard]] int width() const { return x2 - x1 + 1; }
    [[nodiscard]] int height() const { return y2 - y1 + 1; }
    // Recomputes the box from the points or the members where the kind has them.
    void updateBox();
    void translate(int dx, int dy);
    // Maps the object from its box onto the box (nx1, ny1)-(nx2, ny2) (corners in any order).
    void place(int nx1, int ny1, int nx2, int ny2);
    // Mirror about the vertical axis through the box centre (left and right swap) or the
    // horizontal axis (top and bottom swap).
    void mirror(bool horizontally);
};

} // namespace graphics
