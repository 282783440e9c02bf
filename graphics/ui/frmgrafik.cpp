/*
 * Ties the window's widgets to a GrafikEditor that does the actual drawing work. User input goes
 * from a button, font control or canvas event through a thin handler into the editor. The editor
 * answers with signals that set the canvas tool, the checked buttons and the font controls, and it
 * reads the controls back through its host interface. The constructor's order matters: the
 * controls and canvas come first, then the editor on the canvas's drawing, then the signal wiring,
 * and last the loading of settings, which already calls the editor. Flags in Variablen are shared
 * beyond this class: first show, font controls being synchronised, drawing changed.
 */
#include "frmgrafik.h"

#include "display.h"
#include "touchdialogs.h"
#include "graphics/grafikvariablen.h"
#include "graphics/logging.h"
#include "graphics/terminalfont.h"
#include "graphics/zoom.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "platform/numeric.h"
#include "platform/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The icons live in a static library: their resource is registered by hand.
static void initGrafikResources() { Q_INIT_RESOURCE(grafik); }

namespace graphics {

namespace {
constexpr int FontButtonCount = 5;

// Icons of ctlToolbarGrafik by index; 11 and 12 are spacers.
const char* const grafikIcons[GrafikButtonCount + 1] = {
    nullptr,
    "select",
    "rectangle",
    "rectangle_filled",
    "ellipse",
    "ellipse_filled",
    "line",
    "polyline",
    "text",
    "bitmap",
    "touchkey",
    nullptr,
    nullptr,
    "tofront",
    "toback",
    "group",
    "ungroup",
    "mirror_vertical",
    "mirror_horizontal",
    "drawmode_off",
};

// Tooltip and icon name of one font button; both are plain UTF-8 or Latin-1 literals converted
// when the button is built.
struct ButtonSpec {
    const char* tooltip;
    const char* icon;
};
// Entry 0 is a placeholder so that the array index equals the button number used in
// ctlToolbarFont_ButtonClick and m_fontButtons.
const ButtonSpec fontButtons[FontButtonCount + 1] = {
    {nullptr, nullptr},   {"Schrifttyp", "font_terminal"}, {"Fett", "bold"},
    {"Kursiv", "italic"}, {"Unterstrichen", "underline"},  {"Invertiert", "inverted"},
};
// The order is significant: the position is the combo box index, which is also the font number in
// TerminalTextTag and the argument of TerminalFontHasZoom. Index 1 is "8 x 10" and index 5 is "8 x
// 8 fett". Inserting an entry in the middle would shift the numbers of the fonts after it.
const char* const terminalFonts[] = {"8 x 8",      "8 x 10",      "8 x 14",      "8 x 16",      "4 x 6 Mini Zahlen",
                                     "8 x 8 fett", "8 x 10 fett", "8 x 14 fett", "8 x 16 fett", "16 x 32 Maxi Zahlen"};

QIcon icon(const char* name) { return QIcon(QStringLiteral(":/grafik/icons/%1.svg").arg(QLatin1String(name))); }

// The images of the buttons that change their picture.
QIcon image(int number)
{
    // Number 1 is the select tool, 20 and 21 are the two states of the draw mode button, 22 and 23
    // the two states of the font type button. Another number gives an empty icon.
    switch (number) {
    case 1: return icon("select");
    case 20: return icon("drawmode_on");
    case 21: return icon("drawmode_off");
    case 22: return icon("font_system");
    case 23: return icon("font_terminal");
    default: return {};
    }
}

// The object name is what findChild and style sheets can address the label by; the parent owns the
// label.
QLabel* label(const QString& name, const QString& caption, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}
} // namespace

frmGrafik::frmGrafik(QWidget* parent) : QWidget(parent)
{
    // Has to come before buildControls, which loads icons from this resource. The helper stands
    // outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
    initGrafikResources();
    setObjectName(QStringLiteral("frmGrafik"));
    setWindowTitle(QStringLiteral("Zeichnen"));
    m_tmrDisplayChange.setObjectName(QStringLiteral("tmrDisplayChange"));
    // Only the interval of one second is set here; the timer stays stopped until
    // startDisplayChange, restartImmediateSending or a holder of the timer starts it.
    m_tmrDisplayChange.setInterval(1000);
    connect(&m_tmrDisplayChange, &QTimer::timeout, this, &frmGrafik::tmrDisplayChange_Timer);
    buildControls();
    // The cast is written out because GrafikEditorHost is a private base: the conversion is
    // allowed inside this class but not inside make_unique. The editor is a member and the canvas
    // a child widget, so on destruction the editor goes first, while the drawing it was given
    // still exists.
    m_editor = std::make_unique<GrafikEditor>(m_display->drawing(), static_cast<GrafikEditorHost&>(*this));
    bindEditor();
    m_touchDialogs = new TouchDialogs(m_display->drawing(), this);
    connect(this, &frmGrafik::touchKeyDoubleClicked, m_touchDialogs, &TouchDialogs::editTouchKey);
    // Runs after bindEditor, so signals the editor sends while the settings load already reach the
    // controls.
    Form_Load();
    // The first window to be built becomes the resolution target; a further one leaves the
    // registration alone.
    if (!resolutionTarget())
        setResolutionTarget(this);
}

frmGrafik::~frmGrafik()
{
    // Clears the registration only if it points to this window, so destroying a second window does
    // not unregister the first, and no dangling pointer remains after the registered one is gone.
    if (resolutionTarget() == static_cast<ResolutionTarget*>(this))
        setResolutionTarget(nullptr);
}

QUndoStack& frmGrafik::undoStack() { return m_display->drawing().undoStack(); }

QAction* frmGrafik::toolbarButton(int index) const
{
    // Index 0 and anything outside 1 to GrafikButtonCount give null. A spacer's index gives its
    // separator action, not null.
    return index >= 1 && index <= GrafikButtonCount ? m_grafikButtons.at(index) : nullptr;
}

// Creates the widgets and connects them. Nothing in here may reach m_editor, which does not exist
// yet, so controls whose change signals also fire on changes from code are filled before they are
// connected.
void frmGrafik::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    m_posHilfe = new QFrame(this);
    m_posHilfe->setObjectName(QStringLiteral("PosHilfe"));
    auto* helpLayout = new QVBoxLayout(m_posHilfe);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    helpLayout->setSpacing(2);

