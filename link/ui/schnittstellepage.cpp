/*
 * Builds the page for both terminal interfaces, binds its boxes to the interface profiles and
 * carries out the changes the user asks for. Setting the first interface configures the terminal,
 * then moves the PC port to the same values and finally saves the profile; setting the second only
 * configures the terminal and saves. Commands and their error texts travel through the shared
 * sBefehl, so the sending handlers give up while an exchange is running. Text from the second
 * interface reaches its box through showCom2, whether it arrives by receive event or during an
 * acknowledged command.
 */
#include "schnittstellepage.h"

#include "link/ackfailure.h"
#include "link/link.h"
#include "link/comdata.h"
#include "link/linklog.h"
#include "link/main.h"
#include "link/portprofile.h"
#include "link/ui/opencom.h"
#include "link/ui/portloss.h"
#include "link/variablen.h"
#include "platform/ansi.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/serialport.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace InterfaceConfig;

namespace {
// Returns the same pointer, so a widget can be created, named and assigned in one expression.
template <typename T> T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// Rows of the frames, top to bottom, as the frame "Einstellung" labels them.
const QStringList rowLabels{"Baudrate", "Anzahl Bits", "Stop-Bits", "Parity", "Handshake", "Puffer", "Anschluß"};
// The place in the array is the grid row, the value the cboCom index. The order follows rowLabels:
// row 1, "Anzahl Bits", holds box 2, and row 3, "Parity", holds box 1.
const int firstRows[] = {0, 2, 3, 1, 4, 5, PortBox};
const int secondRows[] = {6, 8, 9, 7, 10, 11, 12};

} // namespace

SchnittstellePage::SchnittstellePage(QWidget* parent) : QWidget(parent)
{
    m_data = named(new DataControl(this), "ctlComData");
    m_data->setCaption(QStringLiteral("(Nr)"));
    cmdRS485 = named(new QPushButton(QStringLiteral("Busbetrieb"), this), "cmdRS485");

    auto* frames = new QHBoxLayout;
    // The build calls fill m_cbo through makeCombo, so they must run before the bind loop further
    // down uses those pointers.
    frames->addWidget(buildLabelFrame());
    frames->addWidget(buildFirstFrame());
    frames->addWidget(buildSecondFrame(), 1);

    auto* navigator = new QHBoxLayout;
    navigator->addWidget(new QLabel(QStringLiteral("Profil :"), this));
    navigator->addWidget(m_data);
    navigator->addStretch();
    navigator->addWidget(cmdRS485);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames, 1);
    layout->addLayout(navigator);

    connect(cmdRS485, &QPushButton::clicked, this, [this] {
        // Looked up at click time, so the dialog may be set after the page has been built; until
        // then the button does nothing.
        if (m_busDialog)
            m_busDialog();
    });
    for (const ComboSpec& spec : ComboSpecs())
        m_data->bind(m_cbo[spec.index], spec.field);
    connect(m_data, &DataControl::Reposition, this, [this] { ctlComData_Reposition(); });
    // The page itself is the key of the registration, and the destructor uses it again to remove
    // the callback.
    Link::instance().registerReceiver(this, [this] { receiveCom2(); });

    Link& link = Link::instance();
    connect(&link, &Link::portFailure, this, [this](int number, const QString& hint) {
        // Prefers the cause in words; without one the label shows the number, for example
        // "Schnittstellenfehler 8005".
        lblPortHint->setText(hint.isEmpty() ? QStringLiteral("Schnittstellenfehler ") + QString::number(number) : hint);
    });
    connect(&link, &Link::portLost, this, [this](const QString& hint) {
        lblPortHint->setText(hint);
        // The profile keeps its port: the device is expected back.
        m_data->showWithoutEdit(m_cbo[PortBox], [this] { showNoPort(); });
    });
    connect(&link, &Link::portRestored, this, [this](const QString& device, int port) { portRestored(device, port); });
    // Connected after the page's own portLost handler, so the label and the box are already up to
    // date when the notice reacts.
    PortLoss::installNotice(this);
}

// The box goes back to the port that is open again, unless the user chose another meanwhile.
void SchnittstellePage::portRestored(const QString& device, int port)
{
    lblPortHint->setText(PortLoss::RestoredText(device));
    QComboBox* box = m_cbo[PortBox];
    // "(keine)" is what the loss put there. Another text means the user has picked a port since,
    // and that choice stays.
    if (box->currentText() != NoPortText)
        return;
    // Translates the port number into a list position through the item data; a number that is not
    // listed gives -1 and leaves the box alone.
    const int entry = int(Spec(PortBox).itemData.indexOf(port));
    if (entry >= 0)
        m_data->showWithoutEdit(box, [box, entry] { box->setCurrentIndex(entry); });
}

