#pragma once
// The drawing editor without its window: the toolbar actions, the attributes of new objects,
// adding texts, pictures and touch keys, the canvas events, the immediate sending of a changed
// drawing, the conversions and the storing of a picture as a bitmap in the EEPROM. It asks the
// user through its host and tells the window what to show through its signals. It works on a
// drawing it does not own; the terminal is graphicsTerminal().
#include "canvascodes.h"
#include "drawobject.h"
#include "grafiktoolbar.h"
#include "objecttags.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace graphics {

class Drawing;

// The font controls of the editor window: what a new system-font text takes, and what the
// window shows for the text that is pressed.
struct FontControlState {
    bool systemFont = false; // ctlToolbarFont(1) "Schrifttyp" down
    QString name;            // cboFontName
    QString sizeText;        // cboFontSize: ten times the object's font size
    bool bold = false;       // ctlToolbarFont(2)
    bool italic = false;     // ctlToolbarFont(3)
    bool underline = false;  // ctlToolbarFont(4)
    // The terminal font of a new terminal text.
    int terminalFont = 0;  // cboTextStyle(3)
    int zoomX = 1;         // lblTextZoom(2)
    int zoomY = 1;         // lblTextZoom(3)
    bool inverted = false; // ctlToolbarFont(5)

    friend bool operator==(const FontControlState&, const FontControlState&) = default;
};

// ctlToolbarFont by index.
enum class FontButton : int { Schrifttyp = 1, Fett = 2, Kursiv = 3, Unterstrichen = 4, Invertiert = 5 };

// What the editor needs of its window.
class GrafikEditorHost {
public:
    virtual ~GrafikEditorHost() = default;
    // Input box; the empty text when cancelled.
    virtual QString askText(const QString& prompt, const QString& defaultText) = 0;
    // File box for a picture; the empty text when cancelled.
    virtual QString askPictureFile(const QString& filter, const QString& title) = 0;
    // Message with an OK button.
    virtual void tell(const QString& text) = 0;
    // Question with the buttons Yes and No; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    [[nodiscard]] virtual FontControlState fontControls() const = 0;
    // ctlToolbarGrafik(19) "Zeichenmodus" is down.
    [[nodiscard]] virtual bool drawModeButtonDown() const = 0;
    // The folder of the terminal's glyph files; empty: where the program keeps them.
    [[nodiscard]] virtual QString fontsFolder() const { return {}; }
    // The immediate sending of a changed drawing: stopped (true when it ran) and started again.
    virtual bool stopImmediateSending() = 0;
    virtual void restartImmediateSending() = 0;
};

class GrafikEditor : public QObject {
    Q_OBJECT
public:
    GrafikEditor(Drawing& drawing, GrafikEditorHost& host, QObject* parent = nullptr);
    ~GrafikEditor() override;

    [[nodiscard]] ToolCode tool() const { return m_tool; }
    [[nodiscard]] InteractionCode interaction() const { return m_interaction; }

    // The immediate sending the main window gives; a tick while the transport waits skips.
    void setImmediateSend(std::function<void()> send) { m_send = std::move(send); }

    // Conversions; their messages are told.
    [[nodiscard]] QByteArray CreatePic();
    [[nodiscard]] QByteArray CreateMakrosequenz();
    [[nodiscard]] QByteArray CreateBitmap(int width, int height, int iCreatemode);

    // Adds the text in the terminal font of the font controls as a preview picture with its
    // lower left corner at (xPos, yPos). False: nothing added; a missing glyph file or a
    // character the terminal lacks is told.
    bool CreateBMPfromSysFont(const QString& text, int xPos, int yPos);

public Q_SLOTS:
    void toolbarButtonClicked(graphics::GrafikButton button);
    // Back to the select tool, showing the current object's attributes.
    void SetSelectMode();
    // SelectionState Defaults: fill from bGefuellt, drawing mode from the "Zeichenmodus" button.
    void applyNewObjectDefaults();
    void CreateTouchbutton();
    // The text tool's object in the system font of the font controls, then the select tool.
    void insertSystemFontText(const QString& text);
    // A picture at the lower left corner, at its own size when it fits the display, then the
    // select tool.
    void insertPicture(const QImage& picture);
    void SaveBMPinEEProm();

    // The font controls; each does nothing while bFontSync is set. A change of a selected
    // object is one undo step.
    void fontButtonClicked(graphics::FontButton button);
    // cboTextStyle(3): a selected terminal text is rendered again in the chosen font.
    void terminalFontChosen();
    // lblTextZoom(2) or (3) changed: a selected terminal text takes the factor and its size.
    void terminalZoomChanged(int index);
    // cboFontName, cboFontSize: a selected text in a system font takes them.
    void systemFontNameChosen(const QString& name);
    void systemFontSizeChosen(const QString& sizeText);

    // Canvas events.
    void canvasPressed();
    void canvasReleased();
    void canvasDoubleClicked();
    void canvasKeyDown(int keyCode);
    // A tick of tmrDisplayChange.
    void displayChangeTick();

Q_SIGNALS:
    // Every time the editor sets its tool, also to the one it has.
    void toolSet(graphics::ToolCode tool);
    void interactionChanged(graphics::InteractionCode flags);
    // The toolbar shows this tool button down (the select tool also with its own image).
    void toolButtonChecked(graphics::GrafikButton button);
    // The current object is a terminal-font text, a text in a system font, or a shape with
    // this drawing mode: the font controls or the "Zeichenmodus" button follow it.
    void terminalTextSelected(const graphics::TerminalTextTag& tag);
    void systemTextSelected(const graphics::FontControlState& font);
    void drawModeSelected(graphics::DrawModeCode mode);
    // A touch key was double-clicked; its dialog edits the tag.
    void touchKeyDoubleClicked(const QString& tag);
    void canvasFocusWanted();
    // A toolbar action failed: the window shows itself again.
    void windowWanted();

private:
    void setTool(ToolCode tool);
    void setInteraction(InteractionCode flags);
    void tellAll(const QStringList& messages);
    void addText();
    void addPictureFromFile();
    void addSystemFontText(const QString& text);
    void placePicture(const QImage& picture);
    void runSelectionOp(const GrafikButtonAction& action);
    // The preview of a text in the font controls' terminal font; nothing (and the message in
    // error, empty for an empty text) when it cannot be built.
    [[nodiscard]] std::optional<QImage> terminalPreview(const QString& text, const FontControlState& font,
                                                        QString& error) const;
    // The same, telling the user why there is none (a glyph file or a character).
    [[nodiscard]] std::optional<QImage> terminalPreviewOrTell(const QString& text, const FontControlState& font);
    void addTerminalText(const QImage& preview, const QString& text, const FontControlState& font, int xPos, int yPos);
    // The current object, made the first selected one, is a terminal text.
    [[nodiscard]] std::optional<TerminalTextTag> selectedTerminalText();
    // Replaces the selected terminal text by a new rendering at its place; the old one stays
    // when the new one cannot be built.
    bool rerenderTerminalText(const QString& text, const QString& undoText);
    [[nodiscard]] bool selectedSystemText();

    Drawing& m_drawing;
    GrafikEditorHost& m_host;
    ToolCode m_tool = ToolCode::Select;
    InteractionCode m_interaction = InteractionCode::Normal;
    std::function<void()> m_send;
};

} // namespace graphics
