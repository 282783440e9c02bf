/*
 * Shows the terminal's EEPROM and flash sizes and sends the commands that clear them or save and
 * delete the configuration. Showing the page refreshes the EEPROM numbers first and then, if the
 * terminal has flash, the flash numbers; the buttons run the same handlers singly. Each handler
 * that talks to the terminal gives up at once while Main::Busy() reports a running exchange.
 * Commands travel in a byte array that comes back holding the reply or error text, so it is filled
 * anew before each command. The flash state in Variablen::iFlashStatus and the progress window
 * frmInfo are shared with other code.
 */
#include "speicherpage.h"

#include "settings/featurethreshold.h"
#include "settings/terminalmemory.h"
#include "settings/versioninfo.h"
#include "transmitfile.h"

#include "link/main.h"
#include "link/portcalls.h"
#include "link/replytimeout.h"
#include "link/variablen.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frminfo.h"
#include "platform/varnuerror.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using Variablen::sESC;

namespace {
QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The text "(Bytes)" is a placeholder until the first reading replaces it. Plain text format keeps
// Qt from interpreting later contents as rich text.
QLabel* bytesLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("(Bytes)"), parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

const QString kSicher = QStringLiteral("Sind Sie sicher ?");
} // namespace

// Builds both frames, then connects the buttons. Every widget has a parent, so Qt deletes them
// with the page and the member pointers own nothing.
SpeicherPage::SpeicherPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("SpeicherPage");

    auto* frEEprom = new QGroupBox(QStringLiteral("EEprom"), this);
    frEEprom->setObjectName("frEEprom");
    cmdSetConfig = button("cmdSetConfig", QStringLiteral("Konfiguration speichern"), frEEprom);
    cmdClearConfig = button("cmdClearConfig", QStringLiteral("Konfiguration löschen"), frEEprom);
    cmdClearEEprom = button("cmdClearEEprom", QStringLiteral("löschen"), frEEprom);
    cmdGetEEFreeBytes = button("cmdGetEEFreeBytes", QStringLiteral("freier Speicher"), frEEprom);
    lblEEFreeBytes = bytesLabel("lblEEFreeBytes", frEEprom);
    lblEEGesamtSpeicher = bytesLabel("lblEEGesamtSpeicher", frEEprom);
    auto* ge = new QGridLayout(frEEprom);
    ge->addWidget(cmdSetConfig, 0, 0);
    ge->addWidget(cmdClearConfig, 1, 0);
    ge->addWidget(cmdClearEEprom, 2, 0);
    ge->addWidget(cmdGetEEFreeBytes, 0, 1);
    ge->addWidget(lblEEFreeBytes, 0, 2);
    ge->addWidget(new QLabel(QStringLiteral("Gesamtspeicher"), frEEprom), 1, 1);
    ge->addWidget(lblEEGesamtSpeicher, 1, 2);
    ge->setColumnStretch(2, 1);

    ctlFlashFrame = new QGroupBox(QStringLiteral("Flash"), this);
    ctlFlashFrame->setObjectName("ctlFlashFrame");
    cmdFlashUpdate = button("cmdFlashUpdate", QStringLiteral("Programm-Update"), ctlFlashFrame);
    cmdGetFlashInfo = button("cmdGetFlashInfo", QStringLiteral("Info"), ctlFlashFrame);
    ctlFlash512 = new QGroupBox(QStringLiteral("Flash 512"), ctlFlashFrame);
    ctlFlash512->setObjectName("ctlFlash512");
    cmdGetFlashFreeBytes = button("cmdGetFlashFreeBytes", QStringLiteral("freier Speicher"), ctlFlash512);
    cmdClearFlash = button("cmdClearFlash", QStringLiteral("löschen"), ctlFlash512);
    lblFlashFreeBytes = bytesLabel("lblFlashFreeBytes", ctlFlash512);
    lblFlashGesamtspeicher = bytesLabel("lblFlashGesamtspeicher", ctlFlash512);
    auto* g512 = new QGridLayout(ctlFlash512);
    g512->addWidget(cmdGetFlashFreeBytes, 0, 0);
    g512->addWidget(lblFlashFreeBytes, 0, 1);
    g512->addWidget(cmdClearFlash, 1, 0);
    g512->addWidget(new QLabel(QStringLiteral("Gesamtspeicher"), ctlFlash512), 2, 0);
    g512->addWidget(lblFlashGesamtspeicher, 2, 1);
    g512->setColumnStretch(1, 1);
    auto* gf = new QVBoxLayout(ctlFlashFrame);
    auto* fb = new QHBoxLayout;
    fb->addWidget(cmdFlashUpdate);
    fb->addWidget(cmdGetFlashInfo);
    fb->addStretch();
    gf->addLayout(fb);
    gf->addWidget(ctlFlash512);
    // Shown once the terminal is known to have flash memory.
    ctlFlashFrame->setVisible(false);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frEEprom, 1, Qt::AlignTop);
    layout->addWidget(ctlFlashFrame, 1, Qt::AlignTop);

    // The handlers take no arguments, so Qt drops the checked flag that clicked carries.
    const auto wire = [this](QPushButton* b, void (SpeicherPage::*handler)()) {
        connect(b, &QPushButton::clicked, this, handler);
    };
    wire(cmdSetConfig, &SpeicherPage::cmdSetConfig_Click);
    wire(cmdClearConfig, &SpeicherPage::cmdClearConfig_Click);
    wire(cmdClearEEprom, &SpeicherPage::cmdClearEEprom_Click);
    wire(cmdGetEEFreeBytes, &SpeicherPage::cmdGetEEFreeBytes_Click);
    wire(cmdFlashUpdate, &SpeicherPage::cmdFlashUpdate_Click);
    wire(cmdGetFlashInfo, &SpeicherPage::cmdGetFlashInfo_Click);
    wire(cmdGetFlashFreeBytes, &SpeicherPage::cmdGetFlashFreeBytes_Click);
    wire(cmdClearFlash, &SpeicherPage::cmdClearFlash_Click);
}

