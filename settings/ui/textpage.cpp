/*
 * Reads the terminal's cursor and font settings into the controls and sends them back as commands.
 * Reading goes through Query and the FromReply parsers; setting goes through CreateCursor and
 * CreateTextMode, which take their values straight from the controls, so the controls are the only
 * store of the page's state. List positions double as protocol values in both directions. The list
 * handlers send nothing: they only show, hide or relabel controls to suit the selection, and the
 * read methods call them directly while the lists' signals are blocked.
 */
#include "textpage.h"

#include "link/main.h"
#include "link/variablen.h"
#include "settings/cursorcommand.h"
#include "settings/numbertext.h"
#include "settings/textexchange.h"
#include "settings/textmode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace TextSettings;

namespace {
using SettingsText::Query;
using SettingsText::Send;

// Number-only box: every change replaces the text by the decimal text of its value.
void keepNumber(QLineEdit* box)
{
    const QString number = SettingsText::NumberOnly(box->text());
    // setText fires textChanged and so enters this function again. The comparison ends that
    // recursion once the text equals its own normalised form.
    if (number != box->text())
        box->setText(number);
}

// Hands back the same pointer with its concrete type, so a widget can be created, named and stored
// in one expression.
template <typename T> T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}
} // namespace

TextPage::TextPage(QWidget* parent) : QWidget(parent)
{
    auto* cursorFrame = new QGroupBox(QStringLiteral("Cursor"), this);
    auto* textFrame = new QGroupBox(QStringLiteral("Schrift"), this);
    buildCursorFrame(cursorFrame);
    buildTextFrame(textFrame);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cursorFrame, 3);
    layout->addWidget(textFrame, 2);
}

void TextPage::buildCursorFrame(QWidget* frame)
{
    cboCursor = named(new QComboBox(frame), "cboCursor");
    // The order of the entries is the cursor mode: the index is what CreateCursor passes on and
    // what a reply selects. Entry 0 is "aus". Reordering or inserting entries would change the
    // commands.
    cboCursor->addItems({"aus", "blinkend an Text-Cursor-Position", "stehend an Text-Cursor-Position",
                         "blinkendes Fadenkreuz an Grafik-Position", "stehendes Fadenkreuz an Grafik-Position",
                         "blinkender Textcursor an Grafik-Position", "stehender Textcursor an Grafik-Position"});
    // Filling an empty combo box selects entry 0, so the selection is cleared to show that nothing
    // has been read yet. The handlers treat a negative index as no choice.
    cboCursor->setCurrentIndex(-1);
    // Both buttons share one parent, which makes them exclude each other. Only the state of the
    // first is passed to CreateCursor.
    chkCursor[0] = named(new QRadioButton(QStringLiteral("Unterstrich"), frame), "chkCursor(0)");
    chkCursor[1] = named(new QRadioButton(QStringLiteral("Block"), frame), "chkCursor(1)");
    lblCursorSize = named(new QLabel(QStringLiteral("Größe"), frame), "lblCursorSize");
    txtCursorSize = named(new QLineEdit(frame), "txtCursorSize");
    lblCursorX = named(new QLabel(QStringLiteral("Spalte"), frame), "lblCursorX");
    lblCursorY = named(new QLabel(QStringLiteral("Zeile"), frame), "lblCursorY");
    txtCursorX = named(new QLineEdit(frame), "txtCursorX");
    txtCursorY = named(new QLineEdit(frame), "txtCursorY");
    cmdGetCursor = named(new QPushButton(QStringLiteral("Einstellung lesen"), frame), "cmdGetCursor");
    cmdSetCursor = named(new QPushButton(QStringLiteral("Einstellung setzen"), frame), "cmdSetCursor");
    cmdSetCursorHome = named(new QPushButton(QStringLiteral("Cursor Home"), frame), "cmdSetCursorHome");

    auto* grid = new QGridLayout(frame);
    grid->addWidget(cboCursor, 0, 0, 1, 4);
    grid->addWidget(chkCursor[0], 1, 0);
    grid->addWidget(chkCursor[1], 1, 1);
    grid->addWidget(lblCursorSize, 1, 2);
    grid->addWidget(txtCursorSize, 1, 3);
    grid->addWidget(lblCursorX, 2, 0);
    grid->addWidget(txtCursorX, 2, 1);
    grid->addWidget(lblCursorY, 2, 2);
    grid->addWidget(txtCursorY, 2, 3);
    grid->addWidget(cmdGetCursor, 3, 0, 1, 2);
    grid->addWidget(cmdSetCursor, 3, 2, 1, 2);
    grid->addWidget(cmdSetCursorHome, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);

    // Connected last, so filling the list above cannot call a handler while the page is still
    // being built.
    connect(cboCursor, &QComboBox::currentIndexChanged, this, [this] { cboCursor_Click(); });
    connect(txtCursorSize, &QLineEdit::textChanged, this, [this] { txtCursorSize_Change(); });
    connect(txtCursorX, &QLineEdit::textChanged, this, [this] { txtCursorX_Change(); });
    connect(txtCursorY, &QLineEdit::textChanged, this, [this] { txtCursorY_Change(); });
    connect(cmdGetCursor, &QPushButton::clicked, this, [this] { cmdGetCursor_Click(); });
    connect(cmdSetCursor, &QPushButton::clicked, this, [this] { cmdSetCursor_Click(); });
    connect(cmdSetCursorHome, &QPushButton::clicked, this, [this] { cmdSetCursorHome_Click(); });
}