    m_toolbarGrafik = new QToolBar(m_posHilfe);
    m_toolbarGrafik->setObjectName(QStringLiteral("ctlToolbarGrafik"));
    m_toolbarGrafik->setIconSize(QSize(22, 22));
    auto* tools = new QActionGroup(this);
    tools->setExclusive(true);
    // Placeholder for index 0, so that list positions match the button numbers.
    m_grafikButtons.append(nullptr);
    for (int i = 1; i <= GrafikButtonCount; ++i) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("ctlToolbarGrafik(%1)").arg(i));
        if (const std::optional<GrafikButton> button = grafikButton(i)) {
            const QString tooltip = QString::fromUtf8(grafikButtonTooltip(*button));
            a->setText(tooltip);
            a->setToolTip(tooltip);
            a->setIcon(icon(grafikIcons[i]));
            connect(a, &QAction::triggered, this, [this, i] { ctlToolbarGrafik_ButtonClick(i); });
        } else {
            // Spacers become separator actions and are appended to the list like buttons, which
            // keeps the numbers of the buttons after them right.
            a->setSeparator(true);
        }
        // Buttons 1 to 7, from select to polyline, are tools that stay down, and the exclusive
        // group releases the previous one. Text, bitmap and touch key (8 to 10) are not checkable
        // and act once per click.
        if (i <= 7) {
            a->setCheckable(true);
            tools->addAction(a);
        }
        if (i == int(GrafikButton::DrawMode)) {
            a->setCheckable(true);
            // Hangs on toggled rather than triggered, because toggled also fires when bindEditor
            // sets the button from code; the icon then follows in both cases.
            connect(a, &QAction::toggled, a, [a](bool down) { a->setIcon(image(down ? 20 : 21)); });
        }
        m_toolbarGrafik->addAction(a);
        m_grafikButtons.append(a);
    }
    m_grafikButtons.at(1)->setChecked(true);
    m_toolbarGrafik->addSeparator();
    m_undo = new QAction(icon("undo"), QStringLiteral("Rückgängig"), this);
    m_undo->setObjectName(QStringLiteral("cmdUndo"));
    m_undo->setShortcut(QKeySequence::Undo);
    m_undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Starts disabled because the undo stack is empty and canUndoChanged reports only later
    // changes; redo is handled the same way.
    m_undo->setEnabled(false);
    m_redo = new QAction(icon("redo"), QStringLiteral("Wiederholen"), this);
    m_redo->setObjectName(QStringLiteral("cmdRedo"));
    // Ctrl+Y is put first and the platform's own redo keys follow. The contains check keeps Ctrl+Y
    // from being listed twice where the platform already uses it.
    QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::Key_Y)};
    for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!redoKeys.contains(k))
            redoKeys.append(k);
    m_redo->setShortcuts(redoKeys);
    m_redo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_redo->setEnabled(false);
    m_toolbarGrafik->addAction(m_undo);
    m_toolbarGrafik->addAction(m_redo);
    // A shortcut with this context works only in widgets that hold the action, and in their
    // children. Adding both actions to the window as well makes the keys work while the canvas has
    // the focus, not just the toolbar.
    addAction(m_undo);
    addAction(m_redo);
    helpLayout->addWidget(m_toolbarGrafik);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    m_toolbarFont = new QToolBar(m_posHilfe);
    m_toolbarFont->setObjectName(QStringLiteral("ctlToolbarFont"));
    m_toolbarFont->setIconSize(QSize(18, 18));
    m_fontButtons.append(nullptr);
    for (int i = 1; i <= FontButtonCount; ++i) {
        auto* a = new QAction(icon(fontButtons[i].icon), QString::fromUtf8(fontButtons[i].tooltip), this);
        a->setObjectName(QStringLiteral("ctlToolbarFont(%1)").arg(i));
        a->setToolTip(QString::fromUtf8(fontButtons[i].tooltip));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { ctlToolbarFont_ButtonClick(i); });
        m_toolbarFont->addAction(a);
        m_fontButtons.append(a);
    }
    row->addWidget(m_toolbarFont);

    m_cboFontName = new QComboBox(m_posHilfe);
    m_cboFontName->setObjectName(QStringLiteral("cboFontName"));
    m_cboFontName->setMinimumContentsLength(12);
    m_cboFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row->addWidget(m_cboFontName);
    m_cboFontSize = new QComboBox(m_posHilfe);
    m_cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    m_cboFontSize->setEditable(true);
    row->addWidget(m_cboFontSize);
    // activated fires only for a choice by the user, and textEdited below only for typing. Filling
    // the boxes or calling setCurrentText from code therefore does not reach the editor.
    connect(m_cboFontName, &QComboBox::activated, this, [this] { cboFontName_Click(); });
    connect(m_cboFontSize, &QComboBox::activated, this, [this] { cboFontSize_Click(); });
    connect(m_cboFontSize->lineEdit(), &QLineEdit::textEdited, this, [this] { cboFontSize_Change(); });
    m_cboTextStyle = new QComboBox(m_posHilfe);
    m_cboTextStyle->setObjectName(QStringLiteral("cboTextStyle(3)"));
    for (const char* f : terminalFonts)
        m_cboTextStyle->addItem(QString::fromUtf8(f));
    row->addWidget(m_cboTextStyle);
    // Unlike the two font boxes, this one reports changes made from code too. It is connected
    // after the items are added, since the first addItem moves the index from -1 to 0 and would
    // call the handler before the zoom labels and the editor exist.
    connect(m_cboTextStyle, &QComboBox::currentIndexChanged, this, [this] { cboTextStyle_Click(); });
    // Index 2 is the horizontal zoom and 3 the vertical one. Entries 0 and 1 of both arrays stay
    // null, so loops over them must use {2, 3}.
    for (int i : {2, 3}) {
        m_lblTextZoom[i] = label(QStringLiteral("lblTextZoom(%1)").arg(i), QStringLiteral("1"), m_posHilfe);
        m_lblTextZoom[i]->setToolTip(i == 2 ? QStringLiteral("Zoom horizontal") : QStringLiteral("Zoom vertikal"));
        m_lblTextZoom[i]->setMinimumWidth(14);
        m_lblTextZoom[i]->setAlignment(Qt::AlignCenter);
        auto* updown = new QWidget(m_posHilfe);
        updown->setObjectName(QStringLiteral("ctlUpDown(%1)").arg(i));
        auto* ud = new QVBoxLayout(updown);
        ud->setContentsMargins(0, 0, 0, 0);
        ud->setSpacing(0);
        for (int delta : {1, -1}) {
            auto* b = new QToolButton(updown);
            b->setObjectName(delta > 0 ? QStringLiteral("up") : QStringLiteral("down"));
            b->setIcon(icon(delta > 0 ? "up" : "down"));
            b->setIconSize(QSize(8, 8));
            b->setAutoRaise(true);
            b->setFixedSize(16, 11);
            connect(b, &QToolButton::clicked, this, [this, i, delta] { zoomUpDown(i, delta); });
            ud->addWidget(b);
        }
        m_ctlUpDown[i] = updown;
        row->addWidget(m_lblTextZoom[i]);
        row->addWidget(updown);
    }
    m_ctlZoom = new QScrollBar(Qt::Horizontal, m_posHilfe);
    m_ctlZoom->setObjectName(QStringLiteral("ctlZoom"));
    m_ctlZoom->setToolTip(QStringLiteral("zoomen"));
    m_ctlZoom->setMinimum(ZoomMinimum);
    m_ctlZoom->setMinimumWidth(90);
    // Connected after setMinimum, which can move the value and would otherwise call ctlZoom_Change
    // while m_display is still null.
    connect(m_ctlZoom, &QScrollBar::valueChanged, this, [this] { ctlZoom_Change(); });
    row->addWidget(m_ctlZoom, 1);
    m_lblXPos = label(QStringLiteral("lblXPos"), QStringLiteral("(X)"), m_posHilfe);
    m_lblYpos = label(QStringLiteral("lblYpos"), QStringLiteral("(Y)"), m_posHilfe);
    m_lblBreite = label(QStringLiteral("lblBreite"), QStringLiteral("(Br)"), m_posHilfe);
    m_lblHoehe = label(QStringLiteral("lblHoehe"), QStringLiteral("(H)"), m_posHilfe);
    for (QLabel* l : {m_lblXPos, m_lblYpos, m_lblBreite, m_lblHoehe}) {
        l->setMinimumWidth(34);
        row->addWidget(l);
    }
    m_lblGrafikfilename = label(QStringLiteral("lblGrafikfilename"), QStringLiteral("(unbenannt)"), m_posHilfe);
    row->addWidget(m_lblGrafikfilename);
    helpLayout->addLayout(row);
    layout->addWidget(m_posHilfe);

    m_display = new Display(this);
    layout->addWidget(m_display, 1);

    // The undo stack belongs to the canvas's drawing, so undo and redo can be connected only once
    // the canvas exists.
    Drawing& d = m_display->drawing();
    connect(m_undo, &QAction::triggered, &d.undoStack(), &QUndoStack::undo);
    connect(m_redo, &QAction::triggered, &d.undoStack(), &QUndoStack::redo);
    connect(&d.undoStack(), &QUndoStack::canUndoChanged, m_undo, &QAction::setEnabled);
    connect(&d.undoStack(), &QUndoStack::canRedoChanged, m_redo, &QAction::setEnabled);
    // Only button 1 counts as a press; move and release are passed on whichever button is
    // involved.
    connect(m_display, &Display::MouseDown, this, [this](int button, int, int, int) {
        if (button == 1)
            OnCanvasPress();
    });
    connect(m_display, &Display::MouseMove, this, [this] { OnCanvasMove(); });
    connect(m_display, &Display::MouseUp, this, [this] { OnCanvasRelease(); });
    connect(m_display, &Display::DblClick, this, &frmGrafik::OnCanvasDoubleClick);
    connect(m_display, &Display::KeyDown, this, [this](int code, int) { OnCanvasKeyDown(code); });
}

