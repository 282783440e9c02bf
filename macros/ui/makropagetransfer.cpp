// The terminal side of the macro page: writing marked macros and the autostart macro, running
// and deleting a macro by number, and reading numbered entries back into table Makro.
#include "makropage.h"

#include "link/main.h"
#include "link/portcalls.h"
#include "link/replytimeout.h"
#include "macros/logging.h"
#include "macros/makrotransfer.h"
#include "macros/makroviews.h"
#include "platform/numeric.h"
#include "platform/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"
#include "settings/terminalmemory.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>

using namespace MakroTransfer;

namespace {
constexpr int kBookmarkRole = Qt::UserRole + 1;
constexpr int kProgressScale = 10; // the bar ends a tenth past the last number

// The pre-write checks of the text, refused with one message form.
bool schreibbar(const QString& text)
{
    if (const std::optional<QString> hindernis = schreibHindernis(text)) {
        Dialogs::MsgBox(*hindernis, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
        return false;
    }
    return true;
}

// The hourglass for the length of a read, restored on every way out.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

void selectFirstThree(QLineEdit* field)
{
    field->setFocus();
    field->setSelection(0, 3);
}
} // namespace

// The text goes out with its placeholders already expanded, so that a "<ESC>" across a
// 1000-character piece boundary still reaches the terminal as character 27.
void MakroPage::sendAcknowledged(QByteArray cmd, const QString& tag)
{
    QByteArray wire = Main::ExpandEsc(cmd);
    if (Main::SendCommand(wire, false, true))
        Dialogs::MsgBox(AckFailureMessage(wire, tag));
}

std::optional<int> MakroPage::numberFrom(QLineEdit* field) { return makroNummer(field->text()); }

bool MakroPage::SaveMakroinTerminal(const QString& text)
{
    if (!schreibbar(text))
        return false;
    // "aktualisieren" comes here with whatever the number field holds; -1 is no terminal number.
    const std::optional<int> nummer = numberFrom(txtMakroNr);
    if (!nummer) {
        Dialogs::MsgBox(QStringLiteral("Keine gültige Makro-Nummer"), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
        return false;
    }
    if (!passtInsEEprom(text.size(), GetEEpromBytes())) {
        Dialogs::MsgBox(kKeinPlatzText);
        return false;
    }
    const Main::ReplyTimeout timeout(MacroWriteTimeoutMs);
    QByteArray wire = Main::ExpandEsc(schreibBefehl(*nummer, text));
    if (Main::SendCommand(wire, false, true)) {
        Dialogs::MsgBox(AckFailureMessage(wire, QStringLiteral(" / cmdSetMakro")));
        return false;
    }
    return true;
}

void MakroPage::cmdSetMakro_Click()
{
    if (Main::Busy())
        return;
    cmdSetMakro->setEnabled(false);
    // The list can be refilled while the terminal is being waited for: work on the records
    // the marked entries stand for, and look their entries up again afterwards.
    QVariantList marked;
    for (QTreeWidgetItem* item : markedEntries())
        marked.append(item->data(0, kBookmarkRole));
    QSet<int> geschrieben;
    for (const QVariant& bookmark : marked) {
        QTreeWidgetItem* item = entryFor(bookmark);
        if (!item || !gotoEntry(item))
            continue;
        const std::optional<int> nummer = numberFrom(txtMakroNr);
        if (!nummer) {
            Dialogs::MsgBox(QStringLiteral("Keine gültige Makro-Nummer"), Dialogs::Buttons::Ok,
                            Dialogs::Icon::Exclamation);
            ctlMakroTab->setCurrentIndex(2);
            selectFirstThree(txtMakroNr);
            cmdSetMakro->setEnabled(true);
            return;
        }
        if (geschrieben.contains(*nummer)
            && Dialogs::MsgBox(QStringLiteral("MakroNr schon an Display übertragen, überschreiben ?"),
                               Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation)
                != Dialogs::Answer::Yes)
            continue;
        if (SaveMakroinTerminal(txtMakro->toPlainText())) {
            geschrieben.insert(*nummer);
            if (QTreeWidgetItem* still = entryFor(bookmark)) {
                const QSignalBlocker block(ctlMakroliste);
                still->setCheckState(0, Qt::Unchecked);
            }
        }
    }
    cmdSetMakro->setEnabled(true);
}

void MakroPage::cmdSetAutostartMakro_Click()
{
    if (Main::Busy())
        return;
    const QString text = txtMakro->toPlainText();
    if (!schreibbar(text))
        return;
    if (!passtInsEEprom(text.size(), GetEEpromBytes())) {
        Dialogs::MsgBox(kKeinPlatzText);
        return;
    }
    sendAcknowledged(schreibBefehl(0, text), QStringLiteral(" / cmdSetAutoStartMakro"));
}

// The number in txtMakroNrDisplay, or the message and the field ready for a correction.
std::optional<int> MakroPage::displayNumber()
{
    const std::optional<int> nummer = numberFrom(txtMakroNrDisplay);
    if (!nummer) {
        Dialogs::MsgBox(QStringLiteral("Keine gültige Makro-Nummer"));
        selectFirstThree(txtMakroNrDisplay);
    }
    return nummer;
}

void MakroPage::cmdPlayMakro_Click()
{
    if (Main::Busy())
        return;
    if (const std::optional<int> nummer = displayNumber()) {
        QByteArray cmd = ausfuehrBefehl(*nummer);
        (void)Main::SendCommand(cmd, false, false);
    }
}

void MakroPage::cmdClearMakro_Click()
{
    if (Main::Busy())
        return;
    if (const std::optional<int> nummer = displayNumber())
        sendAcknowledged(loeschBefehl(*nummer), QStringLiteral(" / cmdClearMakro"));
}

void MakroPage::cmdReadMakro_Click()
{
    if (Main::Busy())
        return;
    chkMakroTyp_Click(MakroViews::Terminal);
    cmdReadMakro->setEnabled(false);
    WaitCursor wait;

    const long long von = RoundWhole(Val(txtMakroNrVon->text()));
    const long long bis = RoundWhole(Val(txtMakroNrBis->text()));
    ctlFortschritt->setRange(int(von * kProgressScale), int(qMax(von, bis) * kProgressScale + 1));
    ctlFortschritt->setValue(int(von * kProgressScale));
    ctlFortschritt->setVisible(true);

    const int typ = cboMakroTyp->currentData().toInt();
    const QString typText = MakroTransfer::typName(typ);
    const QString basis = txtMakroBezeichnung->text();
    const QByteArray terminator(1, char(27));
    for (long long i = von; i <= bis; ++i) {
        ctlFortschritt->setValue(int(i * kProgressScale));
        QByteArray cmd = leseBefehl(typ, int(i));
        (void)Main::SendCommand(cmd, false, false);
        Main::DiscardInput();
        QByteArray antwort;
        if (Main::ReadResponse(antwort, terminator)) {
            if (antwort == "TimeOut")
                Dialogs::MsgBox(QStringLiteral("Timeout / cmdReadMakro"));
            break;
        }
        if (antwort.size() >= LangeAntwort)
            Dialogs::MsgBox(QStringLiteral("Achtung, Makro ist länger als 255 Zeichen und kann daher nicht komplett "
                                           "gelesen werden."));
        if (antwort.size() > 3)
            SaveMakro(terminalName(basis, typText, int(i)), QStringLiteral("Terminal"), dekodiereEintrag(antwort, typ),
                      int(i), true, true);
    }

    ctlFortschritt->setVisible(false);
    cmdReadMakro->setEnabled(true);
}