// Opens the table on first use and keeps it for later calls. A failed attempt leaves m_default
// empty, so the next call tries again; callers must expect null. The page keeps ownership of the
// returned recordset.
Recordset* SchnittstellePage::defaults()
{
    if (!m_default && Database::isOpen()) {
        try {
            m_default = std::make_unique<Recordset>(QStringLiteral("Default"));
        } catch (const VarnuError& e) {
            qCWarning(lcLink) << "table Default:" << e.description;
        }
    }
    return m_default.get();
}

// Passes the move to another profile on to the free function of the same name; the leading "::" is
// needed because the member would be found first. Nothing happens until both the profiles and the
// defaults table are open.
void SchnittstellePage::ctlComData_Reposition()
{
    Recordset* profiles = m_data->recordset();
    Recordset* def = defaults();
    if (!profiles || !def)
        return;
    ::ctlComData_Reposition(*profiles, *def, [this](const QString& caption) { m_data->setCaption(caption); });
}

// The receiver captured this page, so it has to be taken out before the page is gone.
SchnittstellePage::~SchnittstellePage() { Link::instance().registerReceiver(this, {}); }

// Creates one box from its specification and records it in m_cbo. selection reads the whole array
// without a null check, so each index below ComboCount needs a box made here.
QComboBox* SchnittstellePage::makeCombo(int index, QWidget* parent)
{
    const ComboSpec& spec = Spec(index);
    auto* box = named(new QComboBox(parent), QStringLiteral("cboCom(%1)").arg(index));
    // entries and itemData run in parallel: position k in one belongs to position k in the other.
    for (int k = 0; k < spec.entries.size(); ++k)
        box->addItem(spec.entries.at(k), spec.itemData.at(k));
    box->setPlaceholderText(spec.initialText);
    // Qt selects the first item added to an empty box, so the selection is cleared after filling;
    // the placeholder shows as long as the index is -1.
    box->setCurrentIndex(-1);
    m_cbo[index] = box;
    return box;
}

QWidget* SchnittstellePage::buildLabelFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Einstellung"), this);
    auto* grid = new QGridLayout(frame);
    // Labels and boxes live in separate grids, so the height of a sample box is what keeps their
    // rows level.
    const int rowHeight = QComboBox().sizeHint().height();
    for (int r = 0; r < rowLabels.size(); ++r) {
        auto* label = new QLabel(rowLabels.at(r), frame);
        label->setMinimumHeight(rowHeight);
        grid->addWidget(label, r, 0);
    }
    grid->setRowStretch(rowLabels.size() + 1, 1);
    return frame;
}

QWidget* SchnittstellePage::buildFirstFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Erste Schnittstelle"), this);
    auto* grid = new QGridLayout(frame);
    for (int r = 0; r < 7; ++r)
        grid->addWidget(makeCombo(firstRows[r], frame), r, 0);
    cmdSetCom1 = named(new QPushButton(QStringLiteral("Schnittstelle setzen"), frame), "cmdSetCom1");
    cmdDefaultCom1 = named(new QPushButton(QStringLiteral("Standard - Werte"), frame), "cmdDefaultCom1");
    grid->addWidget(cmdSetCom1, 7, 0);
    grid->addWidget(cmdDefaultCom1, 8, 0);
    // Why the port is not open (missing device, dialout group, holding program) or has gone.
    lblPortHint = named(new QLabel(frame), "lblPortHint");
    lblPortHint->setWordWrap(true);
    lblPortHint->setMaximumWidth(QComboBox().sizeHint().width() * 2);
    grid->addWidget(lblPortHint, 9, 0);
    grid->setRowStretch(9, 1);
    connect(cmdSetCom1, &QPushButton::clicked, this, [this] { cmdSetCom1_Click(); });
    connect(cmdDefaultCom1, &QPushButton::clicked, this, [this] { cmdDefaultCom1_Click(); });
    return frame;
}