// Falls back to 240 x 64 when the database is closed, has no row or holds an unusable size. Also
// sets m_fensterMitZoomen, which otherwise keeps its value.
void frmGrafik::readStoredSettings(int& displayx, int& displayy)
{
    displayx = 240;
    displayy = 64;
    if (!Database::isOpen())
        return;
    try {
        Recordset def(QStringLiteral("Default"));
        if (def.hasCurrent()) {
            const int x = int(Val(def.Field(QStringLiteral("displayx")).toString()));
            const int y = int(Val(def.Field(QStringLiteral("displayy")).toString()));
            // Both numbers must be positive or neither is taken: a stored 320 x 0 leaves 240 x 64.
            if (x > 0 && y > 0) {
                displayx = x;
                displayy = y;
            }
        }
        // Shares the try block with the size. If this table fails, the size read above is kept; if
        // the first one fails, this option is not read at all.
        Recordset opt(QStringLiteral("Optionen"));
        if (opt.hasCurrent())
            m_fensterMitZoomen = opt.Field(QStringLiteral("FensterMitZoomen")).toBool();
    } catch (const VarnuError& e) {
        qCWarning(lcGraphics) << "stored display size not read:" << e.description;
    }
}

// Puts the freshly built controls into their starting state. It relies on m_editor and on the
// controls, so it cannot run before them.
void frmGrafik::Form_Load()
{
    Variablen::bErsterPaint = true;
    // The editor starts with the select tool.
    m_minimumSize = QSize(std::max(minimumSizeHint().width(), 400), std::max(minimumSizeHint().height(), 200));
    int displayx = 240, displayy = 64;
    readStoredSettings(displayx, displayy);
    m_display->setMaxX(0);
    m_display->setPixelWidth(displayx);
    m_display->setPixelHeight(displayy);
    // The maxima are the last coordinates, not counts: 240 x 64 gives 239 and 63.
    m_display->setMaxX(displayx - 1);
    m_display->setMaxY(displayy - 1);
    m_display->setBackPicture(QImage());
    const QStringList families = QFontDatabase::families();
    m_cboFontName->addItems(families);
    // Sizes 1 to 12 take indexes 0 to 11, then even sizes from 14 to 60 follow. showEvent relies
    // on this order: index 5 is size 6.
    for (int s = 1; s <= 12; ++s)
        m_cboFontSize->addItem(QString::number(s));
    for (int s = 14; s <= 60; s += 2)
        m_cboFontSize->addItem(QString::number(s));
    ShowFontControls(0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Four percent of the usable screen height, for example 41 pixels of 1040, is kept free below
    // the window by ctlZoom_Change.
    m_bottomMargin = screen ? int(0.04 * screen->availableGeometry().height()) : 0;
    const ZoomSetting z = zoomAtLoad(displayx, displayy);
    // setMaximum and setValue could each trigger ctlZoom_Change. The signals are blocked and the
    // handler is called once by hand, which also covers the case that the value did not change.
    const QSignalBlocker block(m_ctlZoom);
    // The maximum goes first because a scroll bar cuts a new value to its current range. It is
    // never set below the minimum.
    m_ctlZoom->setMaximum(std::max(ZoomMinimum, z.maximum));
    m_ctlZoom->setValue(clampZoom(z.value, z.maximum));
    ctlZoom_Change();
    m_editor->applyNewObjectDefaults();
}

void frmGrafik::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show after Form_Load selects the default fonts; later shows keep what the
    // user has chosen.
    if (!Variablen::bErsterPaint)
        return;
    if (m_cboFontName->count() > 0)
        m_cboFontName->setCurrentIndex(0);
    m_cboFontSize->setCurrentIndex(5);
    // Moves from "8 x 8" to "8 x 10", and this change runs cboTextStyle_Click and so tells the
    // editor.
    m_cboTextStyle->setCurrentIndex(1);
    Variablen::bErsterPaint = false;
}