void TextPage::buildTextFrame(QWidget* frame)
{
    // Positions are the values exchanged with the terminal. In the second list they add up from 1
    // for underlined, 2 for bold and 4 for inverse: entry 5 is underlined plus inverse, entry 7 is
    // all three.
    const QStringList items[3] = {{"8 x 8", "8 x 10", "8 x 14", "8 x 16", "4 x 6 Mini Zahlen", "8 x 8 fett",
                                   "8 x 10 fett", "8 x 14 fett", "8 x 16 fett", "16 x 32 Maxi Zahlen"},
                                  {"Normal", "Unterstrichen", "Fett", "Fett+Unterstrichen", "Invers",
                                   "Unterstr.+Invers", "Fett+Invers", "Fett+Untersr.+Invers"},
                                  {"Ersetzen", "Invertieren", "Löschen", "Setzen"}};
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Schriftart"), frame), 0, 0);
    for (int i = 0; i < 3; ++i) {
        cboTextStyle[i] = named(new QComboBox(frame), QStringLiteral("cboTextStyle(%1)").arg(i));
        cboTextStyle[i]->addItems(items[i]);
        cboTextStyle[i]->setCurrentIndex(-1);
        grid->addWidget(cboTextStyle[i], i, 1, 1, 3);
        // Connected after the selection is cleared, because the handler uses the arrow widgets,
        // which do not exist until the next loop. i is captured by value, so each list reports its
        // own number.
        connect(cboTextStyle[i], &QComboBox::currentIndexChanged, this, [this, i] { cboTextStyle_Click(i); });
    }
    const char* zoomCaptions[2] = {"Zoom X", "Zoom Y"};
    for (int i = 0; i < 2; ++i) {
        lblTextZoom[i] = named(new QLabel(QStringLiteral("-"), frame), QStringLiteral("lblTextZoom(%1)").arg(i));
        // A container around the two arrows lets cboTextStyle_Click hide or show them with a
        // single call.
        ctlUpDown[i] = named(new QWidget(frame), QStringLiteral("ctlUpDown(%1)").arg(i));
        auto* up = named(new QToolButton(ctlUpDown[i]), "up");
        auto* down = named(new QToolButton(ctlUpDown[i]), "down");
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        auto* arrows = new QVBoxLayout(ctlUpDown[i]);
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        arrows->addWidget(up);
        arrows->addWidget(down);
        grid->addWidget(new QLabel(QString::fromLatin1(zoomCaptions[i]), frame), 3 + i, 0);
        grid->addWidget(lblTextZoom[i], 3 + i, 1);
        grid->addWidget(ctlUpDown[i], 3 + i, 2);
        connect(up, &QToolButton::clicked, this, [this, i] { ctlUpDown_UpClick(i); });
        connect(down, &QToolButton::clicked, this, [this, i] { ctlUpDown_DownClick(i); });
    }
    cmdGetText = named(new QPushButton(QStringLiteral("Einstellung lesen"), frame), "cmdGetText");
    cmdSetText = named(new QPushButton(QStringLiteral("Einstellung setzen"), frame), "cmdSetText");
    grid->addWidget(cmdGetText, 5, 0, 1, 2);
    grid->addWidget(cmdSetText, 5, 2, 1, 2);
    grid->setRowStretch(6, 1);
    connect(cmdGetText, &QPushButton::clicked, this, [this] { cmdGetText_Click(); });
    connect(cmdSetText, &QPushButton::clicked, this, [this] { cmdSetText_Click(); });
}

