/*
 * Runs the bus dialog: it searches the addresses from 0 upwards, copies the checked results into
 * the stored terminals, lets these be edited in a grid, and selects one terminal or all. The
 * search runs inside one click handler while events are still processed, so m_searching bars a
 * second one and m_cancel asks the running one to stop. Stored terminals go through ZebuRegistry
 * or the record set of ctlZebuData, after which the grid is filled again. m_filling marks changes
 * made by that filling, and m_rowKeys ties each grid row to its record.
 */
#include "frmrs485.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "bus/rs485search.h"
#include "bus/zeburegistry.h"
#include "link/portcalls.h"
#include "link/main.h"
#include "link/reopen.h"
#include "link/variablen.h"
#include "platform/ansi.h"
#include "platform/database.h"
#include "platform/numeric.h"
#include "platform/recordset.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"
#include "settings/featurethreshold.h"

namespace {
constexpr QRgb FailureColour = qRgb(255, 0, 0); // colour value 255

QString lineLostText(int address)
{
    return QStringLiteral("Die Verbindung zum Terminal ist unterbrochen. Die Suche wurde bei Adresse %1 beendet.")
        .arg(address);
}

bool checksumNewer(double version)
{
    // An exception must not get out: this runs through EvaluateProbe() in the middle of a search,
    // and endSearch() would be skipped, leaving m_searching set and the buttons locked.
    try {
        return NewerVariant(FeatureThreshold::Checksum, version);
    } catch (const VarnuError&) {
        return false; // without the threshold the terminal is not verified by checksum
    }
}
} // namespace

