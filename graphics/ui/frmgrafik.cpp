#include "frmgrafik.h"

#include "display.h"
#include "graphics/bitmapconversion.h"
#include "graphics/createpic.h"
#include "graphics/grafiktoolbar.h"
#include "graphics/grafikvariablen.h"
#include "graphics/logging.h"
#include "graphics/objecttags.h"
#include "graphics/objectpainter.h"
#include "graphics/picturefile.h"
#include "graphics/terminalaccess.h"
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
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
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
constexpr int ButtonCount = 19;
constexpr int FontButtonCount = 5;

struct ButtonSpec {
    const char* tooltip;
    const char* icon;
};
// Index 11 and 12 are spacers.
const ButtonSpec grafikButtons[ButtonCount + 1] = {
    {nullptr, nullptr},
    {"Objekte auswählen", "select"},
    {"Rechteck", "rectangle"},
    {"gefülltes Rechteck", "rectangle_filled"},
    {"Ellipse", "ellipse"},
    {"gefüllte Ellipse", "ellipse_filled"},
    {"Linie", "line"},
    {"Linienzug", "polyline"},
    {"Text", "text"},
    {"Bitmap", "bitmap"},
    {"TouchTaste ", "touchkey"},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"Objekt nach vorne", "tofront"},
    {"Objekt nach hinten", "toback"},
    {"gruppieren", "group"},
    {"Gruppierung aufheben", "ungroup"},
    {"vertikal spiegeln", "mirror_vertical"},
    {"horizontal spiegeln", "mirror_horizontal"},
    {"Zeichenmodus", "drawmode_off"},
};
const ButtonSpec fontButtons[FontButtonCount + 1] = {
    {nullptr, nullptr},      {"Schrifttyp", "font_terminal"}, {"Fett", "bold"},
    {"Kursiv", "italic"},    {"Unterstrichen", "underline"},   {"Invertiert", "inverted"},
};
const char* const terminalFonts[] = {"8 x 8",       "8 x 10",      "8 x 14",      "8 x 16",      "4 x 6 Mini Zahlen",
                                     "8 x 8 fett",  "8 x 10 fett", "8 x 14 fett", "8 x 16 fett", "16 x 32 Maxi Zahlen"};

QIcon icon(const char* name) { return QIcon(QStringLiteral(":/grafik/icons/%1.svg").arg(QLatin1String(name))); }

// The images of the buttons that change their picture.
QIcon image(int number)
{
    switch (number) {
    case 1: return icon("select");
    case 20: return icon("drawmode_on");
    case 21: return icon("drawmode_off");
    case 22: return icon("font_system");
    case 23: return icon("font_terminal");
    default: return {};
    }
}

QLabel* label(const QString& name, const QString& caption, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}
} // namespace

frmGrafik::frmGrafik(QWidget* parent) : QWidget(parent)
{
    initGrafikResources();
    setObjectName(QStringLiteral("frmGrafik"));
    setWindowTitle(QStringLiteral("Zeichnen"));
    m_tmrDisplayChange.setObjectName(QStringLiteral("tmrDisplayChange"));
    m_tmrDisplayChange.setInterval(1000);
    connect(&m_tmrDisplayChange, &QTimer::timeout, this, &frmGrafik::tmrDisplayChange_Timer);
    buildControls();
    Form_Load();
    if (!resolutionTarget())
        setResolutionTarget(this);
}

frmGrafik::~frmGrafik()
{
    if (resolutionTarget() == static_cast<ResolutionTarget*>(this))
        setResolutionTarget(nullptr);
}

QUndoStack& frmGrafik::undoStack() { return m_display->drawing().undoStack(); }

