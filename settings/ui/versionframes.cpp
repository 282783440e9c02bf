/*
 * Builds two group boxes and talks to the terminal through Main. A version read stores the
 * firmware number and flash status in Variablen and keeps the raw system information in m_sysInfo,
 * from which a resolution can be adopted. The X and Y text boxes are the working copy of the
 * resolution: loading, typing or adopting fills them, and SetResGrafikcontrol passes them on to
 * the drawing editor and table Default. Commands are meant to go out only while Main::Busy() is
 * false, a check that cmdGetVersion_Click leaves to its callers.
 */
#include "versionframes.h"

#include "settings/resolutiontarget.h"
#include "settings/settingslog.h"
#include "settings/terminalmemory.h"
#include "settings/versioninfo.h"
#include "speicherpage.h"

#include "link/main.h"
#include "link/portcalls.h"
#include "link/replytimeout.h"
#include "link/variablen.h"
#include "platform/ansi.h"
#include "platform/numeric.h"
#include "platform/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Variablen::sESC;

namespace {
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
} // namespace

VersionFrames::VersionFrames(QWidget* parent) : QWidget(parent)
{
    setObjectName("VersionFrames");

    auto* frVersion = new QGroupBox(QStringLiteral("Versionsinformation"), this);
    frVersion->setObjectName("frVersion");
    cmdGetVersion = new QPushButton(QStringLiteral("einlesen"), frVersion);
    cmdGetVersion->setObjectName("cmdGetVersion");
    cmdAufloesungermitteln = new QPushButton(QStringLiteral("Auflösung übernehmen"), frVersion);
    cmdAufloesungermitteln->setObjectName("cmdAufloesungermitteln");
    lblVersion = namedLabel("lblVersion", QStringLiteral("(Version)"), frVersion);
    lblSysInfo = namedLabel("lblSysInfo", QStringLiteral("(SysInfo)"), frVersion);
    // Replies from the terminal go into these labels. With Qt's automatic format detection, a
    // reply that looks like markup would be rendered as rich text instead of shown as received.
    lblVersion->setTextFormat(Qt::PlainText);
    lblSysInfo->setTextFormat(Qt::PlainText);
    lblSysInfo->setWordWrap(true);
    lblSysInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* gv = new QGridLayout(frVersion);
    gv->addWidget(new QLabel(QStringLiteral("Firmware"), frVersion), 0, 0);
    gv->addWidget(lblVersion, 0, 1);
    gv->addWidget(new QLabel(QStringLiteral("SysInfo"), frVersion), 1, 0, Qt::AlignTop);
    gv->addWidget(lblSysInfo, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdGetVersion);
    buttons->addWidget(cmdAufloesungermitteln);
    buttons->addStretch();
    gv->addLayout(buttons, 2, 0, 1, 2);
    gv->setColumnStretch(1, 1);

    auto* frRes = new QGroupBox(QStringLiteral("Display-Auflösung"), this);
    frRes->setObjectName("frDisplayAufloesung");
    txtDisplayX = new QLineEdit(QStringLiteral("240"), frRes);
    txtDisplayX->setObjectName("txtDisplayX");
    txtDisplayY = new QLineEdit(QStringLiteral("64"), frRes);
    txtDisplayY->setObjectName("txtDisplayY");
    txtDisplayOption = new QLineEdit(QStringLiteral("0"), frRes);
    txtDisplayOption->setObjectName("txtDisplayOption");
    for (QLineEdit* e : {txtDisplayX, txtDisplayY, txtDisplayOption})
        e->setMaximumWidth(60);
    cmdSetRes = new QPushButton(QStringLiteral("einstellen"), frRes);
    cmdSetRes->setObjectName("cmdSetRes");
    auto* gr = new QHBoxLayout(frRes);
    gr->addWidget(new QLabel(QStringLiteral("in Pixel :      X"), frRes));
    gr->addWidget(txtDisplayX);
    gr->addWidget(new QLabel(QStringLiteral("Y"), frRes));
    gr->addWidget(txtDisplayY);
    gr->addWidget(new QLabel(QStringLiteral("Option"), frRes));
    gr->addWidget(txtDisplayOption);
    gr->addWidget(cmdSetRes);
    gr->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frVersion);
    layout->addWidget(frRes);

    // X and Y are range-corrected when the focus leaves them; the option is sent as typed.
    txtDisplayX->installEventFilter(this);
    txtDisplayY->installEventFilter(this);
    // The check sits here because cmdGetVersion_Click has none of its own; the two slots connected
    // below test Busy() themselves.
    connect(cmdGetVersion, &QPushButton::clicked, this, [this] {
        if (!Main::Busy())
            cmdGetVersion_Click();
    });
    connect(cmdAufloesungermitteln, &QPushButton::clicked, this, &VersionFrames::cmdAufloesungermitteln_Click);
    connect(cmdSetRes, &QPushButton::clicked, this, &VersionFrames::cmdSetRes_Click);
}

void VersionFrames::setSpeicherPage(SpeicherPage* page) { m_speicher = page; }