void frmGrafik::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Applies only as a top-level window; as a child on a page the size is the parent's matter.
    // The resize causes another resize event, which finds the minimum met and ends there.
    if (isWindow() && (width() < m_minimumSize.width() || height() < m_minimumSize.height()))
        resize(size().expandedTo(m_minimumSize));
}

int frmGrafik::zoomValue() const { return m_ctlZoom->value(); }

// Scales the canvas to the zoom value and, if the option is on, fits the window around it. With
// MaxX 239 and zoom 30 the view is 7170 units wide; dividing by TwipsPerScreenPixel turns that
// into screen pixels.
void frmGrafik::ctlZoom_Change()
{
    const long long z = m_ctlZoom->value();
    m_display->setViewSize(m_display->MaxX() * z, m_display->MaxY() * z);
    if (!m_fensterMitZoomen || !isWindow())
        return;
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // Window units to screen pixels.
    const int left = m_display->x(), top = m_display->y();
    const QRect avail = screen->availableGeometry();
    // The canvas offset is counted on both sides: offset 4 and a view of 478 pixels make 486. With
    // the window at x 1500 and the screen ending at 1919, 1986 would pass the edge, so w becomes
    // 1919 - 1500 - 8 = 411.
    int w = 2 * left + int(m_display->ViewWidth() / TwipsPerScreenPixel);
    if (x() + w > avail.right())
        w = avail.right() - x() - 2 * left;
    int h = top + int(m_display->ViewHeight() / TwipsPerScreenPixel) + 2 * m_posHilfe->height();
    if (y() + h + m_bottomMargin > avail.bottom())
        h = avail.bottom() - y() - m_bottomMargin;
    // The minimum size is applied last and wins over the screen limits, so a window near the edge
    // can still reach past it.
    h = std::max(h, m_minimumSize.height());
    resize(std::max(w, m_minimumSize.width()), h);
}