QWidget* SchnittstellePage::buildSecondFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Zweite Schnittstelle"), this);
    auto* grid = new QGridLayout(frame);
    // Box 12 is left out of this loop because it stands in column 1, beside its own label.
    for (int r = 0; r < 6; ++r)
        grid->addWidget(makeCombo(secondRows[r], frame), r, 0);
    grid->addWidget(new QLabel(QStringLiteral("Betriebsart zweite Schnittstelle :"), frame), 6, 0);
    grid->addWidget(makeCombo(12, frame), 6, 1);
    cmdSetCom2 = named(new QPushButton(QStringLiteral("Schnittstelle setzen"), frame), "cmdSetCom2");
    cmdDefaultCom2 = named(new QPushButton(QStringLiteral("Standard - Werte"), frame), "cmdDefaultCom2");
    grid->addWidget(cmdSetCom2, 7, 0);
    grid->addWidget(cmdDefaultCom2, 8, 0);

    txtSendCom2 = named(new QPlainTextEdit(QStringLiteral("-Text-\n"), frame), "txtSendCom2");
    cmdSendCom2 = named(new QPushButton(QStringLiteral("senden"), frame), "cmdSendCom2");
    txtReceiveCom2 = named(new QPlainTextEdit(frame), "txtReceiveCom2");
    txtReceiveCom2->setReadOnly(true);
    txtReceiveCom2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdClearReceiveCom2 = named(new QPushButton(QStringLiteral("löschen"), frame), "cmdClearReceiveCom2");

    auto* texts = new QVBoxLayout;
    texts->addWidget(
        new QLabel(QStringLiteral("senden auf zweiter Schnittstelle (Trennzeichen nicht vergessen)"), frame));
    texts->addWidget(txtSendCom2);
    texts->addWidget(cmdSendCom2, 0, Qt::AlignRight);
    texts->addWidget(new QLabel(QStringLiteral("von zweiter Schnittstelle empfangen:"), frame));
    texts->addWidget(txtReceiveCom2);
    texts->addWidget(cmdClearReceiveCom2, 0, Qt::AlignRight);
    grid->addLayout(texts, 0, 2, 10, 1);
    grid->setColumnStretch(2, 1);

    connect(cmdSetCom2, &QPushButton::clicked, this, [this] { cmdSetCom2_Click(); });
    connect(cmdDefaultCom2, &QPushButton::clicked, this, [this] { cmdDefaultCom2_Click(); });
    connect(cmdSendCom2, &QPushButton::clicked, this, [this] { cmdSendCom2_Click(); });
    connect(cmdClearReceiveCom2, &QPushButton::clicked, this, [this] { cmdClearReceiveCom2_Click(); });
    return frame;
}

void SchnittstellePage::openProfiles() { m_data->setRecordSource(QStringLiteral("Schnittstelle")); }

void SchnittstellePage::pageShown()
{
    // Before openProfiles has run there may be no recordset, and then there is nothing to refresh.
    if (m_data->recordset())
        m_data->refreshBound();
}

void SchnittstellePage::setBusDialog(std::function<void()> dialog) { m_busDialog = std::move(dialog); }

// Takes a copy of the box positions, with -1 for a box without a choice. The handlers build their
// commands from this copy, so a box changed while an exchange keeps the event loop running cannot
// mix old and new values.
Selection SchnittstellePage::selection() const
{
    Selection sel;
    for (int i = 0; i < ComboCount; ++i)
        sel[i] = m_cbo[i]->currentIndex();
    return sel;
}

// Returns true when a box of this interface has no selection, after telling the user which one.
// Both set handlers call it before building commands, and it names only the first such box.
bool SchnittstellePage::refused(int interfaceNo)
{
    const auto bad = FirstUnselected(selection(), BoxesOfInterface(interfaceNo));
    if (!bad)
        return false;
    Dialogs::MsgBox(UnselectedMessage(*bad));
    return true;
}

void SchnittstellePage::sendBuilt(const Built& built)
{
    // std::get throws if the builder returned its other alternative, so refused has to come first.
    Variablen::sBefehl = std::get<QByteArray>(built); // refused() has checked every box before
    // Each call overwrites the flag; after several commands in a row it tells only how the last
    // one went.
    Variablen::bLinkFehler = Main::SendCommand(Variablen::sBefehl, false, false);
}