bool VersionFrames::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtDisplayX)
            txtDisplayX_LostFocus();
        else if (watched == txtDisplayY)
            txtDisplayY_LostFocus();
    }
    // The filter only observes: passing the event on lets the line edit still do its own focus
    // handling.
    return QWidget::eventFilter(watched, event);
}

// Unlike SetResGrafikcontrol, this lets the VarnuError out, so the caller has to handle it.
void VersionFrames::loadResolutionFromDefault()
{
    Recordset def(QStringLiteral("Default"));
    if (!def.hasCurrent())
        throw VarnuError(ErrNo::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    txtDisplayX->setText(def.Field(QStringLiteral("displayx")).toString());
    txtDisplayY->setText(def.Field(QStringLiteral("displayy")).toString());
}

void VersionFrames::pageShown()
{
    if (!Main::Busy())
        cmdGetVersion_Click();
}

void VersionFrames::cmdGetVersion_Click()
{
    QByteArray befehl; // command out; reply or error text back
    Main::DiscardInput();
    lblVersion->clear();
    befehl = "?V";
    befehl = Main::Getpara(befehl);
    Variablen::dFirmwareVersion = VersionNumber(befehl);
    lblVersion->setText(fromAnsi(befehl));

    // Must be evaluated before befehl is reused for the next command; here it still holds the
    // version reply.
    const bool flash = VersionHasFlash(befehl);
    // Flash present is stored as -1, not 1, so test for nonzero rather than compare with 1.
    Variablen::iFlashStatus = flash ? -1 : 0;
    if (m_speicher)
        m_speicher->showFlashFrame(flash);

    lblSysInfo->clear();
    befehl = sESC + "??";
    (void)Main::SendCommand(befehl, false, false);
    // Emptied first so that text of an earlier read cannot be adopted: if nothing arrives,
    // ResolutionFromSysInfo finds no width and cmdAufloesungermitteln_Click stops.
    m_sysInfo.clear();
    (void)Main::ReadResponse(m_sysInfo, {});
    lblSysInfo->setText(fromAnsi(m_sysInfo));
}

void VersionFrames::cmdAufloesungermitteln_Click()
{
    if (Main::Busy())
        return;
    cmdGetVersion_Click();
    const SysInfoResolution r = ResolutionFromSysInfo(m_sysInfo);
    if (!r.widthValid())
        return;
    txtDisplayX->setText(QString::number(r.width));
    // A width alone is shown in its box, but the editor and the table are updated only when both
    // values are usable.
    if (r.height == 0)
        return;
    txtDisplayY->setText(QString::number(r.height));
    SetResGrafikcontrol();
}

void VersionFrames::cmdSetRes_Click()
{
    QByteArray befehl; // command out; reply or error text back
    if (Main::Busy())
        return;
    // With 240, 64 and 0 this sends sESC followed by "!R240,64,0;", where the semicolon ends the
    // parameter list. EWC and R take no parameters and go without one.
    befehl = sESC + "!R" + toAnsi(txtDisplayX->text()) + "," + toAnsi(txtDisplayY->text()) + ","
        + toAnsi(txtDisplayOption->text()) + ";";
    (void)Main::SendCommand(befehl, false, false);

    befehl = sESC + "EWC";
    // A true result means failure. It is reported, and the sequence then continues with R.
    if (Main::SendCommand(befehl, false, true))
        Dialogs::MsgBox(AckFailureMessage(befehl, QStringLiteral(" / cmdSetRes")));

    befehl = sESC + "R";
    (void)Main::SendCommand(befehl, false, false);
    SetResGrafikcontrol();
}

void VersionFrames::SetResGrafikcontrol()
{
    // Without a target only the table is updated. The target gets rounded whole numbers, while the
    // table takes the text of the boxes.
    if (ResolutionTarget* target = resolutionTarget())
        target->ApplyResolution(int(RoundWhole(Val(txtDisplayX->text()))), int(RoundWhole(Val(txtDisplayY->text()))));
    // This runs from button slots, and Qt does not support exceptions leaving a slot, so a
    // VarnuError, including the one thrown here, ends in a message box.
    try {
        Recordset def(QStringLiteral("Default"));
        if (!def.hasCurrent())
            throw VarnuError(ErrNo::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
        def.Edit();
        def.setField(QStringLiteral("displayx"), txtDisplayX->text());
        def.setField(QStringLiteral("displayy"), txtDisplayY->text());
        def.Update();
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description + QStringLiteral(" / SetResGrafikcontrol"));
    }
}

void VersionFrames::txtDisplayX_LostFocus()
{
    // An empty result means the value is in range and the text stays. 1000 becomes 640, and 5
    // becomes 20.
    const QString corrected = CorrectTypedResolution(txtDisplayX->text(), 640);
    if (!corrected.isEmpty())
        txtDisplayX->setText(corrected);
}

void VersionFrames::txtDisplayY_LostFocus()
{
    // Same rule with the height limit: 500 becomes 480.
    const QString corrected = CorrectTypedResolution(txtDisplayY->text(), 480);
    if (!corrected.isEmpty())
        txtDisplayY->setText(corrected);
}