// Each read checks Busy and ends on its own, so an unreadable cursor reply does not keep the text
// settings from being read.
void TextPage::pageShown()
{
    cmdGetCursor_Click();
    cmdGetText_Click();
}

// The namespace must be spelled out: inside the class the plain name would find this method, not
// the function that builds the command. The values are passed by position, so their order matters.
QByteArray TextPage::CreateCursor() const
{
    return TextSettings::CreateCursor({cboCursor->currentIndex(), chkCursor[0]->isChecked(), txtCursorSize->text(),
                                       txtCursorX->text(), txtCursorY->text()});
}

QByteArray TextPage::CreateTextMode() const
{
    return TextSettings::CreateTextMode({cboTextStyle[0]->currentIndex(), cboTextStyle[1]->currentIndex(),
                                         cboTextStyle[2]->currentIndex(), lblTextZoom[0]->text(),
                                         lblTextZoom[1]->text()});
}

void TextPage::setPositionLabels(bool textPosition)
{
    lblCursorX->setText(textPosition ? QStringLiteral("Spalte") : QStringLiteral("X-Pos"));
    lblCursorY->setText(textPosition ? QStringLiteral("Zeile") : QStringLiteral("Y-Pos"));
}

// Reads mode, shape with size, and position, in that order, because the mode decides how the shape
// reply is understood and which position is asked for.
void TextPage::cmdGetCursor_Click()
{
    if (Main::Busy())
        return;
    // Every step that cannot read its reply ends the read; what was filled in stays.
    const std::optional<int> mode = CursorModeFromReply(Query("?C"));
    if (!mode)
        return;
    {
        // Without the blocker a changed index would run the handler through the signal, and an
        // unchanged one would not run it at all. Blocking and then calling it runs it exactly once
        // either way.
        const QSignalBlocker block(cboCursor);
        cboCursor->setCurrentIndex(*mode);
    }
    cboCursor_Click();

    const QByteArray shapeReply = Query("?c");
    const std::optional<int> shape = CursorShapeFromReply(*mode, shapeReply);
    if (!shape)
        return;
    // A negative shape is a readable reply without a shape to select, so the buttons stay as they
    // are and the read goes on. An empty result has already ended it.
    if (*shape >= 0)
        chkCursor[*shape]->setChecked(true);
    // The size comes from the same reply as the shape. Setting the text fires textChanged, so
    // values from the terminal pass through keepNumber too.
    txtCursorSize->setText(CursorSizeFromReply(shapeReply));

    const bool textPosition = UsesTextPosition(*mode);
    setPositionLabels(textPosition);
    const std::optional<CursorPosition> pos = CursorPositionFromReply(Query(textPosition ? "T?P" : "G?P"));
    if (!pos)
        return;
    txtCursorX->setText(pos->x);
    txtCursorY->setText(pos->y);
    cboCursor_Click();
}

void TextPage::cmdSetCursor_Click()
{
    if (Main::Busy())
        return;
    Send(CreateCursor());
}