void frmGrafik::ApplyResolution(int x, int y)
{
    m_display->setMaxX(0);
    m_display->setPixelWidth(x);
    m_display->setPixelHeight(y);
    m_display->setMaxX(x - 1);
    m_display->setMaxY(y - 1);
    m_display->setBackPicture(QImage());
    // MaxY() + 1 turns the last row back into the number of rows, 64 for 63.
    const ZoomSetting z = zoomForResolution(x, m_display->MaxY() + 1);
    const QSignalBlocker block(m_ctlZoom);
    m_ctlZoom->setMaximum(std::max(ZoomMinimum, z.maximum));
    m_ctlZoom->setValue(clampZoom(z.value, z.maximum));
    ctlZoom_Change();
}

// Shows the controls for the system font when typ is 1 and for the terminal font with any other
// value. Underline serves both. Hidden buttons keep their checked state, and fontControls still
// reports it.
void frmGrafik::ShowFontControls(int typ)
{
    const bool system = typ == 1;
    m_fontButtons.at(1)->setChecked(system);
    m_fontButtons.at(1)->setIcon(image(system ? 22 : 23));
    m_fontButtons.at(2)->setVisible(system);
    m_fontButtons.at(3)->setVisible(system);
    m_fontButtons.at(4)->setVisible(true);
    m_fontButtons.at(5)->setVisible(!system);
    m_cboFontName->setVisible(system);
    m_cboFontSize->setVisible(system);
    m_cboTextStyle->setVisible(!system);
    // The arrows appear only for terminal fonts that can be zoomed, while the zoom labels stay
    // visible for all of them.
    const bool zoom = TerminalFontHasZoom(m_cboTextStyle->currentIndex());
    for (int i : {2, 3}) {
        m_lblTextZoom[i]->setVisible(!system);
        m_ctlUpDown[i]->setVisible(!system && zoom);
    }
}