QAction* frmGrafik::toolbarButton(int index) const
{
    return index >= 1 && index <= ButtonCount ? m_grafikButtons.at(index) : nullptr;
}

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
    m_grafikButtons.append(nullptr);
    for (int i = 1; i <= ButtonCount; ++i) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("ctlToolbarGrafik(%1)").arg(i));
        if (!grafikButtons[i].tooltip) {
            a->setSeparator(true);
        } else {
            a->setText(QString::fromUtf8(grafikButtons[i].tooltip));
            a->setToolTip(QString::fromUtf8(grafikButtons[i].tooltip));
            a->setIcon(icon(grafikButtons[i].icon));
            connect(a, &QAction::triggered, this, [this, i] { ctlToolbarGrafik_ButtonClick(i); });
        }
        if (i <= 7) {
            a->setCheckable(true);
            tools->addAction(a);
        }
        if (i == 19)
            a->setCheckable(true);
        m_toolbarGrafik->addAction(a);
        m_grafikButtons.append(a);
    }
    m_grafikButtons.at(1)->setChecked(true);
    m_toolbarGrafik->addSeparator();
    m_undo = new QAction(icon("undo"), QStringLiteral("Rückgängig"), this);
    m_undo->setObjectName(QStringLiteral("cmdUndo"));
    m_undo->setShortcut(QKeySequence::Undo);
    m_undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_undo->setEnabled(false);
    m_redo = new QAction(icon("redo"), QStringLiteral("Wiederholen"), this);
    m_redo->setObjectName(QStringLiteral("cmdRedo"));
    QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::Key_Y)};
    for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!redoKeys.contains(k))
            redoKeys.append(k);
    m_redo->setShortcuts(redoKeys);
    m_redo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_redo->setEnabled(false);
    m_toolbarGrafik->addAction(m_undo);
    m_toolbarGrafik->addAction(m_redo);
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
    m_cboTextStyle = new QComboBox(m_posHilfe);
    m_cboTextStyle->setObjectName(QStringLiteral("cboTextStyle(3)"));
    for (const char* f : terminalFonts)
        m_cboTextStyle->addItem(QString::fromUtf8(f));
    row->addWidget(m_cboTextStyle);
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

    Drawing& d = m_display->drawing();
    connect(m_undo, &QAction::triggered, &d.undoStack(), &QUndoStack::undo);
    connect(m_redo, &QAction::triggered, &d.undoStack(), &QUndoStack::redo);
    connect(&d.undoStack(), &QUndoStack::canUndoChanged, m_undo, &QAction::setEnabled);
    connect(&d.undoStack(), &QUndoStack::canRedoChanged, m_redo, &QAction::setEnabled);
    connect(&d.undoStack(), &QUndoStack::indexChanged, this, [] { Variablen::bZeichnungGeaendert = true; });
    connect(m_display, &Display::MouseDown, this, [this](int button, int, int, int) {
        if (button == 1)
            OnCanvasPress();
    });
    connect(m_display, &Display::MouseMove, this, [this] { OnCanvasMove(); });
    connect(m_display, &Display::MouseUp, this, [this] { OnCanvasRelease(); });
    connect(m_display, &Display::DblClick, this, &frmGrafik::OnCanvasDoubleClick);
    connect(m_display, &Display::KeyDown, this, [this](int code, int) { OnCanvasKeyDown(code); });
    connect(m_display, &Display::DrawingChanged, this, [] { Variablen::bZeichnungGeaendert = true; });
    connect(m_display, &Display::RenderFinished, this, [](int status) {
        if (status == 0)
            Variablen::bRenderFertig = true;
    });
}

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
            if (x > 0 && y > 0) {
                displayx = x;
                displayy = y;
            }
        }
        Recordset opt(QStringLiteral("Optionen"));
        if (opt.hasCurrent())
            m_fensterMitZoomen = opt.Field(QStringLiteral("FensterMitZoomen")).toBool();
    } catch (const VarnuError& e) {
        qCWarning(lcGraphics) << "stored display size not read:" << e.description;
    }
}

void frmGrafik::Form_Load()
{
    Variablen::bErsterPaint = true;
    m_display->setTool(ToolCode::Select);
    m_minimumSize = QSize(std::max(minimumSizeHint().width(), 400), std::max(minimumSizeHint().height(), 200));
    int displayx = 240, displayy = 64;
    readStoredSettings(displayx, displayy);
    m_display->setMaxX(0);
    m_display->setPixelWidth(displayx);
    m_display->setPixelHeight(displayy);
    m_display->setMaxX(displayx - 1);
    m_display->setMaxY(displayy - 1);
    m_display->setBackPicture(QImage());
    const QStringList families = QFontDatabase::families();
    m_cboFontName->addItems(families);
    for (int s = 1; s <= 12; ++s)
        m_cboFontSize->addItem(QString::number(s));
    for (int s = 14; s <= 60; s += 2)
        m_cboFontSize->addItem(QString::number(s));
    ShowFontControls(0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_bottomMargin = screen ? int(0.04 * screen->availableGeometry().height()) : 0;
    const ZoomSetting z = zoomAtLoad(displayx, displayy);
    const QSignalBlocker block(m_ctlZoom);
    m_ctlZoom->setMaximum(std::max(ZoomMinimum, z.maximum));
    m_ctlZoom->setValue(clampZoom(z.value, z.maximum));
    ctlZoom_Change();
    applyNewObjectDefaults();
}

void frmGrafik::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!Variablen::bErsterPaint)
        return;
    if (m_cboFontName->count() > 0)
        m_cboFontName->setCurrentIndex(0);
    m_cboFontSize->setCurrentIndex(5);
    m_cboTextStyle->setCurrentIndex(1);
    Variablen::bErsterPaint = false;
}

