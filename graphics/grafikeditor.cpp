/*
 * Turns toolbar clicks, font-control changes and canvas events into edits of a borrowed Drawing. A
 * slot typically moves to the selected object, reads the host's font controls, edits under an
 * UndoStep and reports the outcome through signals. A text in a terminal font is kept as a picture
 * whose object tag holds its content and attributes, so changing its font means rendering a new
 * picture from that tag. Edits raise bZeichnungGeaendert, which displayChangeTick later consumes
 * to send the drawing. Drawing calls may throw VarnuError, which the slots mostly catch and log,
 * so helpers that can leave a half-finished state rely on their callers to restore the select
 * tool.
 */
#include "grafikeditor.h"

#include "bitmapconversion.h"
#include "createpic.h"
#include "drawing.h"
#include "grafikvariablen.h"
#include "logging.h"
#include "picturefile.h"
#include "terminalaccess.h"
#include "terminalfont.h"
#include "link/variablen.h"
#include "platform/numeric.h"
#include "platform/varnuerror.h"
#include "settings/terminalmemory.h"

#include <QScopeGuard>
#include <QUndoStack>

#include <algorithm>
#include <cmath>


namespace graphics {

namespace {
constexpr int KeyEnter = 13;
constexpr int KeyDelete = 46;
constexpr qint32 TouchKeyColour = 16711680; // blue: keys stand out from ordinary rectangles
constexpr double TouchKeyPenWidth = 0.1;
// Compared with width times height over 8: 128 by 64 gives 1024 and asks, 127 by 64 gives 1016 and
// does not.
constexpr long long BitmapConfirmSize = 1023; // a larger bitmap is stored only when confirmed

QString textPrompt() { return QStringLiteral("Bitte Text eingeben :"); }
} // namespace

GrafikEditor::GrafikEditor(Drawing& drawing, GrafikEditorHost& host, QObject* parent)
    : QObject(parent), m_drawing(drawing), m_host(host)
{
    connect(&drawing, &Drawing::drawingChanged, this, [] { Variablen::bZeichnungGeaendert = true; });
    // Undo and redo move the stack's index, so they too mark the drawing for the next tick.
    connect(&drawing.undoStack(), &QUndoStack::indexChanged, this, [] { Variablen::bZeichnungGeaendert = true; });
    // A render that ends with another status leaves the flag down, as CreateBitmap set it before
    // starting.
    connect(&drawing, &Drawing::renderFinished, this, [](int status) {
        if (status == 0)
            Variablen::bRenderFertig = true;
    });
}

GrafikEditor::~GrafikEditor() = default;

void GrafikEditor::setTool(ToolCode tool)
{
    m_tool = tool;
    emit toolSet(tool); // also the same tool again: the canvas drops a shape in progress
}

void GrafikEditor::setInteraction(InteractionCode flags)
{
    // Unlike setTool, this signals real changes only. SetSelectMode resets to Normal first, so
    // returning to TerminalText from TerminalText still emits twice.
    if (m_interaction == flags)
        return;
    m_interaction = flags;
    emit interactionChanged(flags);
}

// --- toolbar ---

void GrafikEditor::toolbarButtonClicked(GrafikButton button)
{
    // Declared outside the try, so the step also spans the return to the select tool after an
    // error.
    const UndoStep step(m_drawing, QString::fromUtf8(grafikButtonTooltip(button)));
    try {
        const GrafikButtonAction a = grafikButtonAction(button);
        switch (a.action) {
        case ButtonAction::SelectTool: SetSelectMode(); break;
        case ButtonAction::DrawTool:
            // Keep leaves the flag from an earlier tool alone. The choice reaches the drawing only
            // through applyNewObjectDefaults below.
            if (a.fill != FillChoice::Keep)
                Variablen::bGefuellt = a.fill == FillChoice::Filled;
            setTool(a.tool);
            emit toolButtonChecked(button);
            break;
        case ButtonAction::AddText: addText(); break;
        case ButtonAction::AddPicture: addPictureFromFile(); break;
        case ButtonAction::AddTouchKey: CreateTouchbutton(); break;
        case ButtonAction::Selection: runSelectionOp(a); break;
        case ButtonAction::DrawModeSwitch: break; // the defaults below read the button
        }
        // Also reached when the action ended early, for example on a cancelled input box or too
        // small a selection. Only an exception skips it.
        applyNewObjectDefaults();
    } catch (const VarnuError& e) {
        qCDebug(lcGraphics) << "toolbar" << int(button) << e.description;
        SetSelectMode();
        emit windowWanted();
    }
}

void GrafikEditor::runSelectionOp(const GrafikButtonAction& a)
{
    // An operation that needs two objects is checked by count; any other is content with some
    // selection. Too little selected is no error, the click just does nothing.
    const bool enough = a.need == SelectionNeed::Two ? m_drawing.ObjCount(2) >= 2
                                                     : m_drawing.SelectionState() != SelectionStateCode::None;
    if (!enough)
        return;
    if (a.beforeGrouping)
        m_drawing.setSelectionState(SelectionStateCode::BeforeGrouping);
    m_drawing.SelectionOp(a.op);
}

void GrafikEditor::applyNewObjectDefaults()
{
    // While this object lives the setters below address the attributes of objects still to be
    // drawn, not those of the selected one. It must therefore stay in scope to the end of the
    // function.
    const NewObjectDefaults defaults(m_drawing);
    m_drawing.setFillStyle(Variablen::bGefuellt ? FillSolid : FillNone);
    m_drawing.setDrawMode(m_host.drawModeButtonDown() ? DrawModeCode::Alternate : DrawModeCode::Normal);
}

void GrafikEditor::addText()
{
    const QString answer = m_host.askText(textPrompt(), {});
    if (answer.isEmpty()) {
        SetSelectMode();
        return;
    }
    // The Schrifttyp button decides what is created: a real text object in a system font, or else
    // a picture rendered from the terminal's glyphs at the origin.
    if (m_host.fontControls().systemFont) {
        addSystemFontText(answer);
        emit canvasFocusWanted();
        return;
    }
    if (CreateBMPfromSysFont(answer, 0, 0))
        Variablen::bZeichnungGeaendert = true;
    // Needed on success and failure alike, whereas addSystemFontText above already ends in the
    // select tool itself.
    SetSelectMode();
}

// --- terminal-font texts ---

std::optional<QImage> GrafikEditor::terminalPreview(const QString& text, const FontControlState& font,
                                                    QString& error) const
{
    // An empty error together with no image means there was nothing to draw. terminalPreviewOrTell
    // relies on this to stay silent.
    error.clear();
    if (text.isEmpty())
        return std::nullopt;
    const TerminalTextEncoding codes = EncodeTerminalText(text);
    // The codes are missing when the text cannot be encoded for the terminal; the reason is passed
    // on before a glyph file is touched.
    if (!codes.ansi) {
        error = codes.error;
        return std::nullopt;
    }
    // A number outside the list is pulled to its nearest end, so -1 becomes font 0.
    const int fontNumber = std::clamp(font.terminalFont, 0, TerminalFontCount - 1);
    const QString folder = m_host.fontsFolder();
    const QString path =
        folder.isEmpty() ? TerminalFontPath(fontNumber) : folder + QLatin1Char('/') + TerminalFontFileName(fontNumber);
    const TerminalFontLoad load = LoadTerminalFont(path);
    if (!load.glyphs) {
        error = load.error;
        return std::nullopt;
    }
    QImage preview = RenderTerminalText(*load.glyphs, *codes.ansi, font.underline);
    if (preview.isNull())
        return std::nullopt;
    return preview;
}

// Adds the finished preview as a picture object and tags it, so that it can later be recognised
// and rendered again. Exceptions go to the caller, which must catch them.
void GrafikEditor::addTerminalText(const QImage& preview, const QString& text, const FontControlState& font, int xPos,
                                   int yPos)
{
    // The same clamp as in terminalPreview, so the tag names the font the preview was really drawn
    // with.
    const int fontNumber = std::clamp(font.terminalFont, 0, TerminalFontCount - 1);
    const bool zoom = TerminalFontHasZoom(fontNumber);
    // A font without zoom is pinned to 1 whatever the control says. The arguments 2 and 3 are the
    // indexes terminalZoomChanged uses for the horizontal and vertical factor.
    const int zx = zoom ? std::clamp(font.zoomX, 1, TerminalZoomLimit(2)) : 1;
    const int zy = zoom ? std::clamp(font.zoomY, 1, TerminalZoomLimit(3)) : 1;
    const UndoStep step(m_drawing, QStringLiteral("Text"));
    // Must be set before AddObject, which is told only that a picture is wanted, not which one.
    m_drawing.NewPicture = preview;
    // Starts with an empty box; PlaceObject below gives it its size. A preview 24 wide at xPos 10
    // with zoom 2 then spans columns 10 to 57, which is 48 columns.
    m_drawing.AddObject(QStringLiteral("0 0 0 0"), AddKindCode::Picture);
    // The preview is inverted exactly when the tag says so, so that it shows what the terminal will.
    Variablen::bInvertiert = font.inverted;
    m_drawing.setDrawMode(font.inverted ? DrawModeCode::InvertedPreview : DrawModeCode::Normal);
    // Enlarged by the zoom, pixel for pixel: the box is inclusive.
    m_drawing.PlaceObject(xPos, yPos, xPos + preview.width() * zx - 1, yPos + preview.height() * zy - 1, 2);
    // Stores the clamped font and zoom values, not the raw control values, together with the text
    // itself, since the picture's pixels cannot give the text back.
    m_drawing.setObjTag(TerminalTextTag{.font = fontNumber,
                                        .zoomX = zx,
                                        .zoomY = zy,
                                        .bold = font.bold,
                                        .inverted = font.inverted,
                                        .underlined = font.underline,
                                        .content = text}
                            .text());
}

std::optional<QImage> GrafikEditor::terminalPreviewOrTell(const QString& text, const FontControlState& font)
{
    QString error;
    std::optional<QImage> preview = terminalPreview(text, font, error);
    // No message means the text was empty or the rendering came out null, and the user is not
    // bothered with that.
    if (!preview && !error.isEmpty())
        m_host.tell(error);
    return preview;
}

bool GrafikEditor::CreateBMPfromSysFont(const QString& text, int xPos, int yPos)
{
    // Read once and used for both the preview and the tag, so the two cannot disagree.
    const FontControlState font = m_host.fontControls();
    const std::optional<QImage> preview = terminalPreviewOrTell(text, font);
    if (!preview)
        return false;
    try {
        addTerminalText(*preview, text, font, xPos, yPos);
    } catch (const VarnuError& e) {
        qCDebug(lcGraphics) << "terminal text not added:" << e.description;
        return false;
    }
    return true;
}

// Leaves the selected object current even when it returns nothing. Callers depend on this: they go
// on to read its corners or set its tag without moving again.
std::optional<TerminalTextTag> GrafikEditor::selectedTerminalText()
{
    m_drawing.MoveToSelected();
    if (!m_drawing.hasCurrent() || m_drawing.ObjKind() != ObjKindCode::Picture)
        return std::nullopt;
    return TerminalTextTag::parse(m_drawing.ObjTag());
}

// Like selectedTerminalText, this makes the selected object current, so the font setters that
// follow act on it.
bool GrafikEditor::selectedSystemText()
{
    m_drawing.MoveToSelected();
    return m_drawing.hasCurrent() && m_drawing.ObjKind() == ObjKindCode::Text;
}

// Expects the terminal text to be the current object already. Only the content is handed in; font,
// zoom, underline and inversion come from the font controls, so those must show the text's
// attributes before one of them is changed.
bool GrafikEditor::rerenderTerminalText(const QString& text, const QString& undoText)
{
    // Built before the old one goes: a failure loses nothing.
    const FontControlState font = m_host.fontControls();
    const std::optional<QImage> preview = terminalPreviewOrTell(text, font);
    if (!preview)
        return false;
    try {
        const UndoStep step(m_drawing, undoText);
        // Read before the deletion, because afterwards the old object can no longer tell its
        // place.
        const int x1 = m_drawing.X1(), y1 = m_drawing.Y1();
        m_drawing.DeleteSelected();
        addTerminalText(*preview, text, font, x1, y1);
    } catch (const VarnuError& e) {
        qCDebug(lcGraphics) << "terminal text not rendered:" << e.description;
        return false;
    }
    Variablen::bZeichnungGeaendert = true;
    return true;
}

// --- font controls ---

void GrafikEditor::fontButtonClicked(FontButton button)
{
    // With bFontSync set, a button change is not taken as an edit. Schrifttyp only chooses the
    // kind of the next text, so it alters no existing object.
    if (Variablen::bFontSync || button == FontButton::Schrifttyp)
        return;
    const FontControlState font = m_host.fontControls();
    // Done before looking at the selection, so the flag follows the button even when no terminal
    // text is selected.
    if (button == FontButton::Invertiert)
        Variablen::bInvertiert = font.inverted;
    try {
        // These two change how a terminal text looks, so it is rendered again. Fett and Kursiv go
        // on to the system-font branch, where a picture object is ignored.
        if (button == FontButton::Invertiert || button == FontButton::Unterstrichen) {
            if (const std::optional<TerminalTextTag> tag = selectedTerminalText()) {
                rerenderTerminalText(tag->content, QStringLiteral("Schrift"));
                return;
            }
        }
        // Inversion exists for terminal texts only, so a system-font text is left alone.
        if (button == FontButton::Invertiert || !selectedSystemText())
            return;
        switch (button) {
        case FontButton::Fett: m_drawing.setFontBold(font.bold); break;
        case FontButton::Kursiv: m_drawing.setFontItalic(font.italic); break;
        case FontButton::Unterstrichen: m_drawing.setFontUnderline(font.underline); return;
        default: return;
        }
        Variablen::bZeichnungGeaendert = true;
    } catch (const VarnuError& e) {
        qCDebug(lcGraphics) << "font button" << int(button) << e.description;
    }
}

void GrafikEditor::terminalFontChosen()
{
    if (Variablen::bFontSync)
        return;
    if (const std::optional<TerminalTextTag> tag = selectedTerminalText())
        rerenderTerminalText(tag->content, QStringLiteral("Schrift"));
}

// Stretches the box of the existing picture and rewrites its tag; nothing is rendered again, since
// the pixels are the same at any zoom.
void GrafikEditor::terminalZoomChanged(int index)
{
    if (Variablen::bFontSync || (index != 2 && index != 3))
        return;
    std::optional<TerminalTextTag> tag = selectedTerminalText();
    if (!tag)
        return;
    const FontControlState font = m_host.fontControls();
    const bool horizontal = index == 2;
    // A reference into the local tag, so the assignment below also changes what tag->text()
    // writes. The old factor has to be saved first for the scaling.
    int& factor = horizontal ? tag->zoomX : tag->zoomY;
    const int old = factor;
    factor = horizontal ? font.zoomX : font.zoomY;
    // No difference means no undo step and no resend.
    if (factor == old)
        return;
    try {
        const UndoStep step(m_drawing, QStringLiteral("Zoom"));
        m_drawing.setObjTag(tag->text());
        if (old >= 1) { // a tag without its digit says nothing about the size
            // The lower left corner stays fixed, and only the far edge in the changed direction
            // moves.
            const int x1 = m_drawing.X1(), y1 = m_drawing.Y1();
            int x2 = m_drawing.X2(), y2 = m_drawing.Y2();
            // The inclusive box: the width, not x2 - x1, scales with the factor.
            const auto scaled = [&](int from, int to) {
                // From 10 to 57 at factor 2 is 48 columns, so factor 3 gives 72 and a new end of
                // 81. The final -1 turns the width back into an inclusive end.
                return from + qRound(double(to - from + 1) / old * factor) - 1;
            };
            (horizontal ? x2 : y2) = horizontal ? scaled(x1, x2) : scaled(y1, y2);
            m_drawing.PlaceObject(x1, y1, x2, y2, 2);
        }
    } catch (const VarnuError& e) {
        qCDebug(lcGraphics) << "zoom" << index << e.description;
        return;
    }
    Variablen::bZeichnungGeaendert = true;
}

void GrafikEditor::systemFontNameChosen(const QString& name)
{
    if (Variablen::bFontSync)
        return;
    try {
        if (!selectedSystemText())
            return;
        m_drawing.setFontName(name);
        Variablen::bZeichnungGeaendert = true;
    } catch (const VarnuError& e) {
        qCDebug(lcGraphics) << "font name" << e.description;
    }
}

void GrafikEditor::systemFontSizeChosen(const QString& sizeText)
{
    if (Variablen::bFontSync)
        return;
    try {
        // The control holds ten times the size, so the text "120" sets 12.
        if (selectedSystemText())
            m_drawing.setFontSize(Val(sizeText) / 10);
    } catch (const VarnuError& e) {
        qCDebug(lcGraphics) << "font size" << e.description;
    }
    Variablen::bZeichnungGeaendert = true;
}

// Switches to the Program tool while the object is built and back to select at the end. An
// exception in between leaves the Program tool set, so each caller must catch it and call
// SetSelectMode, as toolbarButtonClicked and insertSystemFontText do.
void GrafikEditor::addSystemFontText(const QString& text)
{
    const FontControlState font = m_host.fontControls();
    const UndoStep step(m_drawing, QStringLiteral("Einfügen"));
    setTool(ToolCode::Program);
    m_drawing.AddObject(QStringLiteral("10 10"), AddKindCode::Text);
    m_drawing.setFontName(font.name);
    m_drawing.setFontSize(Val(font.sizeText) / 10);
    m_drawing.setFontBold(font.bold);
    m_drawing.setFontItalic(font.italic);
    m_drawing.setFontUnderline(font.underline);
    m_drawing.setText(text);
    m_drawing.OpenObject();
    SetSelectMode();
}

void GrafikEditor::insertSystemFontText(const QString& text)
{
    try {
        addSystemFontText(text);
    } catch (const VarnuError& e) {
        qCDebug(lcGraphics) << "text not inserted:" << e.description;
        SetSelectMode();
    }
}

void GrafikEditor::addPictureFromFile()
{
    const QString path = m_host.askPictureFile(QStringLiteral("Bilddateien |*.bmp|Metafile |*.wmf|Icons |*.ico"),
                                               QStringLiteral("Bild laden"));
    // Cancelling is silent, while a file that cannot be loaded is told. Both go back to the select
    // tool.
    if (path.isEmpty()) {
        SetSelectMode();
        return;
    }
    const PictureLoad load = loadPicture(path);
    if (load.image.isNull()) {
        m_host.tell(load.error);
        SetSelectMode();
        return;
    }
    placePicture(load.image);
}

void GrafikEditor::placePicture(const QImage& picture)
{
    const UndoStep step(m_drawing, QStringLiteral("Einfügen"));
    m_drawing.NewPicture = picture;
    // This box remains when the picture is too large for the display in either direction. One that
    // fits, say 100 by 50, is then placed from 0, 0 to 99, 49.
    m_drawing.AddObject(QStringLiteral("0 0 60 60"), AddKindCode::Picture);
    const int w = picture.width(), h = picture.height();
    // At its own size, pixel for pixel: the last column is w - 1.
    if (w <= m_drawing.MaxX() && h <= m_drawing.MaxY())
        m_drawing.PlaceObject(0, 0, w - 1, h - 1, 2);
    SetSelectMode();
}

// Stands in for the catch of toolbarButtonClicked when a picture arrives without a toolbar click.
void GrafikEditor::insertPicture(const QImage& picture)
{
    try {
        placePicture(picture);
    } catch (const VarnuError& e) {
        qCDebug(lcGraphics) << "picture not inserted:" << e.description;
        SetSelectMode();
    }
}

// Draws an ordinary rectangle by changing the defaults for new objects for a moment: it saves
// them, sets the key's look, adds the object and writes the saved values back.
void GrafikEditor::CreateTouchbutton()
{
    const UndoStep step(m_drawing, QStringLiteral("TouchTaste"));
    try {
        qint32 fill = 0, pen = 0;
        double width = 0;
        int style = 0;
        {
            // The inner block ends this scope before AddObject, so the object is added, and then
            // tagged, as the current object and not while the defaults are addressed.
            const NewObjectDefaults defaults(m_drawing);
            fill = m_drawing.FillColor();
            pen = m_drawing.PenColor();
            width = m_drawing.PenWidth();
            style = m_drawing.FillStyle();
            m_drawing.setFillStyle(FillHatched);
            m_drawing.setFillColor(TouchKeyColour);
            m_drawing.setPenWidth(TouchKeyPenWidth);
            m_drawing.setPenColor(TouchKeyColour);
        }
        m_drawing.AddObject(QStringLiteral("50 50 109 79"), AddKindCode::Rectangle);
        // The tag is what makes the rectangle a touch key; canvasDoubleClicked recognises it by
        // this and not by its colour.
        m_drawing.setObjTag(TouchKeyTag{.frame = 1, .key = QStringLiteral("?")}.text());
        const NewObjectDefaults defaults(m_drawing);
        m_drawing.setFillColor(fill);
        m_drawing.setPenColor(pen);
        m_drawing.setPenWidth(width);
        m_drawing.setFillStyle(style);
    } catch (const VarnuError& e) {
        // Handled here, so the catch in toolbarButtonClicked never sees it and does not ask for
        // the window.
        qCDebug(lcGraphics) << "touch key" << e.description;
    }
}

// --- canvas ---

void GrafikEditor::SetSelectMode()
{
    setTool(ToolCode::Select);
    setInteraction(InteractionCode::Normal);
    emit toolButtonChecked(GrafikButton::Select);
    // Looks at the object the caller left current, such as a text just added. MoveToSelected comes
    // last because it may make another object current.
    if (m_drawing.hasCurrent() && m_drawing.ObjKind() == ObjKindCode::Picture
        && TerminalTextTag::marks(m_drawing.ObjTag())) {
        setInteraction(InteractionCode::TerminalText);
        // A tag may carry the mark and still not parse. The interaction then applies, but there
        // are no attributes to show in the font controls.
        if (const std::optional<TerminalTextTag> tag = TerminalTextTag::parse(m_drawing.ObjTag()))
            emit terminalTextSelected(*tag);
    }
    m_drawing.MoveToSelected();
}

void GrafikEditor::canvasPressed()
{
    m_drawing.MoveToSelected();
    setInteraction(InteractionCode::Normal);
    if (!m_drawing.hasCurrent())
        return;
    switch (m_drawing.ObjKind()) {
    case ObjKindCode::Line:
    case ObjKindCode::Rectangle:
    case ObjKindCode::Ellipse: emit drawModeSelected(m_drawing.DrawMode()); break;
    case ObjKindCode::Text:
        // The size goes out as ten times the object's value, the reverse of systemFontSizeChosen:
        // 12 is shown as "120".
        emit systemTextSelected({.systemFont = true,
                                 .name = m_drawing.FontName(),
                                 .sizeText = QString::number(RoundWhole(m_drawing.FontSize() * 10)),
                                 .bold = m_drawing.FontBold(),
                                 .italic = m_drawing.FontItalic(),
                                 .underline = m_drawing.FontUnderline()});
        break;
    case ObjKindCode::Picture:
        // A press sets only the interaction. The font controls get the text's attributes on
        // release, when SetSelectMode emits terminalTextSelected.
        if (TerminalTextTag::marks(m_drawing.ObjTag()))
            setInteraction(InteractionCode::TerminalText);
        break;
    default: break;
    }
}

void GrafikEditor::canvasReleased()
{
    m_drawing.MoveToSelected();
    SetSelectMode();
    // Set without checking whether the object moved, so a plain click also leads to a resend.
    Variablen::bZeichnungGeaendert = true;
}

void GrafikEditor::canvasDoubleClicked()
{
    m_drawing.MoveToSelected();
    if (!m_drawing.hasCurrent())
        return;
    const QString tag = m_drawing.ObjTag();
    if (TouchKeyTag::marks(tag)) {
        emit touchKeyDoubleClicked(tag);
        return;
    }
    if (!TerminalTextTag::marks(tag))
        return;
    const std::optional<TerminalTextTag> old = TerminalTextTag::parse(tag);
    // When the tag is marked but does not parse, the box starts empty and the text can be entered
    // anew. An empty answer keeps the old object.
    const QString answer = m_host.askText(textPrompt(), old ? old->content : QString());
    if (answer.isEmpty())
        return;
    rerenderTerminalText(answer, QStringLiteral("Text ändern"));
}

void GrafikEditor::canvasKeyDown(int keyCode)
{
    // Enter edits nothing; raising the flag makes the next tick send the drawing again.
    if (keyCode == KeyEnter) {
        Variablen::bZeichnungGeaendert = true;
    } else if (keyCode == KeyDelete && selectionDeletable(m_drawing.SelectionState())) {
        m_drawing.DeleteSelected();
        Variablen::bZeichnungGeaendert = true;
    }
}

void GrafikEditor::displayChangeTick()
{
    if (graphicsTerminal().Busy())
        return; // the transport waits: the change goes out at a later tick
    if (Variablen::bZeichnungGeaendert && m_send)
        m_send();
    // Cleared after the sending, so a flag raised during m_send itself does not cause another
    // round. It is cleared as well when no send function was given.
    Variablen::bZeichnungGeaendert = false;
}

// --- conversions ---

void GrafikEditor::tellAll(const QStringList& messages)
{
    for (const QString& m : messages)
        m_host.tell(m);
}

QByteArray GrafikEditor::CreatePic()
{
    QStringList messages;
    // The qualification is needed: inside the class the plain name finds this member and not the
    // free function. Messages are collected first and told once the conversion is finished.
    const QByteArray text = graphics::CreatePic(m_drawing, messages);
    tellAll(messages);
    return text;
}

QByteArray GrafikEditor::CreateMakrosequenz()
{
    QStringList messages;
    const QByteArray text = graphics::CreateMakrosequenz(m_drawing, messages);
    tellAll(messages);
    return text;
}

QByteArray GrafikEditor::CreateBitmap(int width, int height, int iCreatemode)
{
    // Lowered before the conversion starts, so that a raised flag afterwards belongs to this
    // rendering and not to an earlier one.
    Variablen::bRenderFertig = false;
    const BitmapResult r = graphics::CreateBitmap(m_drawing, width, height, iCreatemode);
    if (!r.failure.isEmpty())
        m_host.tell(r.failure);
    return r.text;
}

// Works from cheap checks to the transfer: size, room in the EEPROM, number, bitmap, command. Each
// failed check tells the user or follows from the user's own answer, and returns before anything
// is sent.
void GrafikEditor::SaveBMPinEEProm()
{
    GraphicsTerminal& terminal = graphicsTerminal();
    // Checked before the immediate sending is stopped, so this early return has nothing to
    // restart.
    if (terminal.Busy())
        return;
    // Stopped for the whole store and started again on every way out, if it ran.
    const bool wasSending = m_host.stopImmediateSending();
    const auto restart = qScopeGuard([&] {
        if (wasSending)
            m_host.restartImmediateSending();
    });
    const QString tag = QStringLiteral(" / cmdSaveBMPinEEprom");
    try {
        m_drawing.MoveToSelected();
        // The corners are inclusive: 0 to 127 is 128 columns.
        const int w = m_drawing.X2() - m_drawing.X1() + 1;
        const int h = m_drawing.Y2() - m_drawing.Y1() + 1;
        // One bit per pixel, eight to the byte. Widening before the multiplication keeps a large
        // box from overflowing int.
        const long long s = (long long)w * h / 8;
        if (s > BitmapConfirmSize
            && !m_host.askYesNo(QStringLiteral("Bitmap %1 Zeichen lang, trotzdem übertragen ?").arg(s)))
            return;
        if (!FitsInEEprom(s, terminal.GetEEpromBytes())) {
            m_host.tell(QStringLiteral("nicht genügend Platz im EEprom"));
            return;
        }
        const QString answer = m_host.askText(QStringLiteral("Nr dieser Bitmap im EEProm :"), QStringLiteral("1"));
        bool isNumber = false;
        const double n = answer.trimmed().toDouble(&isNumber);
        if (!isNumber || !std::isfinite(n)) { // "nan" and "inf" are words, not digits
            m_host.tell(QStringLiteral("nur Ziffern erlaubt"));
            return;
        }
        // NaN would pass both comparisons, which is why it is sorted out above. A fraction within
        // the range is accepted and cut off by int(n) below, so 2.7 stores number 2.
        if (n < 0 || n > 255) {
            m_host.tell(QStringLiteral("nur Ziffern von 0 bis 255 erlaubt"));
            return;
        }
        // Calls the free function and not the member, because the member returns only the text and
        // this code must know about a failure before it sends.
        const BitmapResult bmp = graphics::CreateBitmap(m_drawing, w, h, 2);
        if (!bmp.failure.isEmpty()) {
            m_host.tell(bmp.failure);
            return; // without its bitmap the command would store garbage
        }
        QByteArray cmd = Variablen::sESC + "EWB" + QByteArray::number(int(n)) + "," + bmp.text;
        // A true result is the failure case, and the message is built from the command that was
        // sent.
        if (terminal.SendCommand(cmd, false, true))
            m_host.tell(AckFailureMessage(cmd, tag));
    } catch (const VarnuError& e) {
        // Told to the user instead of only logged as in the other slots, since a store was
        // explicitly asked for. The guard above still restarts the sending.
        m_host.tell(e.description + tag);
    }
}

} // namespace graphics