void frmGrafik::cboTextStyle_Click()
{
    // The controls follow the font also while they show a pressed text.
    const bool zoom = TerminalFontHasZoom(m_cboTextStyle->currentIndex());
    if (!zoom)
        for (int i : {2, 3})
            m_lblTextZoom[i]->setText(QStringLiteral("1"));
    const bool system = m_fontButtons.at(1)->isChecked();
    for (int i : {2, 3})
        m_ctlUpDown[i]->setVisible(!system && zoom);
    // Comes after the labels are reset, so an editor that asks fontControls now gets zoom 1 x 1
    // for a font without zoom.
    m_editor->terminalFontChosen();
}

void frmGrafik::lblTextZoom_Change(int index) { m_editor->terminalZoomChanged(index); }

void frmGrafik::cboFontName_Click() { m_editor->systemFontNameChosen(m_cboFontName->currentText()); }

void frmGrafik::cboFontSize_Click() { m_editor->systemFontSizeChosen(m_cboFontSize->currentText()); }

void frmGrafik::cboFontSize_Change() { m_editor->systemFontSizeChosen(m_cboFontSize->currentText()); }

void frmGrafik::ctlToolbarFont_ButtonClick(int index)
{
    // The click has already toggled the button, so its checked state names the font type now
    // wanted. This button is handled here and is not passed to the editor.
    if (index == 1) {
        ShowFontControls(m_fontButtons.at(1)->isChecked() ? 1 : 0);
        return;
    }
    if (index >= 2 && index <= FontButtonCount)
        m_editor->fontButtonClicked(FontButton(index));
}

void frmGrafik::zoomUpDown(int index, int delta)
{
    // The label text is the only store of the zoom; fontControls reads it the same way. It is
    // therefore updated before the editor is told.
    const int caption = int(Val(m_lblTextZoom[index]->text()));
    m_lblTextZoom[index]->setText(QString::number(TerminalZoomStepped(index, caption, delta)));
    Variablen::bZeichnungGeaendert = true;
    lblTextZoom_Change(index);
}

bool frmGrafik::CreateBMPfromSysFont(const QString& text, int xPos, int yPos)
{
    return m_editor->CreateBMPfromSysFont(text, xPos, yPos);
}

// --- the editor ---