void frmGrafik::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isWindow() && (width() < m_minimumSize.width() || height() < m_minimumSize.height()))
        resize(size().expandedTo(m_minimumSize));
}

int frmGrafik::zoomValue() const { return m_ctlZoom->value(); }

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
    int w = 2 * left + int(m_display->ViewWidth() / TwipsPerScreenPixel);
    if (x() + w > avail.right())
        w = avail.right() - x() - 2 * left;
    int h = top + int(m_display->ViewHeight() / TwipsPerScreenPixel) + 2 * m_posHilfe->height();
    if (y() + h + m_bottomMargin > avail.bottom())
        h = avail.bottom() - y() - m_bottomMargin;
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
    const ZoomSetting z = zoomForResolution(x, m_display->MaxY() + 1);
    const QSignalBlocker block(m_ctlZoom);
    m_ctlZoom->setMaximum(std::max(ZoomMinimum, z.maximum));
    m_ctlZoom->setValue(clampZoom(z.value, z.maximum));
    ctlZoom_Change();
}

// --- toolbars ---

void frmGrafik::applyNewObjectDefaults()
{
    Drawing& d = m_display->drawing();
    const SelectionStateCode remembered = d.SelectionState();
    d.setSelectionState(SelectionStateCode::Defaults);
    d.setFillStyle(Variablen::bGefuellt ? FillSolid : FillNone);
    QAction* mode = m_grafikButtons.at(19);
    if (mode->isChecked()) {
        mode->setIcon(image(20));
        d.setDrawMode(DrawModeCode::Alternate);
    } else {
        mode->setIcon(image(21));
        d.setDrawMode(DrawModeCode::Normal);
    }
    d.setSelectionState(remembered);
}

void frmGrafik::ctlToolbarGrafik_ButtonClick(int i)
{
    const std::optional<GrafikButton> button = grafikButton(i);
    Drawing& d = m_display->drawing();
    d.beginStep(m_grafikButtons.value(i) ? m_grafikButtons.at(i)->text() : QString());
    try {
        switch (button ? grafikButtonAction(*button).action : ButtonAction::DrawModeSwitch) {
        case ButtonAction::SelectTool: SetSelectMode(); break;
        case ButtonAction::DrawTool: {
            const GrafikButtonAction a = grafikButtonAction(*button);
            if (a.fill != FillChoice::Keep)
                Variablen::bGefuellt = a.fill == FillChoice::Filled;
            m_display->setTool(a.tool);
            m_grafikButtons.at(i)->setChecked(true);
            break;
        }
        case ButtonAction::AddText: {
            const QString answer = Dialogs::InputBox(QStringLiteral("Bitte Text eingeben :"));
            if (answer.isEmpty()) {
                SetSelectMode();
                break;
            }
            if (m_fontButtons.at(1)->isChecked()) {
                m_display->setTool(ToolCode::Program);
                d.AddObject(QStringLiteral("10 10"), AddKindCode::Text);
                d.setFontName(m_cboFontName->currentText());
                d.setFontSize(Val(m_cboFontSize->currentText()) / 10);
                d.setFontBold(m_fontButtons.at(2)->isChecked());
                d.setFontItalic(m_fontButtons.at(3)->isChecked());
                d.setFontUnderline(m_fontButtons.at(4)->isChecked());
                d.setText(answer);
                d.OpenObject();
                SetSelectMode();
                m_display->setFocus();
            } else {
                if (CreateBMPfromSysFont(answer, 0, 0))
                    Variablen::bZeichnungGeaendert = true;
                SetSelectMode();
            }
            break;
        }
        case ButtonAction::AddPicture: {
            const QString path = Dialogs::OpenFileName(QStringLiteral("Bilddateien |*.bmp|Metafile |*.wmf|Icons |*.ico"),
                                                       QStringLiteral("Bild laden"));
            if (path.isEmpty()) {
                SetSelectMode();
                break;
            }
            const PictureLoad load = loadPicture(path);
            if (load.image.isNull()) {
                Dialogs::MsgBox(load.error);
                SetSelectMode();
                break;
            }
            m_imgTemp3 = load.image;
            d.NewPicture = m_imgTemp3;
            d.AddObject(QStringLiteral("0 0 60 60"), AddKindCode::Picture);
            const int w = m_imgTemp3.width(), h = m_imgTemp3.height();
            // At its own size, pixel for pixel: the last column is w - 1.
            if (w <= m_display->MaxX() && h <= m_display->MaxY())
                d.PlaceObject(0, 0, w - 1, h - 1, 2);
            SetSelectMode();
            break;
        }
        case ButtonAction::AddTouchKey: CreateTouchbutton(); break;
        case ButtonAction::Selection: {
            const GrafikButtonAction a = grafikButtonAction(*button);
            const bool enough = a.need == SelectionNeed::Two ? d.ObjCount(2) >= 2
                                                              : d.SelectionState() != SelectionStateCode::None;
            if (enough) {
                if (a.beforeGrouping)
                    d.setSelectionState(SelectionStateCode::BeforeGrouping);
                d.SelectionOp(a.op);
            }
            break;
        }
        case ButtonAction::DrawModeSwitch: break;
        }
        applyNewObjectDefaults();
    } catch (const VarnuError& e) {
        qCDebug(lcGraphics) << "toolbar" << i << e.description;
        SetSelectMode();
        show();
    }
    d.endStep();
}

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
    for (int i : {2, 3}) {
        m_lblTextZoom[i]->setVisible(!system);
        m_ctlUpDown[i]->setVisible(!system);
    }
}

