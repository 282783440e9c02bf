#pragma once
// The drawing editor window frmGrafik ("Zeichnen"): the canvas Display, the drawing and font
// toolbars, zoom and position labels, and undo and redo. What the buttons and the canvas do is
// the GrafikEditor's; the window builds the controls, answers the editor's questions with its
// boxes and keeps the controls in step with it. The main window shows it over its page
// "Zeichnen" and wires its own commands to the public methods.
#include "graphics/grafikeditor.h"
#include "settings/resolutiontarget.h"

#include <QByteArray>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class QToolBar;
class QToolButton;
class QUndoStack;

namespace graphics {

class Display;
class TouchDialogs;

class frmGrafik : public QWidget, public ResolutionTarget, private GrafikEditorHost {
    Q_OBJECT
public:
    explicit frmGrafik(QWidget* parent = nullptr);
    ~frmGrafik() override;

    [[nodiscard]] Display* display() const { return m_display; }
    [[nodiscard]] GrafikEditor& editor() { return *m_editor; }
    [[nodiscard]] QUndoStack& undoStack();
    // The touch key dialogs a double click on a touch key opens.
    [[nodiscard]] TouchDialogs& touchDialogs() { return *m_touchDialogs; }

    // Handlers of the window.
    void Form_Load();
    void ctlZoom_Change();
    void ctlToolbarGrafik_ButtonClick(int index);
    void ctlToolbarFont_ButtonClick(int index);
    void SetSelectMode();
    void ShowFontControls(int typ);
    void CreateTouchbutton();
    // Terminal-font preview in the font of the controls. False: nothing added.
    bool CreateBMPfromSysFont(const QString& text, int xPos, int yPos);
    // The font controls.
    void cboTextStyle_Click();
    void lblTextZoom_Change(int index);
    void cboFontName_Click();
    void cboFontSize_Click();
    void cboFontSize_Change();

    // What the main window pastes: a text as the text tool adds it in the system font of the
    // font controls, a picture as "Bitmap" adds it; then the select tool.
    void insertSystemFontText(const QString& text);
    void insertPicture(const QImage& picture);

    // Canvas events.
    void OnCanvasPress();
    void OnCanvasMove();
    void OnCanvasRelease();
    void OnCanvasDoubleClick();
    void OnCanvasKeyDown(int keyCode);

    // Conversions (messages are shown here).
    [[nodiscard]] QByteArray CreatePic();
    [[nodiscard]] QByteArray CreateMakrosequenz();
    [[nodiscard]] QByteArray CreateBitmap(int width, int height, int iCreatemode);
    void SaveBMPinEEProm();

    // The canvas side of applying a display resolution.
    void ApplyResolution(int x, int y) override;

    // Immediate sending of a changed drawing: the main window gives its send and switches the
    // timer on while the option is on. A tick while the transport waits keeps the flag.
    [[nodiscard]] QTimer& tmrDisplayChange() { return m_tmrDisplayChange; }
    void startDisplayChange() { m_tmrDisplayChange.start(); }
    void stopDisplayChange() { m_tmrDisplayChange.stop(); }
    void setImmediateSend(std::function<void()> send);
    void tmrDisplayChange_Timer();

    void setFensterMitZoomen(bool on) { m_fensterMitZoomen = on; }
    [[nodiscard]] bool FensterMitZoomen() const { return m_fensterMitZoomen; }
    [[nodiscard]] int zoomValue() const;
    [[nodiscard]] const QImage& picTempPic() const { return m_picTempPic; }
    [[nodiscard]] QAction* toolbarButton(int index) const;

    // lblGrafikfilename: the name without its folder (or "(unbenannt)"), the full path as its tag.
    void setGrafikfilename(const QString& path);

Q_SIGNALS:
    // A touch key was double-clicked; its dialog edits the tag.
    void touchKeyDoubleClicked(const QString& tag);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // GrafikEditorHost: the boxes, the controls and the timer of this window.
    QString askText(const QString& prompt, const QString& defaultText) override;
    QString askPictureFile(const QString& filter, const QString& title) override;
    void tell(const QString& text) override;
    bool askYesNo(const QString& text) override;
    [[nodiscard]] FontControlState fontControls() const override;
    [[nodiscard]] bool drawModeButtonDown() const override;
    bool stopImmediateSending() override;
    void restartImmediateSending() override;

    void buildControls();
    void bindEditor();
    void readStoredSettings(int& displayx, int& displayy);
    void showTerminalText(const TerminalTextTag& tag);
    void showSystemFont(const FontControlState& font);
    void showSelectionLabels(const QRect& box);
    void showCurrentPosition();
    void zoomUpDown(int index, int delta);

    Display* m_display = nullptr;
    std::unique_ptr<GrafikEditor> m_editor;
    TouchDialogs* m_touchDialogs = nullptr;
    QFrame* m_posHilfe = nullptr;
    QToolBar* m_toolbarGrafik = nullptr;
    QToolBar* m_toolbarFont = nullptr;
    QList<QAction*> m_grafikButtons; // index 1..19 (0 unused)
    QList<QAction*> m_fontButtons;   // index 1..5
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QComboBox* m_cboFontName = nullptr;
    QComboBox* m_cboFontSize = nullptr;
    QComboBox* m_cboTextStyle = nullptr;
    QLabel* m_lblTextZoom[4] = {};
    QWidget* m_ctlUpDown[4] = {};
    QScrollBar* m_ctlZoom = nullptr;
    QLabel* m_lblXPos = nullptr;
    QLabel* m_lblYpos = nullptr;
    QLabel* m_lblBreite = nullptr;
    QLabel* m_lblHoehe = nullptr;
    QLabel* m_lblGrafikfilename = nullptr;
    QTimer m_tmrDisplayChange;
    QImage m_picTempPic;
    QSize m_minimumSize;
    int m_bottomMargin = 0;
    bool m_fensterMitZoomen = false;
};

} // namespace graphics