void frmGrafik::bindEditor()
{
    GrafikEditor& e = *m_editor;
    connect(&e, &GrafikEditor::toolSet, m_display, &Display::setTool);
    connect(&e, &GrafikEditor::interactionChanged, m_display, &Display::setInteraction);
    // setChecked does not emit triggered, so the editor's own choice of a tool does not come back
    // as a button click.
    connect(&e, &GrafikEditor::toolButtonChecked, this, [this](GrafikButton button) {
        QAction* a = m_grafikButtons.at(int(button));
        a->setChecked(true);
        if (button == GrafikButton::Select)
            a->setIcon(image(1));
    });
    connect(&e, &GrafikEditor::terminalTextSelected, this, &frmGrafik::showTerminalText);
    connect(&e, &GrafikEditor::systemTextSelected, this, &frmGrafik::showSystemFont);
    connect(&e, &GrafikEditor::drawModeSelected, this, [this](DrawModeCode mode) {
        m_grafikButtons.at(int(GrafikButton::DrawMode))->setChecked(mode == DrawModeCode::Alternate);
    });
    connect(&e, &GrafikEditor::touchKeyDoubleClicked, this, &frmGrafik::touchKeyDoubleClicked);
    connect(&e, &GrafikEditor::canvasFocusWanted, m_display, [this] { m_display->setFocus(); });
    connect(&e, &GrafikEditor::windowWanted, this, &QWidget::show);
    // The position labels follow every change of the current object: the pointer, the arrow
    // keys, undo and redo.
    const Drawing& d = m_display->drawing();
    connect(&d, &Drawing::objectsChanged, this, &frmGrafik::showCurrentPosition);
    connect(&d, &Drawing::structureChanged, this, &frmGrafik::showCurrentPosition);
    connect(&d, &Drawing::selectionChanged, this, &frmGrafik::showCurrentPosition);
}

QString frmGrafik::askText(const QString& prompt, const QString& defaultText)
{
    return Dialogs::InputBox(prompt, {}, defaultText);
}

QString frmGrafik::askPictureFile(const QString& filter, const QString& title)
{
    return Dialogs::OpenFileName(filter, title);
}

void frmGrafik::tell(const QString& text) { Dialogs::MsgBox(text); }