void frmGrafik::ctlToolbarFont_ButtonClick(int index)
{
    if (index == 1) {
        ShowFontControls(m_fontButtons.at(1)->isChecked() ? 1 : 0);
        return;
    }
    if (Variablen::bFontSync)
        return;
    // A selected text in a system font takes the attribute at once.
    Drawing& d = m_display->drawing();
    try {
        d.MoveToSelected();
        if (!d.hasCurrent() || d.ObjKind() != ObjKindCode::Text)
            return;
        const bool on = m_fontButtons.at(index)->isChecked();
        if (index == 2)
            d.setFontBold(on);
        else if (index == 3)
            d.setFontItalic(on);
        else if (index == 4)
            d.setFontUnderline(on);
        Variablen::bZeichnungGeaendert = true;
    } catch (const VarnuError&) {
    }
}

void frmGrafik::zoomUpDown(int index, int delta)
{
    const int limit = index == 2 ? 4 : 8;
    const int caption = int(Val(m_lblTextZoom[index]->text()));
    m_lblTextZoom[index]->setText(QString::number(std::clamp(caption + delta, 1, limit)));
    Variablen::bZeichnungGeaendert = true;
}

bool frmGrafik::CreateBMPfromSysFont(const QString&, int, int)
{
    return false; // the terminal-font previews are built from the glyph files
}

void frmGrafik::CreateTouchbutton()
{
    Drawing& d = m_display->drawing();
    d.beginStep(QStringLiteral("TouchTaste"));
    try {
        d.setSelectionState(SelectionStateCode::Defaults);
        const qint32 fill = d.FillColor(), pen = d.PenColor();
        const double width = d.PenWidth();
        const int style = d.FillStyle();
        d.setFillStyle(FillHatched);
        d.setFillColor(16711680);
        d.setPenWidth(0.1);
        d.setPenColor(16711680);
        d.setSelectionState(SelectionStateCode::None);
        d.AddObject(QStringLiteral("50 50 109 79"), AddKindCode::Rectangle);
        d.setObjTag(TouchKeyTag{.framed = true, .key = QStringLiteral("?")}.text());
        d.setSelectionState(SelectionStateCode::Defaults);
        d.setFillColor(fill);
        d.setPenColor(pen);
        d.setPenWidth(width);
        d.setFillStyle(style);
        d.setSelectionState(SelectionStateCode::None);
    } catch (const VarnuError& e) {
        d.setSelectionState(SelectionStateCode::None);
        qCDebug(lcGraphics) << "touch key" << e.description;
    }
    d.endStep();
}