// Works in a fixed order: line and buffer commands, saving in the terminal, reset, PC port,
// profile. A NAK to the save command stops before the reset, so the PC port and the profile keep
// their values. If no valid answer came, the user decides whether to go on.
void SchnittstellePage::cmdSetCom1_Click()
{
    if (Main::Busy())
        return;
    // "(keine)" is a list entry with a position of its own, so it is recognised by its text and
    // not by a missing selection.
    if (m_cbo[PortBox]->currentText() == NoPortText) {
        Dialogs::MsgBox(QStringLiteral("zuerst Anschluß wählen"));
        return;
    }
    if (refused(1))
        return;
    const Selection sel = selection();
    sendBuilt(LineCommand1(sel)); // terminal and PC still use the old settings here
    sendBuilt(BufferCommand1(sel));

    using Variablen::sBefehl;
    sBefehl = SaveConfigCommand();
    // SendCommand returns false on success, so this branch is the ACK; in the other two sBefehl
    // has become the error text.
    if (!Main::SendCommand(sBefehl, false, true)) {
        Dialogs::MsgBox(QStringLiteral("Terminalschnittstelle erfolgreich umgestellt"));
    } else if (IsNak(sBefehl)) {
        Dialogs::MsgBox(AckFailureMessage(sBefehl, {}));
        return;
    } else {
        // Silence gets a question that names the terminal; another character or a failed write
        // gets the more general one.
        const QString question = sBefehl == Main::SilentText
            ? QStringLiteral("keine Verbindung zum Terminal, PC-Schnittstelle trotzdem ändern ?")
            : QStringLiteral("keine Verbindung, PC-Schnittstelle trotzdem ändern ?");
        if (Dialogs::MsgBox(question, Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
            return;
    }
    // Sent without waiting for an acknowledgement, so it may still be queued on return;
    // switchPcPort therefore waits before it closes the port.
    sBefehl = ResetCommand();
    (void)Main::SendCommand(sBefehl, false, false);

    if (!switchPcPort())
        return;
    // Comes after the port switch, so a profile is saved only once the PC port has accepted its
    // values.
    if (!saveProfile())
        return;
    Dialogs::MsgBox(QStringLiteral("PC-Schnittstelle erfolgreich umgestellt"));
}

// A missing or occupied port gets a fixed text and sets the box to "(keine)". Any other error
// shows its own description and leaves the box as it is; saveProfile uses this way for its errors
// too.
void SchnittstellePage::reportPortFailure(int number, const QString& description)
{
    if (number == ErrNo::PortNotFound || number == ErrNo::PortInUse) {
        Dialogs::MsgBox(number == ErrNo::PortNotFound ? QStringLiteral("Schnittstelle nicht vorhanden")
                                                      : QStringLiteral("Schnittstelle bereits verwendet"));
        showNoPort();
        return;
    }
    Dialogs::MsgBox(description, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
}

void SchnittstellePage::showNoPort()
{
    m_cbo[PortBox]->setCurrentIndex(int(Spec(PortBox).entries.indexOf(NoPortText)));
}

bool SchnittstellePage::saveProfile()
{
    try {
        m_data->saveBound();
    } catch (const VarnuError& e) {
        reportPortFailure(e.number, e.description);
        return false;
    }
    return true;
}

// Configures the second interface in the terminal only; the PC port is not touched. The profile is
// saved after an ACK, and every other result ends in a message without saving.
void SchnittstellePage::cmdSetCom2_Click()
{
    if (Main::Busy())
        return;
    if (refused(2))
        return;
    const Selection sel = selection();
    sendBuilt(LineCommand2(sel)); // their results are not judged; only "EWC" counts
    sendBuilt(BufferCommand2(sel));
    sendBuilt(ReceiveModeCommand2(sel));

    using Variablen::sBefehl;
    // Receiving switched on, the terminal may pass buffered text on around its ACK: that text
    // is shown, not taken for the answer.
    sBefehl = SaveConfigCommand();
    // The callback runs while the command is still waiting, so text appears in the box before the
    // result is known. False means ACK here as well.
    if (!Main::SendCommandPassingOn(sBefehl, [this](const QByteArray& bytes) { showCom2(bytes); })) {
        saveProfile();
        return;
    }
    if (IsNak(sBefehl))
        Dialogs::MsgBox(AckFailureMessage(sBefehl, {}));
    else if (sBefehl == Main::SilentText)
        Dialogs::MsgBox(QStringLiteral("keine Antwort vom Terminal"));
    else
        Dialogs::MsgBox(QStringLiteral("unerwartetes Zeichen /  SetCom2"));
}

void SchnittstellePage::cmdDefaultCom1_Click()
{
    Selection sel = selection();
    // Changes the copy, not the boxes. Only the boxes of interface 1 are written back below, so
    // the second frame keeps its choices.
    ApplyDefaults(sel, 1);
    for (int i : BoxesOfInterface(1))
        m_cbo[i]->setCurrentIndex(sel[i]);
}

void SchnittstellePage::cmdDefaultCom2_Click()
{
    Selection sel = selection();
    ApplyDefaults(sel, 2);
    for (int i : BoxesOfInterface(2))
        m_cbo[i]->setCurrentIndex(sel[i]);
}

void SchnittstellePage::cmdSendCom2_Click()
{
    if (Main::Busy())
        return;
    // The box keeps line breaks as LF; the terminal gets them as typed on the classic box, CR LF.
    QString text = txtSendCom2->toPlainText();
    // Done on the text before toAnsi, so "A" and "B" on two lines go out as A, CR, LF, B.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    Variablen::sBefehl = SendCom2Command(toAnsi(text));
    Variablen::bLinkFehler = Main::SendCommand(Variablen::sBefehl, false, false);
}

void SchnittstellePage::cmdClearReceiveCom2_Click()
{
    txtReceiveCom2->clear();
    // Forgets a CR from before the clearing; otherwise an LF at the start of the next text would
    // be swallowed.
    m_afterCR = false;
}

// The receiver registered in the constructor. It takes the waiting bytes from the port in one read
// and hands them to showCom2; without a port it does nothing.
void SchnittstellePage::receiveCom2()
{
    SerialPort* port = Link::instance().com1();
    if (!port)
        return;
    // One event per byte, but everything waiting is taken at once: bytes left behind by an
    // exchange would otherwise trail every later arrival.
    QByteArray bytes;
    try {
        const int inputLen = port->InputLen();
        // Input returns as many bytes as InputLen allows, and that is 1 after opening. With 5
        // bytes waiting it is raised to 5 for this read and then put back, because other readers
        // count on their own length. The lower bound keeps it at 1 when the buffer is already
        // empty.
        port->setInputLen(std::max(1, port->InBufferCount()));
        bytes = port->Input();
        port->setInputLen(inputLen);
    } catch (const VarnuError&) {
        return; // the port vanished; its own report follows elsewhere
    }
    showCom2(bytes);
}

void SchnittstellePage::showCom2(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // CR, LF and CR LF each end a line in the box.
    QString shown;
    // "a\r\nb" becomes a, one break, b: the CR writes the break and sets m_afterCR, and the LF is
    // skipped. The flag is a member because CR and LF may arrive in two calls. Two LF in a row
    // still give two breaks.
    for (char c : bytes) {
        if (c == '\n' && m_afterCR) {
            m_afterCR = false;
            continue;
        }
        m_afterCR = c == '\r';
        shown += (c == '\r' || c == '\n') ? QString(QLatin1Char('\n')) : fromAnsi(QByteArray(1, c));
    }
    // textCursor returns a copy, so inserting at the end does not depend on where the user has
    // placed the visible cursor. Read-only blocks typing, not this insertion.
    QTextCursor cursor = txtReceiveCom2->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown);
    txtReceiveCom2->verticalScrollBar()->setValue(txtReceiveCom2->verticalScrollBar()->maximum());
}

// Moves the PC side to the values in the first frame: drain the output, close, open the chosen
// number, then apply line settings, handshake and RTS. Returns true only when all of this went
// through; on failure the user has already been told, and cmdSetCom1_Click stops without saving
// the profile.
bool SchnittstellePage::switchPcPort()
{
    // Let "R" leave the port before it is closed: closing drops what is still queued.
    SerialPort* port = Link::instance().com1();
    if (port && port->PortOpen()) {
        // Cleared before the countdown starts, because a flag left over from an earlier timeout
        // would end the wait at once.
        Variablen::bTimeout = false;
        Link::instance().tmrTimeout().start();
        // Each pass sleeps until the next event. The loop ends when the queue is empty or the
        // timeout flag is set, so output that is held up cannot block the page for good.
        while (port->OutBufferCount() > 0 && !Variablen::bTimeout)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    try {
        if (port && port->PortOpen())
            port->setPortOpen(false);
        // The list position gives the number: "Com 2" at position 1 opens port 2.
        const int opened = OpenCom(PortProfile::portNumber(m_cbo[PortBox]->currentIndex()), [this] { showNoPort(); });
        Variablen::bLinkFehler = opened != 0;
        if (opened != 0)
            return false; // OpenCom has told the user
        port = Link::instance().com1();
        // OpenCom also returns 0 without opening anything while bProgInit is set, so the state is
        // checked again before the settings are applied.
        if (!port->PortOpen())
            port->setPortOpen(true);
        port->setInputLen(1);
        // Boxes 0 to 3 hold baud rate, parity, data bits and stop bits, in the order settingsText
        // expects. This differs from the order of the rows on screen.
        port->setSettings(PortProfile::settingsText(m_cbo[0]->currentText(), m_cbo[1]->currentText(),
                                                    m_cbo[2]->currentText(), m_cbo[3]->currentText()));
        port->setHandshaking(PortProfile::handshaking(m_cbo[4]->currentIndex()));
        port->setRTSEnable(true);
        // Reached only after each step has succeeded, so an earlier failure text does not linger
        // beside a working port.
        lblPortHint->clear();
        return true;
    } catch (const VarnuError& e) {
        reportPortFailure(e.number, e.description);
        return false;
    }
}