// Does nothing when no mode is selected (-1) or the cursor is off (0), as neither says which of
// the two home commands applies.
void TextPage::cmdSetCursorHome_Click()
{
    if (Main::Busy())
        return;
    const int mode = cboCursor->currentIndex();
    if (mode <= 0)
        return;
    const bool textPosition = UsesTextPosition(mode);
    Send(Variablen::sESC + (textPosition ? "TH" : "GH"));
    // Text positions start at 1 and graphic positions at 0. The boxes are filled with the known
    // home position instead of asking the terminal.
    const QString home = textPosition ? QStringLiteral("1") : QStringLiteral("0");
    txtCursorX->setText(home);
    txtCursorY->setText(home);
}

void TextPage::cboCursor_Click()
{
    const int mode = cboCursor->currentIndex();
    if (mode < 0)
        return;
    // With the cursor off there is no position type to name, so the labels keep their last
    // wording.
    if (mode != 0)
        setPositionLabels(UsesTextPosition(mode));
    for (QRadioButton* b : chkCursor)
        b->setVisible(UsesShape(mode));
    lblCursorSize->setVisible(UsesSize(mode));
    txtCursorSize->setVisible(UsesSize(mode));
}

void TextPage::txtCursorSize_Change() { keepNumber(txtCursorSize); }
void TextPage::txtCursorX_Change() { keepNumber(txtCursorX); }
void TextPage::txtCursorY_Change() { keepNumber(txtCursorY); }

// The three queries, the counts and the lists belong together by index. The first unreadable reply
// ends the read and leaves the remaining lists and the zoom as they were.
void TextPage::cmdGetText_Click()
{
    if (Main::Busy())
        return;
    const char* queries[3] = {"T?F", "T?A", "T?M"};
    const int counts[3] = {FontCount, AttributeCount, DrawModeCount};
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> index = ListIndexFromReply(Query(queries[i]), counts[i]);
        if (!index)
            return;
        {
            const QSignalBlocker block(cboTextStyle[i]);
            cboTextStyle[i]->setCurrentIndex(*index);
        }
        // For the font list this may set both zoom labels to 1; for the other two it returns at
        // once.
        cboTextStyle_Click(i);
    }
    // Read last, so the terminal's own values replace whatever the font handler wrote. One reply
    // carries both factors, picked out with 1 for X and 3 for Y.
    const QByteArray zoom = Query("T?Z");
    lblTextZoom[0]->setText(ZoomFromReply(zoom, 1));
    lblTextZoom[1]->setText(ZoomFromReply(zoom, 3));
}

void TextPage::cmdSetText_Click()
{
    if (Main::Busy())
        return;
    Send(CreateTextMode());
}

// Only a selected font affects other controls, so the attribute and draw mode lists leave here.
void TextPage::cboTextStyle_Click(int Index)
{
    if (Index != 0 || cboTextStyle[0]->currentIndex() < 0)
        return;
    const bool fixed = FontHasFixedZoom(cboTextStyle[0]->currentIndex());
    if (fixed) {
        // CreateTextMode takes the zoom from these labels, so they must say 1 before the arrows
        // disappear. Choosing a scalable font later brings the arrows back, with the zoom still at
        // 1.
        lblTextZoom[0]->setText(QStringLiteral("1"));
        lblTextZoom[1]->setText(QStringLiteral("1"));
    }
    for (QWidget* spin : ctlUpDown)
        spin->setVisible(!fixed);
}

// Index 0 is the X zoom and 1 the Y zoom. The label text is the current value, and nothing is sent
// until the settings are set.
void TextPage::ctlUpDown_DownClick(int Index)
{
    lblTextZoom[Index]->setText(ZoomDown(lblTextZoom[Index]->text()));
    lblTextZoom[Index]->repaint();
}

void TextPage::ctlUpDown_UpClick(int Index)
{
    // X and Y have separate upper limits, so the index chooses the limit as well as the label.
    lblTextZoom[Index]->setText(ZoomUp(lblTextZoom[Index]->text(), Index == 0 ? ZoomXLimit : ZoomYLimit));
    lblTextZoom[Index]->repaint();
}