frmRS485::frmRS485(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmRS485");
    setWindowTitle(QStringLiteral("RS485-Optionen"));

    auto* frRS485 = new QGroupBox(QStringLiteral("Terminalkonfiguration"), this);
    frRS485->setObjectName("frRS485");
    cmdZebusuchen = new QPushButton(QStringLiteral("Anzeigen suchen"), frRS485);
    cmdZebusuchen->setObjectName("cmdZebusuchen");
    cmdAbbrechen = new QPushButton(QStringLiteral("abbrechen"), frRS485);
    cmdAbbrechen->setObjectName("cmdAbbrechen");
    cmdAbbrechen->setEnabled(false);
    txtmaxZebu = new QLineEdit(QStringLiteral("10"), frRS485);
    txtmaxZebu->setObjectName("txtmaxZebu");
    // Lets eventFilter() see the field lose its focus without a class derived from QLineEdit.
    txtmaxZebu->installEventFilter(this);
    auto* lblMax = new QLabel(QStringLiteral("bis Adresse:"), frRS485);
    lblMax->setBuddy(txtmaxZebu);

    ctlZebuSuchListe = new QTreeWidget(frRS485);
    ctlZebuSuchListe->setObjectName("ctlZebuSuchListe");
    ctlZebuSuchListe->setRootIsDecorated(false);
    // The order of the headings has to match the column names the search uses when it fills a row.
    ctlZebuSuchListe->setHeaderLabels({QStringLiteral("Beschreibung"), QStringLiteral("Testergebnis"),
                                       QStringLiteral("Rückgabewert"), QStringLiteral("Checksummenfähig")});

    cmdZebuUebernehmen = new QPushButton(QStringLiteral(">"), frRS485);
    cmdZebuUebernehmen->setObjectName("cmdZebuUebernehmen");
    cmdClearZebuData = new QPushButton(QStringLiteral("<<"), frRS485);
    cmdClearZebuData->setObjectName("cmdClearZebuData");

    ctlZebuListe = new QTableWidget(0, 4, frRS485);
    ctlZebuListe->setObjectName("ctlZebuListe");
    // The order has to match the columns Adresse, Bezeichnung, Aktiv and Checksum, by which
    // fillZebuListe() and zebuListeChanged() address the cells.
    ctlZebuListe->setHorizontalHeaderLabels({QStringLiteral("Adresse"), QStringLiteral("Bezeichnung"),
                                             QStringLiteral("aktiv"), QStringLiteral("Checksum")});
    ctlZebuListe->verticalHeader()->hide();
    ctlZebuData = new DataControl(frRS485);
    ctlZebuData->setObjectName("ctlZebuData");

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("übernehmen"), frRS485));
    buttons->addWidget(cmdZebuUebernehmen);
    buttons->addWidget(new QLabel(QStringLiteral("alle löschen"), frRS485));
    buttons->addWidget(cmdClearZebuData);
    buttons->addStretch();
    auto* stored = new QVBoxLayout;
    stored->addWidget(new QLabel(QStringLiteral("gespeicherte Terminals"), frRS485));
    stored->addWidget(ctlZebuListe, 1);
    stored->addWidget(ctlZebuData);
    auto* search = new QHBoxLayout;
    search->addWidget(cmdZebusuchen);
    search->addWidget(lblMax);
    search->addWidget(txtmaxZebu);
    search->addWidget(cmdAbbrechen);
    search->addStretch();
    auto* frameLayout = new QGridLayout(frRS485);
    frameLayout->addLayout(search, 0, 0, 1, 3);
    frameLayout->addWidget(ctlZebuSuchListe, 1, 0);
    frameLayout->addLayout(buttons, 1, 1);
    frameLayout->addLayout(stored, 1, 2);

    auto* aktiv = new QGroupBox(QStringLiteral("momentan aktives Terminal"), this);
    // Both radio buttons have the same parent, which makes them exclude each other without a
    // button group.
    ctlzebuaktiv[0] = new QRadioButton(QStringLiteral("Adresse"), aktiv);
    ctlzebuaktiv[0]->setObjectName("ctlzebuaktiv(0)");
    ctlzebuaktiv[0]->setChecked(true);
    ctlzebuaktiv[1] = new QRadioButton(QStringLiteral("alle"), aktiv);
    ctlzebuaktiv[1]->setObjectName("ctlzebuaktiv(1)");
    txtZebuAktiv = new QLineEdit(QStringLiteral("1"), aktiv);
    txtZebuAktiv->setObjectName("txtZebuAktiv");
    auto* ctlUpDownAdrZebu = new QWidget(aktiv);
    ctlUpDownAdrZebu->setObjectName("ctlUpDownAdrZebu");
    ctlUpDownAdrZebuUp = new QToolButton(ctlUpDownAdrZebu);
    ctlUpDownAdrZebuUp->setObjectName("ctlUpDownAdrZebu(up)");
    ctlUpDownAdrZebuUp->setArrowType(Qt::UpArrow);
    ctlUpDownAdrZebuDown = new QToolButton(ctlUpDownAdrZebu);
    ctlUpDownAdrZebuDown->setObjectName("ctlUpDownAdrZebu(down)");
    ctlUpDownAdrZebuDown->setArrowType(Qt::DownArrow);
    auto* spin = new QVBoxLayout(ctlUpDownAdrZebu);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    spin->addWidget(ctlUpDownAdrZebuUp);
    spin->addWidget(ctlUpDownAdrZebuDown);
    cmdZebuAktivieren = new QPushButton(QStringLiteral("aktivieren"), aktiv);
    cmdZebuAktivieren->setObjectName("cmdZebuAktivieren");
    auto* aktivLayout = new QHBoxLayout(aktiv);
    aktivLayout->addWidget(ctlzebuaktiv[0]);
    aktivLayout->addWidget(txtZebuAktiv);
    aktivLayout->addWidget(ctlUpDownAdrZebu);
    aktivLayout->addWidget(ctlzebuaktiv[1]);
    aktivLayout->addWidget(cmdZebuAktivieren);
    aktivLayout->addStretch();

    cmdOK = new QPushButton(QStringLiteral("ok"), this);
    cmdOK->setObjectName("cmdOK");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frRS485, 1);
    layout->addWidget(aktiv);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);

    connect(cmdZebusuchen, &QPushButton::clicked, this, [this] { cmdZebusuchen_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(cmdZebuUebernehmen, &QPushButton::clicked, this, [this] { cmdZebuUebernehmen_Click(); });
    connect(cmdClearZebuData, &QPushButton::clicked, this, [this] { cmdClearZebuData_Click(); });
    connect(cmdZebuAktivieren, &QPushButton::clicked, this, [this] { cmdZebuAktivieren_Click(); });
    connect(ctlUpDownAdrZebuUp, &QToolButton::clicked, this, [this] { ctlUpDownAdrZebu_UpClick(); });
    connect(ctlUpDownAdrZebuDown, &QToolButton::clicked, this, [this] { ctlUpDownAdrZebu_DownClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // cellChanged also fires when code sets an item, not only when the user edits one;
    // zebuListeChanged() tells the two apart by m_filling.
    connect(ctlZebuListe, &QTableWidget::cellChanged, this, &frmRS485::zebuListeChanged);
    // The position in the record set is used directly as the grid row, so the grid must keep the
    // records in the order of the set. While it is being filled, the row may not exist yet.
    connect(ctlZebuData, &DataControl::Reposition, this, [this] {
        if (!m_filling)
            ctlZebuListe->setCurrentCell(ctlZebuData->recordset()->AbsolutePosition(), 0);
    });
}

frmRS485::~frmRS485() = default;

void frmRS485::setZebuSource(const QString& source)
{
    ctlZebuData->setRecordSource(source);
    fillZebuListe();
}

bool frmRS485::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtmaxZebu && event->type() == QEvent::FocusOut)
        txtmaxZebu_LostFocus();
    // The event is passed on in any case, so the line edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// Closing the window ends a running search at its next check.
void frmRS485::closeEvent(QCloseEvent* event)
{
    m_cancel = true;
    QDialog::closeEvent(event);
}

void frmRS485::reject()
{
    // Escape reaches a dialog here without a close event, so the running search has to be told
    // here as well.
    m_cancel = true;
    QDialog::reject();
}

// The abort button is enabled exactly when the three others are not. This keeps a half-filled
// result list from being stored and the stored terminals from being cleared during a search.
void frmRS485::setSearchButtons(bool searching)
{
    cmdZebusuchen->setEnabled(!searching);
    cmdZebuUebernehmen->setEnabled(!searching);
    cmdClearZebuData->setEnabled(!searching);
    cmdAbbrechen->setEnabled(searching);
}

void frmRS485::cmdZebusuchen_Click()
{
    // Another exchange is waiting: the search would share its reply text and timer.
    if (m_searching || Main::Busy())
        return;
    // Read once, before events can run: changing the field during the search has no effect. An
    // upper address of 10 means eleven probes, 0 to 10.
    const int upper = Rs485::SearchUpperAddress(txtmaxZebu->text());
    // Turns null when the dialog is deleted during the search. The handler then still runs, but
    // must not touch a member any more.
    QPointer<frmRS485> self(this);
    // Set before the first call that may process events, so that another click returns at the
    // check above.
    m_searching = true;
    // An earlier abort, or closing the window, leaves the flag set; without the reset the new
    // search would end at its first check.
    m_cancel = false;
    ctlZebuSuchListe->clear();
    cmdZebuUebernehmen->setEnabled(false);
    cmdClearZebuData->setEnabled(false);
    Main::SetReplyTimeout(Rs485::QueryTimeoutMs);

    // Lives until the handler returns, so it also spans endSearch() and its message box.
    Main::BusyScope busy;
    // If the port does not open, the loop is skipped and endSearch() reports address 0.
    bool lineLost = !Main::ReopenPort();
    setSearchButtons(true);
    int address = 0;
    // Every call below may run the event loop, where the window can be closed or deleted.
    const auto ended = [&] {
        // The order matters: m_cancel belongs to the dialog and may only be read once self is
        // known to be alive.
        return !self || m_cancel || Main::CloseRequested();
    };
    const auto lost = [&] {
        // A closed port counts as lost only if it cannot be opened again; otherwise the search
        // goes on with the reply it already has.
        return !Main::PortOpen() && !Main::ReopenPort();
    };
    for (; address <= upper && !lineLost; ++address) {
        QByteArray select = Rs485::SelectCommand(address);
        (void)Main::SendCommand(select, true, false);
        if (ended())
            break;
        QByteArray query = "?A";
        const QByteArray addressReply = Main::Getpara(query, Rs485::QueryTimeoutMs);
        // Taken over at once, because the variable is shared and the version query below may
        // change it before EvaluateProbe() needs the state of this query.
        const bool addressFailed = Variablen::bLinkFehler;
        if (ended())
            break;
        // A vanished line times out like an empty address; the search cannot go on then.
        if ((lineLost = lost()))
            break;
        // Stays empty unless the address was found, and EvaluateProbe() does not read it in that
        // case.
        QByteArray versionReply;
        // EvaluateProbe() reaches the same verdict again. It is needed here to decide on the
        // second query: a silent address then costs one timeout of 100 ms, not two.
        if (Rs485::JudgeAddressReply(address, addressReply, addressFailed) == Rs485::AddressVerdict::Found) {
            query = "?V";
            versionReply = Main::Getpara(query, Rs485::QueryTimeoutMs);
            if (ended())
                break;
            if ((lineLost = lost()))
                break;
        }
        const Rs485::SearchRow row =
            Rs485::EvaluateProbe(address, addressReply, addressFailed, versionReply, checksumNewer);

        // The row is added only after the checks above, so an aborted probe leaves none. The
        // constructor appends the item to the list, which then owns it.
        auto* item = new QTreeWidgetItem(ctlZebuSuchListe);
        item->setText(Beschreibung, row.beschreibung);
        item->setText(Testergebnis, row.testergebnis);
        item->setText(Rueckgabewert, fromAnsi(row.rueckgabewert));
        item->setText(Checksummenfaehig, QString::number(row.checksummenfaehig));
        // This check mark is what cmdZebuUebernehmen_Click() collects later; the user can change
        // it before that.
        item->setCheckState(Beschreibung, row.checked ? Qt::Checked : Qt::Unchecked);
        if (row.red) {
            for (int c = 0; c < ctlZebuSuchListe->columnCount(); ++c)
                item->setForeground(c, QColor(FailureColour));
        }
        // A receiver may close or delete the dialog, hence the check right behind it. The row is a
        // local value and stays usable.
        Q_EMIT addressProbed(address);
        if (ended())
            break;

        // A found terminal whose version check failed has both flags set and gets both displays,
        // the conflict last.
        if (row.showFound) {
            QByteArray show = Rs485::FoundDisplay(address);
            (void)Main::SendCommand(show, false, false);
            if (ended())
                break;
        }
        if (row.showConflict) {
            QByteArray show = Rs485::ConflictDisplay(address);
            (void)Main::SendCommand(show, false, false);
            if (ended())
                break;
        }
        // The next select and the reopening drop pending output, also what still sits in the
        // line's queue: let the display go out and give the terminals one bus pause to take it.
        if (row.showFound || row.showConflict) {
            Main::WaitOutputSent();
            // Waiting for the output may already have ended the search, and the bus pause is then
            // not worth waiting for.
            if (!ended())
                Main::WaitRs485Gap();
            if (ended())
                break;
        }
        // Reopening drops what colliding terminals left in the input.
        if (row.reopenPort && (lineLost = !Main::ReopenPort()))
            break;
    }
    // The dialog is gone, so endSearch() must not be called on it.
    if (!self)
        return;
    endSearch(lineLost, address);
}

// Flag and buttons are put back before the message box, because the box processes events and the
// dialog has to be in its idle state by then. An abort by the user brings no message.
void frmRS485::endSearch(bool lineLost, int address)
{
    Main::SetReplyTimeout(Rs485::SearchEndTimeoutMs);
    m_searching = false;
    setSearchButtons(false);
    if (lineLost)
        Dialogs::MsgBox(lineLostText(address), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
}

// Only sets the flag; the search sees it at its next check, which can come as late as the end of
// the query now waiting.
void frmRS485::cmdAbbrechen_Click() { m_cancel = true; }

void frmRS485::cmdZebuUebernehmen_Click()
{
    QList<ZebuRegistry::Entry> checked;
    for (int i = 0; i < ctlZebuSuchListe->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ctlZebuSuchListe->topLevelItem(i);
        if (item->checkState(Beschreibung) != Qt::Checked)
            continue;
        // The row number i serves as the address. That holds because the search clears the list
        // and adds one row for each address from 0 without gaps, so row 5 is address 5. Sorting
        // the list or leaving out silent addresses would break it.
        checked.append({i, item->text(Beschreibung), item->text(Checksummenfaehig) == QLatin1String("1")});
    }
    // A failed store does not end the handler: the refresh below then shows what the table really
    // holds.
    try {
        ZebuRegistry::Store(checked);
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(QStringLiteral("Die Terminals konnten nicht gespeichert werden: %1").arg(e.description),
                        Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
    }
    ctlZebuData->refresh();
    // There may be no record set, so the pointer is tested before the count. The last record
    // becomes the current one, and fillZebuListe() keeps that position.
    if (ctlZebuData->recordset() && ctlZebuData->recordset()->RecordCount() > 0)
        ctlZebuData->moveLast();
    fillZebuListe();
    Q_EMIT registryChanged();
}

void frmRS485::cmdClearZebuData_Click()
{
    // An empty table or a database error ends the clear silently; a write-protected
    // database is told, since the list would stay full for no visible reason.
    try {
        Database::requireWritable();
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
        return;
    }
    ZebuRegistry::ClearAll();
    ctlZebuData->refresh();
    fillZebuListe();
    Q_EMIT registryChanged();
}

void frmRS485::cmdZebuAktivieren_Click()
{
    // Holds for the choice "alle"; only the other radio button replaces it with the typed number.
    int address = Rs485::AllTerminals;
    if (ctlzebuaktiv[0]->isChecked()) {
        const long long typed = RoundWhole(Val(txtZebuAktiv->text()));
        // The range is checked before the cast to int. Otherwise 4294967297 would be cut to 1 and
        // pass as a valid address.
        if (typed < ZebuRegistry::MinAddress || typed > ZebuRegistry::MaxAddress) {
            Dialogs::MsgBox(QStringLiteral("Die Adresse muss eine ganze Zahl von %1 bis %2 sein.")
                                .arg(ZebuRegistry::MinAddress)
                                .arg(ZebuRegistry::MaxAddress),
                            Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
            return;
        }
        address = int(typed);
    }
    // Without a select command the stored version and flash state must stay too, so this returns
    // before both.
    if (Main::Busy())
        return;
    QByteArray select = Rs485::SelectCommand(address);
    (void)Main::SendCommand(select, true, false);
    // Version and flash state are read again from the newly selected terminal.
    Variablen::dFirmwareVersion = 0;
    Variablen::iFlashStatus = 2;
}

void frmRS485::txtmaxZebu_LostFocus()
{
    const QString limited = Rs485::LimitMaxZebu(txtmaxZebu->text());
    // Only a changed text is written back, since setText() moves the cursor and drops the undo
    // history. "300" becomes "127"; "12" is left alone.
    if (limited != txtmaxZebu->text())
        txtmaxZebu->setText(limited);
}

void frmRS485::ctlUpDownAdrZebu_DownClick() { txtZebuAktiv->setText(Rs485::SpinDown(txtZebuAktiv->text())); }
void frmRS485::ctlUpDownAdrZebu_UpClick() { txtZebuAktiv->setText(Rs485::SpinUp(txtZebuAktiv->text())); }

void frmRS485::cmdOK_Click()
{
    // accept() only hides the dialog; without the flag a running search would carry on behind it.
    m_cancel = true;
    accept();
}

// Rebuilds the grid from the record set. The set is shared with the data control, so its position
// is remembered first and restored after the walk.
void frmRS485::fillZebuListe()
{
    Recordset* rs = ctlZebuData->recordset();
    // Must be set before the first change to the grid: each item set below fires cellChanged,
    // which would otherwise be written back as an edit.
    m_filling = true;
    ctlZebuListe->setRowCount(0);
    // Emptied together with the rows, so that index and grid row stay the same number.
    m_rowKeys.clear();
    if (rs) {
        // An invalid value stands for "no current record"; the first record is then made current
        // at the end.
        const QVariant current = rs->hasCurrent() ? rs->Bookmark() : QVariant();
        try {
            if (rs->RecordCount() > 0) {
                for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                    const int row = ctlZebuListe->rowCount();
                    ctlZebuListe->insertRow(row);
                    // Appended in step with insertRow(), so m_rowKeys.at(row) always finds the
                    // record shown in that row.
                    m_rowKeys.append(rs->Bookmark());
                    ctlZebuListe->setItem(row, Adresse, new QTableWidgetItem(rs->Field("Adresse").toString()));
                    ctlZebuListe->setItem(row, Bezeichnung, new QTableWidgetItem(rs->Field("Bezeichnung").toString()));
                    for (const int column : {int(Aktiv), int(Checksum)}) {
                        auto* flag = new QTableWidgetItem;
                        // Without ItemIsEditable the cell can be ticked but not typed into.
                        flag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
                        // Any value other than 0 counts as set; a stored -1 is shown ticked as
                        // well, and ticking a cell writes 1.
                        const bool yes = rs->Field(column == Aktiv ? "aktiv" : "Checksum").toInt() != 0;
                        flag->setCheckState(yes ? Qt::Checked : Qt::Unchecked);
                        ctlZebuListe->setItem(row, column, flag);
                    }
                }
                // The walk has run to the end of the set, where no record is current, so a
                // position has to be chosen again.
                if (current.isValid())
                    rs->setBookmark(current);
                else
                    rs->MoveFirst();
            }
        } catch (const VarnuError& e) {
            Dialogs::MsgBox(
                QStringLiteral("Die gespeicherten Terminals können nicht gelesen werden: %1").arg(e.description),
                Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
        }
    }
    // Stands behind the catch, so a failed read does not leave the flag set and every later edit
    // ignored.
    m_filling = false;
}

// The grid's own editing of table ZEBU: one field per edit, checked before it is written.
void frmRS485::zebuListeChanged(int row, int column)
{
    // Ignores changes made by fillZebuListe() and rows that have no record key.
    if (m_filling || row < 0 || row >= m_rowKeys.size())
        return;
    Recordset* rs = ctlZebuData->recordset();
    const QTableWidgetItem* item = ctlZebuListe->item(row, column);
    if (!rs || !item)
        return;
    QVariant value;
    QString field;
    switch (column) {
    case Adresse: {
        // Collects the addresses of the other rows for the check. The edited row is left out, or
        // its new address would clash with itself: with 1 and 5 stored, editing the first row
        // passes only 5.
        QList<int> others;
        for (int r = 0; r < ctlZebuListe->rowCount(); ++r) {
            if (r != row && ctlZebuListe->item(r, Adresse))
                others.append(ctlZebuListe->item(r, Adresse)->text().toInt());
        }
        const QString problem = ZebuRegistry::AddressProblem(item->text(), others);
        if (!problem.isEmpty()) {
            Dialogs::MsgBox(problem, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
            refillLater(); // shows the stored value again
            return;
        }
        field = QStringLiteral("Adresse");
        value = item->text().trimmed().toInt();
        break;
    }
    case Bezeichnung:
        field = QStringLiteral("Bezeichnung");
        value = item->text();
        break;
    // Both tick columns end here; toggling a check mark fires cellChanged just as typing does.
    default:
        field = column == Aktiv ? QStringLiteral("aktiv") : QStringLiteral("Checksum");
        value = item->checkState() == Qt::Checked ? 1 : 0;
        break;
    }
    try {
        // The current record need not be the edited one, since the data control moves on its own.
        // The bookmark therefore comes first, and Edit() then opens that record.
        rs->setBookmark(m_rowKeys.at(row));
        rs->Edit();
        rs->setField(field, value);
        rs->Update();
    } catch (const VarnuError& e) {
        // The error may have come before Edit() took effect, and then there is nothing to cancel.
        // An edit left open would otherwise stay pending in the shared record set.
        if (rs->isEditing())
            rs->CancelUpdate();
        Dialogs::MsgBox(QStringLiteral("Die Änderung konnte nicht gespeichert werden: %1").arg(e.description),
                        Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
    }
    // Runs after a failure too, so the cell goes back to the stored value.
    refillLater();
    Q_EMIT registryChanged();
}

// Re-reads the data control and the grid once the grid has finished its edit (its items
// must not be replaced while it is still committing one).
void frmRS485::refillLater()
{
    // With this as the context object, Qt drops the queued call if the dialog is destroyed before
    // it runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The order matters: fillZebuListe() only reads the record set, so the data control
            // has to be refreshed first.
            ctlZebuData->refresh();
            fillZebuListe();
        },
        Qt::QueuedConnection);
}