// --- canvas events ---

void frmGrafik::SetSelectMode()
{
    QAction* select = m_grafikButtons.at(1);
    select->setChecked(true);
    select->setIcon(image(1));
    m_display->setTool(ToolCode::Select);
    m_display->setInteraction(InteractionCode::Normal);
    Drawing& d = m_display->drawing();
    try {
        if (d.hasCurrent() && d.ObjKind() == ObjKindCode::Picture && TerminalTextTag::marks(d.ObjTag())) {
            ShowFontControls(0);
            m_display->setInteraction(InteractionCode::TerminalText);
            if (const std::optional<TerminalTextTag> tag = TerminalTextTag::parse(d.ObjTag())) {
                Variablen::bFontSync = true;
                m_cboTextStyle->setCurrentIndex(tag->font);
                m_lblTextZoom[2]->setText(QString::number(tag->zoomX));
                m_lblTextZoom[3]->setText(QString::number(tag->zoomY));
                m_fontButtons.at(2)->setChecked(tag->bold);
                m_fontButtons.at(5)->setChecked(tag->inverted);
                m_fontButtons.at(4)->setChecked(tag->underlined);
                Variablen::bFontSync = false;
            }
        }
    } catch (const VarnuError&) {
        Variablen::bFontSync = false;
    }
    d.MoveToSelected();
    m_display->viewport()->update();
}

void frmGrafik::OnCanvasPress()
{
    Drawing& d = m_display->drawing();
    d.MoveToSelected();
    m_display->setInteraction(InteractionCode::Normal);
    if (!d.hasCurrent())
        return;
    try {
        const ObjKindCode kind = d.ObjKind();
        if (kind == ObjKindCode::Line || kind == ObjKindCode::Rectangle || kind == ObjKindCode::Ellipse) {
            const bool alternate = d.DrawMode() == DrawModeCode::Alternate;
            m_grafikButtons.at(19)->setChecked(alternate);
            m_grafikButtons.at(19)->setIcon(image(alternate ? 20 : 21));
        } else if (kind == ObjKindCode::Text) {
            ShowFontControls(1);
            Variablen::bFontSync = true;
            m_cboFontName->setCurrentText(d.FontName());
            m_cboFontSize->setCurrentText(QString::number(RoundWhole(d.FontSize() * 10)));
            m_fontButtons.at(2)->setChecked(d.FontBold());
            m_fontButtons.at(3)->setChecked(d.FontItalic());
            m_fontButtons.at(4)->setChecked(d.FontUnderline());
            Variablen::bFontSync = false;
        } else if (kind == ObjKindCode::Picture && TerminalTextTag::marks(d.ObjTag())) {
            m_display->setInteraction(InteractionCode::TerminalText);
        }
    } catch (const VarnuError&) {
        Variablen::bFontSync = false;
    }
}

void frmGrafik::showSelectionLabels(const QRect& box)
{
    m_lblXPos->setText(QString::number(box.left()));
    m_lblYpos->setText(QString::number(m_display->MaxY() - box.bottom()));
    m_lblBreite->setText(QString::number(box.width()));
    m_lblHoehe->setText(QString::number(box.height()));
}

void frmGrafik::OnCanvasMove()
{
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
    Drawing& d = m_display->drawing();
    d.MoveToSelected();
    SetSelectMode();
    Variablen::bZeichnungGeaendert = true;
    if (d.hasCurrent())
        showSelectionLabels(d.current().box());
}

void frmGrafik::OnCanvasDoubleClick()
{
    Drawing& d = m_display->drawing();
    d.MoveToSelected();
    if (!d.hasCurrent())
        return;
    const QString tag = d.ObjTag();
    if (tag.isEmpty())
        return;
    if (TouchKeyTag::marks(tag)) {
        emit touchKeyDoubleClicked(tag);
    } else if (TerminalTextTag::marks(tag)) {
        const std::optional<TerminalTextTag> old = TerminalTextTag::parse(tag);
        const QString answer = Dialogs::InputBox(QStringLiteral("Bitte Text eingeben :"), {}, old ? old->content : QString());
        if (answer.isEmpty())
            return;
        const int x1 = d.X1(), y1 = d.Y1();
        d.beginStep(QStringLiteral("Text ändern"));
        d.DeleteSelected();
        CreateBMPfromSysFont(answer, x1, y1);
        d.endStep();
        Variablen::bZeichnungGeaendert = true;
    }
}