void SpeicherPage::showFlashFrame(bool present) { ctlFlashFrame->setVisible(present); }

// Needs no check after the first handler call, because each handler tests Busy again for itself.
void SpeicherPage::pageShown()
{
    QByteArray befehl; // command out; reply or error text back
    if (Main::Busy())
        return;
    cmdGetEEFreeBytes_Click();
    // Status 2 means that flash has not been looked for yet. The version reply settles it: with
    // the flash marker the status becomes -1 and the frame appears, without it 0 and the frame
    // stays hidden. Later visits then skip this query.
    if (Variablen::iFlashStatus == 2) {
        befehl = "?V";
        befehl = Main::Getpara(befehl);
        const bool flash = VersionHasFlashMarker(befehl);
        Variablen::iFlashStatus = flash ? -1 : 0;
        showFlashFrame(flash);
    }
    // Tests for nonzero, so the -1 stored just above already leads to the flash readings on the
    // same visit.
    if (Variablen::iFlashStatus != 0)
        cmdGetFlashInfo_Click();
}

void SpeicherPage::cmdGetEEFreeBytes_Click()
{
    if (Main::Busy())
        return;
    lblEEFreeBytes->setText(QString::number(GetEEpromBytes()));
    lblEEGesamtSpeicher->setText(QString::number(GetMaxEESpeicher()));
}

void SpeicherPage::cmdGetFlashFreeBytes_Click()
{
    if (Main::Busy())
        return;
    lblFlashFreeBytes->setText(DecimalText(GetFlashfreeBytes()));
}

// The total is a constant and needs no query. The version is asked for on every call and decides
// whether clearing and the free-byte reading are offered; without the Flash 512 marker both
// buttons are disabled and the label says so.
void SpeicherPage::cmdGetFlashInfo_Click()
{
    QByteArray befehl; // command out; reply or error text back
    if (Main::Busy())
        return;
    lblFlashGesamtspeicher->setText(QString::number(kFlashGesamtspeicher));
    // A local copy: this check must not change dFirmwareVersion.
    QByteArray query = "?V";
    befehl = Main::Getpara(query);
    const bool flash512 = VersionHasFlash512(befehl);
    cmdClearFlash->setEnabled(flash512);
    cmdGetFlashFreeBytes->setEnabled(flash512);
    if (flash512)
        cmdGetFlashFreeBytes_Click();
    else
        lblFlashFreeBytes->setText(QStringLiteral("nicht verfügbar"));
}

// Asks for confirmation, picks the clear command by firmware version, then offers to save the
// current configuration again. A failure in any step ends the whole sequence with a message.
void SpeicherPage::cmdClearEEprom_Click()
{
    QByteArray befehl; // command out; reply or error text back
    if (Main::Busy())
        return;
    if (Dialogs::MsgBox(kSicher, Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation) != Dialogs::Answer::Yes)
        return;

    // The version is read afresh because it chooses between two clear commands that answer in
    // different ways.
    befehl = "?V";
    befehl = Main::Getpara(befehl);
    Variablen::dFirmwareVersion = VersionNumber(befehl);
    frmInfo& info = frmInfo::instance();
    info.setCaption(QStringLiteral("EEprom löschen"));
    info.setInfo(QStringLiteral("Moment bitte ..."));

    bool newer = true;
    // NewerVariant can throw VarnuError. Leaving here happens before any clear command is sent, so
    // the EEPROM is still untouched.
    try {
        newer = NewerVariant(FeatureThreshold::EEPromelegantloeschen, Variablen::dFirmwareVersion);
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description + QStringLiteral(" / cmdClearEEprom"));
        return;
    }

    // Older firmware gets "EE" and answers once, at the end. Newer firmware gets "Ee" and reports
    // its progress line by line.
    if (!newer) {
        bool failed = false;
        {
            // The clear command needs its own reply timeout. The enclosing block ends the timeout
            // object's life before the configuration is saved further down.
            const Main::ReplyTimeout timeout(EEpromClearTimeoutMs);
            info.showProgress();
            befehl = sESC + "EE";
            failed = Main::SendCommand(befehl, false, true);
        }
        info.hideProgress();
        if (failed) {
            Dialogs::MsgBox(AckFailureMessage(befehl, QStringLiteral(" / cmdClearEEprom")));
            return;
        }
    } else {
        info.showProgress();
        befehl = sESC + "Ee";
        // The last argument is false here, unlike for "EE": the count lines arrive before the ACK,
        // and clearWithProgress reads both.
        if (Main::SendCommand(befehl, false, false)) {
            info.hideProgress();
            Dialogs::MsgBox(QStringLiteral("Senden fehlgeschlagen / cmdClearEEprom"));
            return;
        }
        clearWithProgress();
    }

    if (Dialogs::MsgBox(QStringLiteral("aktuelle Konfiguration gleich speichern ?"), Dialogs::Buttons::YesNo,
                        Dialogs::Icon::Question)
        == Dialogs::Answer::Yes) {
        info.setCaption(QStringLiteral("Konfiguration speichern"));
        befehl = sESC + "EWC";
        if (Main::SendCommand(befehl, false, true)) {
            Dialogs::MsgBox(AckFailureMessage(befehl, QStringLiteral(" / cmdClearEEprom")));
            return;
        }
    }
    // Read after the optional save, so the number includes the space the saved configuration
    // takes.
    lblEEFreeBytes->setText(QString::number(GetEEpromBytes()));
    lblEEFreeBytes->repaint();
}