bool frmGrafik::askYesNo(const QString& text)
{
    return Dialogs::MsgBox(text, Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes;
}

FontControlState frmGrafik::fontControls() const
{
    // An empty selection has index -1 and is reported as terminal font 0.
    return {.systemFont = m_fontButtons.at(1)->isChecked(),
            .name = m_cboFontName->currentText(),
            .sizeText = m_cboFontSize->currentText(),
            .bold = m_fontButtons.at(2)->isChecked(),
            .italic = m_fontButtons.at(3)->isChecked(),
            .underline = m_fontButtons.at(4)->isChecked(),
            .terminalFont = std::max(0, m_cboTextStyle->currentIndex()),
            .zoomX = int(Val(m_lblTextZoom[2]->text())),
            .zoomY = int(Val(m_lblTextZoom[3]->text())),
            .inverted = m_fontButtons.at(5)->isChecked()};
}

bool frmGrafik::drawModeButtonDown() const { return m_grafikButtons.at(int(GrafikButton::DrawMode))->isChecked(); }

// Returns whether the timer was running, so the caller can restart it only if it had been on.
bool frmGrafik::stopImmediateSending()
{
    const bool wasRunning = m_tmrDisplayChange.isActive();
    m_tmrDisplayChange.stop();
    return wasRunning;
}

void frmGrafik::restartImmediateSending() { m_tmrDisplayChange.start(); }

// Brings the controls in line with a selected terminal text. bFontSync is raised for the duration
// and restored on every way out, because setCurrentIndex runs cboTextStyle_Click, which calls the
// editor.
void frmGrafik::showTerminalText(const TerminalTextTag& tag)
{
    ShowFontControls(0);
    const QScopedValueRollback sync(Variablen::bFontSync, true);
    // The font has to be set before the zoom labels: for a font without zoom its handler writes
    // "1" into both, and setting it last could overwrite the text's values.
    m_cboTextStyle->setCurrentIndex(tag.font);
    m_lblTextZoom[2]->setText(QString::number(tag.zoomX));
    m_lblTextZoom[3]->setText(QString::number(tag.zoomY));
    m_fontButtons.at(2)->setChecked(tag.bold);
    m_fontButtons.at(5)->setChecked(tag.inverted);
    m_fontButtons.at(4)->setChecked(tag.underlined);
}

void frmGrafik::showSystemFont(const FontControlState& font)
{
    ShowFontControls(1);
    const QScopedValueRollback sync(Variablen::bFontSync, true);
    m_cboFontName->setCurrentText(font.name);
    m_cboFontSize->setCurrentText(font.sizeText);
    m_fontButtons.at(2)->setChecked(font.bold);
    m_fontButtons.at(3)->setChecked(font.italic);
    m_fontButtons.at(4)->setChecked(font.underline);
}

void frmGrafik::ctlToolbarGrafik_ButtonClick(int index)
{
    if (const std::optional<GrafikButton> button = grafikButton(index))
        m_editor->toolbarButtonClicked(*button);
    else
        m_editor->applyNewObjectDefaults(); // a spacer does nothing else
}

void frmGrafik::SetSelectMode() { m_editor->SetSelectMode(); }

void frmGrafik::CreateTouchbutton() { m_editor->CreateTouchbutton(); }

void frmGrafik::insertSystemFontText(const QString& text) { m_editor->insertSystemFontText(text); }

void frmGrafik::insertPicture(const QImage& picture) { m_editor->insertPicture(picture); }

// --- canvas events ---

void frmGrafik::OnCanvasPress() { m_editor->canvasPressed(); }

// Y is counted from the lower edge of the display. With MaxY 63, a box from row 10 with height 20
// ends at row 29 and shows 34; a box on the last row shows 0.
void frmGrafik::showSelectionLabels(const QRect& box)
{
    m_lblXPos->setText(QString::number(box.left()));
    m_lblYpos->setText(QString::number(m_display->MaxY() - box.bottom()));
    m_lblBreite->setText(QString::number(box.width()));
    m_lblHoehe->setText(QString::number(box.height()));
}

void frmGrafik::showCurrentPosition()
{
    const Drawing& d = m_display->drawing();
    if (d.hasCurrent()) {
        showSelectionLabels(d.current().box());
        return;
    }
    m_lblXPos->setText(QStringLiteral("(X)"));
    m_lblYpos->setText(QStringLiteral("(Y)"));
    m_lblBreite->setText(QStringLiteral("(Br)"));
    m_lblHoehe->setText(QStringLiteral("(H)"));
}

void frmGrafik::OnCanvasMove()
{
    // While a preview box exists its measures are shown in place of the current object's. With
    // neither, the labels stay as they are.
    const QRect preview = m_display->previewBox();
    if (!preview.isNull()) {
        showSelectionLabels(preview);
        return;
    }
    const Drawing& d = m_display->drawing();
    if (d.hasCurrent())
        showSelectionLabels(d.current().box());
}

void frmGrafik::OnCanvasRelease()
{
    // The editor finishes the action first, so the labels show the object as it is after the
    // release.
    m_editor->canvasReleased();
    const Drawing& d = m_display->drawing();
    if (d.hasCurrent())
        showSelectionLabels(d.current().box());
}

void frmGrafik::OnCanvasDoubleClick() { m_editor->canvasDoubleClicked(); }

void frmGrafik::OnCanvasKeyDown(int keyCode) { m_editor->canvasKeyDown(keyCode); }

// --- conversions and the terminal ---

QByteArray frmGrafik::CreatePic() { return m_editor->CreatePic(); }

QByteArray frmGrafik::CreateMakrosequenz() { return m_editor->CreateMakrosequenz(); }

QByteArray frmGrafik::CreateBitmap(int width, int height, int iCreatemode)
{
    return m_editor->CreateBitmap(width, height, iCreatemode);
}

void frmGrafik::SaveBMPinEEProm() { m_editor->SaveBMPinEEProm(); }

void frmGrafik::setImmediateSend(std::function<void()> send) { m_editor->setImmediateSend(std::move(send)); }

void frmGrafik::tmrDisplayChange_Timer() { m_editor->displayChangeTick(); }

void frmGrafik::setGrafikfilename(const QString& path)
{
    m_lblGrafikfilename->setText(path.isEmpty() ? QStringLiteral("(unbenannt)") : QFileInfo(path).fileName());
    // The full path is kept as a property because the visible text holds only the file name; an
    // empty path empties the property and the tooltip too.
    m_lblGrafikfilename->setProperty("tag", path);
    m_lblGrafikfilename->setToolTip(path);
}

} // namespace graphics