void frmGrafik::OnCanvasKeyDown(int keyCode)
{
    Drawing& d = m_display->drawing();
    if (keyCode == 13) {
        Variablen::bZeichnungGeaendert = true;
    } else if (keyCode == 46 && selectionDeletable(d.SelectionState())) {
        d.DeleteSelected();
        Variablen::bZeichnungGeaendert = true;
    }
}

// --- conversions ---

namespace {
void showAll(const QStringList& messages)
{
    for (const QString& m : messages)
        Dialogs::MsgBox(m);
}
} // namespace

QByteArray frmGrafik::CreatePic()
{
    QStringList messages;
    const QByteArray text = graphics::CreatePic(m_display->drawing(), messages);
    showAll(messages);
    return text;
}

QByteArray frmGrafik::CreateMakrosequenz()
{
    QStringList messages;
    const QByteArray text = graphics::CreateMakrosequenz(m_display->drawing(), messages);
    showAll(messages);
    return text;
}

QByteArray frmGrafik::CreateBitmap(int width, int height, int iCreatemode)
{
    Variablen::bRenderFertig = false;
    const BitmapResult r = graphics::CreateBitmap(m_display->drawing(), width, height, iCreatemode);
    if (!r.failure.isEmpty())
        Dialogs::MsgBox(r.failure);
    return r.text;
}

void frmGrafik::SaveBMPinEEProm()
{
    GraphicsTerminal& terminal = graphicsTerminal();
    if (terminal.Busy())
        return;
    // Stopped for the whole store; started again on every way out if immediate sending is on.
    const bool wasRunning = m_tmrDisplayChange.isActive();
    m_tmrDisplayChange.stop();
    struct Restart {
        QTimer& timer;
        bool on;
        ~Restart()
        {
            if (on)
                timer.start();
        }
    } restart{m_tmrDisplayChange, wasRunning};
    Drawing& d = m_display->drawing();
    try {
        d.MoveToSelected();
        const int w = d.X2() - d.X1() + 1;
        const int h = d.Y2() - d.Y1() + 1;
        const long long s = (long long)w * h / 8;
        if (s > 1023
            && Dialogs::MsgBox(QStringLiteral("Bitmap %1 Zeichen lang, trotzdem übertragen ?").arg(s), Dialogs::Buttons::YesNo)
                   != Dialogs::Answer::Yes)
            return;
        const long long free = terminal.GetEEpromBytes();
        if (s > free - 20) {
            Dialogs::MsgBox(QStringLiteral("nicht genügend Platz im EEprom"));
            return;
        }
        const QString answer = Dialogs::InputBox(QStringLiteral("Nr dieser Bitmap im EEProm :"), {}, QStringLiteral("1"));
        bool isNumber = false;
        const double n = answer.trimmed().toDouble(&isNumber);
        if (!isNumber) {
            Dialogs::MsgBox(QStringLiteral("nur Ziffern erlaubt"));
            return;
        }
        if (n < 0 || n > 255) {
            Dialogs::MsgBox(QStringLiteral("nur Ziffern von 0 bis 255 erlaubt"));
            return;
        }
        const BitmapResult bmp = graphics::CreateBitmap(d, w, h, 2);
        if (!bmp.failure.isEmpty()) {
            Dialogs::MsgBox(bmp.failure);
            return; // without its bitmap the command would store garbage
        }
        QByteArray cmd = Variablen::sESC + "EWB" + QByteArray::number(int(n)) + "," + bmp.text;
        if (terminal.SendCommand(cmd, false, true)) {
            if (cmd == "EE/Flash")
                Dialogs::MsgBox(QStringLiteral("Fehler beim EEPROM"));
            else
                Dialogs::MsgBox(QString::fromLatin1(cmd) + QStringLiteral(" / cmdSaveBMPinEEprom"));
        }
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description + QStringLiteral(" / cmdSaveBMPinEEprom"));
    }
}

void frmGrafik::tmrDisplayChange_Timer()
{
    if (graphicsTerminal().Busy())
        return; // the transport waits: the change goes out at a later tick
    if (Variablen::bZeichnungGeaendert && m_send)
        m_send();
    Variablen::bZeichnungGeaendert = false;
}

} // namespace graphics