// The terminal reports the total count, then the count still to do, line by line, down to 0,
// then ACK. A missing line reads as "TimeOut" (value 0) and ends the loop.
void SpeicherPage::clearWithProgress()
{
    // Expects the "Ee" command to be sent already and the progress window to be open; closes the
    // window itself.
    frmInfo& info = frmInfo::instance();
    QByteArray line;
    (void)Main::ReadResponse(line, "\r");
    // The first line sets the scale of the bar. If it is missing, total is 0, the loop is skipped
    // and only the ACK check remains.
    const long long total = Count16FromReply(line);
    info.setRange(0, int(total));
    info.setValue(0);
    info.ctlFortschritt->setVisible(true);
    for (long long last = total; last != 0;) {
        (void)Main::ReadResponse(line, "\r");
        last = Count16FromReply(line);
        // The terminal counts down while the bar counts up: with a total of 100, a line saying 60
        // puts the bar at 40, and 0 puts it at 100.
        info.setValue(int(total - last));
    }
    QByteArray rest;
    (void)Main::ReadResponse(rest, {});
    // A missing line also ends the loop with 0 and fills the bar, so only the ACK tells a finished
    // clear from a broken-off one.
    if (!rest.contains('\x06'))
        Dialogs::MsgBox(QStringLiteral("kein ACK nach löschen / cmdClearEEprom"));
    info.ctlFortschritt->setVisible(false);
    info.hideProgress();
    // The window is shared, so the bar is made visible again for its next user, after the window
    // itself is hidden.
    info.ctlFortschritt->setVisible(true);
}

void SpeicherPage::cmdSetConfig_Click()
{
    QByteArray befehl; // command out; reply or error text back
    if (Main::Busy())
        return;
    frmInfo& info = frmInfo::instance();
    info.setCaption(QStringLiteral("Konfiguration speichern"));
    info.setInfo(QStringLiteral("Moment bitte ..."));
    info.showProgress();
    befehl = sESC + "EWC";
    const bool failed = Main::SendCommand(befehl, false, true);
    // The window closes before any error message opens. befehl now holds the text that the message
    // is built from.
    info.hideProgress();
    if (failed)
        Dialogs::MsgBox(AckFailureMessage(befehl, QStringLiteral(" /  cmdSetConfig")));
}

void SpeicherPage::cmdClearConfig_Click()
{
    QByteArray befehl; // command out; reply or error text back
    if (Main::Busy())
        return;
    befehl = sESC + "EDC";
    if (Main::SendCommand(befehl, false, true))
        Dialogs::MsgBox(AckFailureMessage(befehl, QStringLiteral(" / cmdClearConfig")));
}

// Asks first, then waits for the single ACK under the flash timeout. That timeout may last until
// the function returns, since no other command follows.
void SpeicherPage::cmdClearFlash_Click()
{
    QByteArray befehl; // command out; reply or error text back
    if (Main::Busy())
        return;
    if (Dialogs::MsgBox(kSicher, Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation) != Dialogs::Answer::Yes)
        return;
    frmInfo& info = frmInfo::instance();
    info.setCaption(QStringLiteral("Speicher löschen"));
    info.setInfo(QStringLiteral("Moment bitte ..."));
    info.showProgress();
    const Main::ReplyTimeout timeout(FlashClearTimeoutMs);
    befehl = sESC + "SE";
    const bool failed = Main::SendCommand(befehl, false, true);
    info.hideProgress();
    if (failed)
        Dialogs::MsgBox(AckFailureMessage(befehl, QStringLiteral(" / cmdClearFlashprom"), true));
}

// True selects the firmware mode of TransmitFile, which insists on 19200 baud and puts the
// terminal into programming mode before sending the file.
void SpeicherPage::cmdFlashUpdate_Click() { TransmitFile(true); }
