/*
 * Lets the user test the terminal's keyboard, teach it key replacements and store them as recoding
 * tables in the database. m_liste holds the working pairs: GetATtab fills it from key presses,
 * DisplayATTab from a record or a terminal's report, and showList must follow each change to keep
 * the grid in step. Saving and sending both build their command from m_liste and the number field.
 * m_ownMove and m_picking keep the page's own record moves and list changes from starting another
 * display. Input goes to receiveTest, except while GetATtab reads the keys itself.
 */
#include "attastaturpage.h"

#include "keyboard/matrixstate.h"
#include "keyboard/tablerecord.h"
#include "keyboard/ui/keyboardpagecommon.h"
#include "link/link.h"
#include "link/main.h"
#include "link/variablen.h"
#include "macros/savemakro.h"
#include "platform/ansi.h"
#include "platform/recordset.h"
#include "link/portcalls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"
#include "settings/terminalmemory.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

using namespace keyboard;

namespace {
QLabel* plainLabel(const QString& text, const QString& name)
{
    auto* label = named(new QLabel(text), name);
    // Received characters such as "<" must appear as typed, not be taken as rich text markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

ATTastaturPage::ATTastaturPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("ATTastaturPage");
    SSFrame1 = named(new QGroupBox(QStringLiteral("Umkodiertabelle"), this), "SSFrame1");
    SSFrame2 = named(new QGroupBox(QStringLiteral("AT-Tastatur"), this), "SSFrame2");

    cboATTabBez = named(new QComboBox, "cboATTabBez");
    cboATTabBez->setMinimumWidth(160);
    txtATTastNr = named(new QLineEdit, "txtATTastNr");
    cmdATRead = named(new QPushButton(QStringLiteral("vom Mini-Terminal lesen")), "cmdATRead");
    cmdSetATTab = named(new QPushButton(QString::fromUtf8("übertragen + aktivieren")), "cmdSetATTab");
    cmdClearATTast = named(new QPushButton(QString::fromUtf8("Tabelle im Display löschen")), "cmdClearATTast");
    ctlATData = named(new DataControl, "ctlATData");
    ctlATData->setCaption(QStringLiteral("(Datenbank)"));
    auto* tables = new QGridLayout(SSFrame1);
    tables->addWidget(named(new QLabel(QStringLiteral("Tastatur-Tabelle :")), "Label2"), 0, 0);
    tables->addWidget(cboATTabBez, 0, 1);
    tables->addWidget(named(new QLabel(QStringLiteral("Nummer im Display")), "Label3"), 1, 0);
    tables->addWidget(txtATTastNr, 1, 1);
    tables->addWidget(cmdATRead, 2, 0, 1, 2);
    tables->addWidget(cmdSetATTab, 3, 0, 1, 2);
    tables->addWidget(cmdClearATTast, 4, 0, 1, 2);
    tables->addWidget(ctlATData, 5, 0, 1, 2);
    tables->setRowStretch(6, 1);

    cmdATTab = named(new QTabWidget, "cmdATTab");
    // tab 0 "testen"
    auto* testen = new QWidget;
    lblATKlartext = plainLabel({}, "lblATKlartext");
    lblATKlartext->setWordWrap(true);
    lblAThexcode = plainLabel({}, "lblAThexcode");
    cmdATKlartextclear = named(new QPushButton(QString::fromUtf8("löschen")), "cmdATKlartextclear");
    auto* testLayout = new QGridLayout(testen);
    testLayout->addWidget(named(new QLabel(QStringLiteral("Testfeld")), "Label4"), 0, 0, 1, 2);
    testLayout->addWidget(named(new QLabel(QStringLiteral("Klartext")), "Label52"), 1, 0);
    testLayout->addWidget(lblATKlartext, 1, 1);
    testLayout->addWidget(named(new QLabel(QStringLiteral("Hex-Code")), "Label33"), 2, 0);
    testLayout->addWidget(lblAThexcode, 2, 1);
    testLayout->addWidget(cmdATKlartextclear, 3, 0);
    testLayout->setRowStretch(4, 1);
    testLayout->setColumnStretch(1, 1);
    cmdATTab->addTab(testen, QStringLiteral("testen"));

    // tab 1 "umkodieren"
    auto* umkodieren = new QWidget;
    auto* frame2 = named(new QGroupBox, "Frame2");
    ctlATTabListe = named(new QTableWidget(1, 4), "ctlATTabListe");
    ctlATTabListe->verticalHeader()->hide();
    ctlATTabListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lblATalterCodePfeil = named(new QLabel(QString::fromUtf8("→")), "lblATalterCodePfeil");
    lblATneuerCodePfeil = named(new QLabel(QString::fromUtf8("→")), "lblATneuerCodePfeil");
    lblATalterCodePfeil->hide();
    lblATneuerCodePfeil->hide();
    lblATalterCode = plainLabel({}, "lblATalterCode");
    lblATneuerCode = plainLabel({}, "lblATneuerCode");
    cmdATumkodierenStart = named(new QPushButton(QStringLiteral("beginnen")), "cmdATumkodierenStart");
    cmdATumkodierenEnde = named(new QPushButton(QStringLiteral("fertig")), "cmdATumkodierenEnde");
    auto* learn = new QGridLayout(frame2);
    learn->addWidget(named(new QLabel(QStringLiteral("Liste")), "Label53"), 0, 0);
    learn->addWidget(ctlATTabListe, 1, 0, 6, 1);
    learn->addWidget(named(new QLabel(QStringLiteral("auf am Mini-Terminal angeschlossener Tastatur :")), "Label6"), 1,
                     1, 1, 3);
    learn->addWidget(named(new QLabel(QString::fromUtf8("zu ändernde Taste drücken :")), "Label31"), 2, 2);
    learn->addWidget(lblATalterCodePfeil, 2, 1);
    learn->addWidget(lblATalterCode, 2, 3);
    learn->addWidget(named(new QLabel(QStringLiteral("neue Taste drücken :")), "Label32"), 3, 2);
    learn->addWidget(lblATneuerCodePfeil, 3, 1);
    learn->addWidget(lblATneuerCode, 3, 3);
    learn->addWidget(cmdATumkodierenStart, 4, 2);
    learn->addWidget(cmdATumkodierenEnde, 4, 3);
    learn->setRowStretch(5, 1);
    auto* umkodierenLayout = new QVBoxLayout(umkodieren);
    umkodierenLayout->addWidget(frame2);
    cmdATTab->addTab(umkodieren, QStringLiteral("umkodieren"));
    auto* atLayout = new QVBoxLayout(SSFrame2);
    atLayout->addWidget(cmdATTab);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(SSFrame1, 0, Qt::AlignTop);
    layout->addWidget(SSFrame2, 1);

    // A move with the arrows of the data control shows that table, as a pick of its name does.
    connect(ctlATData, &DataControl::Reposition, this, [this] {
        // Saving, creating, picking, deleting and binding can move the record themselves and raise
        // m_ownMove; a display from here would then overwrite the learned pairs or draw twice.
        if (m_ownMove)
            return;
        selectNameOf(cboATTabBez, ctlATData->recordset());
        DisplayATTab({});
    });
    // currentIndexChanged also fires when code changes the list, so m_picking masks the insertion
    // in NewATTab.
    connect(cboATTabBez, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_picking)
            cboATTabBez_Click();
    });
    connect(cmdATumkodierenStart, &QPushButton::clicked, this, &ATTastaturPage::cmdATumkodierenStart_Click);
    connect(cmdATumkodierenEnde, &QPushButton::clicked, this, &ATTastaturPage::cmdATumkodierenEnde_Click);
    connect(cmdSetATTab, &QPushButton::clicked, this, &ATTastaturPage::cmdSetATTab_Click);
    connect(cmdClearATTast, &QPushButton::clicked, this, &ATTastaturPage::cmdClearATTast_Click);
    connect(cmdATRead, &QPushButton::clicked, this, &ATTastaturPage::cmdATRead_Click);
    connect(cmdATKlartextclear, &QPushButton::clicked, this, &ATTastaturPage::cmdATKlartextclear_Click);
    connect(cmdATTab, &QTabWidget::tabBarClicked, this, &ATTastaturPage::cmdATTab_Click);

    // The receiver captures this, so the destructor has to replace it with an empty one.
    Link::instance().registerReceiver(this, [this] { receiveTest(Main::TakeInput()); });
}

ATTastaturPage::~ATTastaturPage()
{
    // Tells a learning loop that is still waiting further up the call stack to stop; it then finds
    // its QPointer empty and returns.
    bUmkodierenEnde = true;
    Link::instance().registerReceiver(this, {});
}

void ATTastaturPage::writeGridHeader()
{
    ctlATTabListe->setHorizontalHeaderLabels(
        {QStringLiteral("Taste"), QStringLiteral("ASCII-Code"), QStringLiteral("Taste"), QStringLiteral("ASCII-Code")});
    // 1440 twips make an inch, so a column of 1440 would be 96 pixels wide at 96 dpi.
    const int width = int(std::lround(kColumnTwips * logicalDpiX() / 1440.0));
    for (int c = 0; c < 4; ++c)
        ctlATTabListe->setColumnWidth(c, width);
    if (ctlATTabListe->rowCount() < 1)
        ctlATTabListe->setRowCount(1);
    ctlATTabListe->setCurrentCell(0, 0);
}

void ATTastaturPage::bindData(const QString& source)
{
    // Moves caused by the new source do not reach DisplayATTab, so the grid keeps its pairs.
    const QScopedValueRollback own(m_ownMove, true);
    ctlATData->setRecordSource(source);
    ctlATData->bind(txtATTastNr, QStringLiteral("Nr_im_Display"));
}

void ATTastaturPage::pageShown() { lblATKlartext->clear(); }

int ATTastaturPage::tableNumber() const { return tableNumberOf(txtATTastNr->text()); }

void ATTastaturPage::showList()
{
    const QVector<ATPaar>& paare = m_liste.paare();
    ctlATTabListe->clearContents();
    // One empty row follows the pairs and takes the selection: two pairs give three rows with row
    // 2 current.
    ctlATTabListe->setRowCount(int(paare.size()) + 1);
    for (int row = 0; row < paare.size(); ++row) {
        const ATPaar& p = paare[row];
        const QStringList cells{keyCharacter(p.alt), QString::number(p.alt), keyCharacter(p.neu),
                                QString::number(p.neu)};
        for (int c = 0; c < 4; ++c)
            ctlATTabListe->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    ctlATTabListe->setCurrentCell(int(paare.size()), 0);
}

// ---- test field

void ATTastaturPage::receiveTest(const QByteArray& chunk)
{
    lblATKlartext->setText(lblATKlartext->text() + fromAnsi(chunk));
    if (!chunk.isEmpty())
        lblAThexcode->setText(QString::number(quint8(chunk.at(0))));
}

void ATTastaturPage::cmdATKlartextclear_Click() { lblATKlartext->clear(); }

void ATTastaturPage::cmdATTab_Click(int tab)
{
    // The learning loop takes the input itself, so a click on the test tab must not switch the
    // receive events back on meanwhile. Tab index -1, a click beside the tabs, is ignored too.
    if (tab != 0 || m_learning)
        return;
    Main::SetReceiveEvents(true);
}

// ---- learning

void ATTastaturPage::cmdATumkodierenStart_Click()
{
    // Tested before the list is emptied, so a second click or another running action does not cost
    // the pairs.
    if (m_learning || Main::Busy())
        return;
    m_liste.leeren();
    showList();
    GetATtab();
}

// Sets the flag only; GetATtab sees it once processEvents returns.
void ATTastaturPage::cmdATumkodierenEnde_Click() { bUmkodierenEnde = true; }

// Reads pairs of keys, old then new, until the user finishes, the port closes, or the program or
// window goes away. It blocks its caller but runs the event loop meanwhile, so slots of this page
// can run in between; m_learning turns away a second start.
void ATTastaturPage::GetATtab()
{
    if (m_learning || Main::Busy())
        return;
    if (!Main::PortOpen()) {
        Dialogs::MsgBox(sendFailureText() + QStringLiteral(" / GetATtab"));
        return;
    }
    // The loop lets the user interface run: the page, its window or the port may be gone when
    // a pass returns, so each is looked at again before use.
    const QPointer<ATTastaturPage> self(this);
    const QPointer<QWidget> top(window());
    // A window that was not visible at the start would otherwise end the loop at once, so its
    // visibility counts only if it was shown.
    const bool topShown = top && top->isVisible();
    const Main::BusyScope busy; // other terminal actions wait while the keys are read here
    m_learning = true;
    cmdATumkodierenStart->setEnabled(false);
    bUmkodierenEnde = false;
    const auto ended = [&] {
        // self comes first because the flag after it is a member of the page, which may be gone.
        return !self || self->bUmkodierenEnde || Main::CloseRequested() || !Main::PortOpen()
            || (topShown && (!top || !top->isVisible()));
    };
    // Waits for the first character of the next chunk (the rest of the chunk is dropped with
    // the cleared buffer); -1 when the loop is to end meanwhile.
    const auto nextKey = [&]() -> int {
        (void)Main::DiscardInput();
        while (!ended()) {
            const QByteArray got = Main::TakeInput();
            if (!got.isEmpty())
                return quint8(got.at(0));
            // Sleeps until an event arrives, such as a click on the finish button, and then the
            // end conditions are tested again.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return -1;
    };
    // With the events left on, receiveTest could take a chunk before nextKey sees it.
    if (!ended())
        Main::SetReceiveEvents(false);

    while (!ended()) {
        lblATalterCodePfeil->show();
        lblATneuerCodePfeil->hide();
        lblATalterCode->clear();
        lblATneuerCode->clear();
        const int alt = nextKey();
        // The page may have been deleted during the wait; no member may be touched then.
        if (!self)
            return;
        if (alt >= 0)
            lblATalterCode->setText(keyLabel(alt));
        lblATalterCodePfeil->hide();
        lblATneuerCodePfeil->show();
        const int neu = alt >= 0 ? nextKey() : -1;
        if (!self)
            return;
        if (neu >= 0)
            lblATneuerCode->setText(keyLabel(neu));
        // A pair counts only when both keys came and nothing ended the loop: pressing 65 and then
        // finishing leaves the list as it was.
        if (ended() || alt < 0 || neu < 0)
            break;
        m_liste.lerne(alt, neu);
        showList();
    }

    // Reached only while the page exists; puts back the receive events for the test field and the
    // button for a new start.
    lblATalterCodePfeil->hide();
    lblATneuerCodePfeil->hide();
    Main::SetReceiveEvents(true);
    m_learning = false;
    cmdATumkodierenStart->setEnabled(true);
}

// ---- form methods

QByteArray ATTastaturPage::CreateATTab() const { return keyboard::CreateATTab(tableNumber(), m_liste.paare()); }

// Without text the current record supplies the table. An early return leaves m_liste and the grid
// untouched, which lets a new record with an empty value keep the pairs already learned.
void ATTastaturPage::DisplayATTab(const QByteArray& text)
{
    try {
        QByteArray table = text;
        if (table.isEmpty()) {
            Recordset* rs = ctlATData->recordset();
            if (!rs || !rs->hasCurrent())
                return;
            const QVariant wert = rs->Field(QStringLiteral("Wert"));
            if (wert.isNull() || wert.toString().isEmpty())
                return;
            table = toAnsi(wert.toString());
        }
        const ATTabAnzeige shown = ReadATTab(table);
        m_liste = ATLernListe(shown.paare);
        showList();
        if (!shown.error.isEmpty())
            Dialogs::MsgBox(shown.error + QStringLiteral(" / DisplayTTTab"));
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description + QStringLiteral(" / DisplayTTTab"));
    }
}

void ATTastaturPage::SaveATTab()
{
    const QScopedValueRollback own(m_ownMove, true);
    try {
        Recordset* rs = ctlATData->recordset();
        if (!rs || !rs->hasCurrent())
            throw VarnuError(ErrNo::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
        if (m_liste.leer())
            throw VarnuError(ErrNo::InvalidArgument, QStringLiteral("Keine Umkodiertabelle vorhanden"));
        const QString name =
            Dialogs::InputBox(tastTabPrompt(), {}, rs->Field(QStringLiteral("Bezeichnung")).toString());
        // An empty name ends the save before Edit, so the record is unchanged.
        if (name.isEmpty())
            return;
        // The zeros are the row and column masks, which belong to matrix tables only.
        keyboard::WriteTableRecord(*rs, name, {QStringLiteral("ATTab"), 0, 0, tableNumber(), fromAnsi(CreateATTab())});
        ctlATData->refreshBound();
        // Renaming the selected entry must not count as a pick, which would load the record again.
        const QSignalBlocker block(cboATTabBez);
        replaceSelectedName(cboATTabBez, name);
    } catch (const VarnuError& e) {
        // WriteTableRecord can fail between Edit and Update; the open edit is dropped so that it
        // does not linger on the record.
        if (Recordset* rs = ctlATData->recordset(); rs && rs->isEditing())
            rs->CancelUpdate();
        Dialogs::MsgBox(e.description + QStringLiteral(" / SaveATTab"));
    }
}

void ATTastaturPage::NewATTab()
{
    const QScopedValueRollback own(m_ownMove, true);
    try {
        Recordset* rs = ctlATData->recordset();
        if (!rs)
            throw VarnuError(ErrNo::NotOpen, QStringLiteral("Datenbank nicht geöffnet"));
        newTableRecord(*rs, QStringLiteral("ATTab"));
        {
            const QScopedValueRollback picking(m_picking, true);
            insertSortedName(cboATTabBez, MakroTabelle::NeuerName);
        }
        // Going through -1 makes the next call a real change; if entry 0 were current already, no
        // signal would come. cboATTabBez_Click ignores the -1.
        cboATTabBez->setCurrentIndex(-1);
        cboATTabBez->setCurrentIndex(0); // the pick; the new record's empty value keeps the grid
        ctlATData->refreshBound();
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description + QStringLiteral(" / NewATTab"));
    }
}

void ATTastaturPage::cboATTabBez_Click()
{
    // MoveToTable moves the record, and the Reposition handler would display the table a second
    // time.
    const QScopedValueRollback own(m_ownMove, true);
    Recordset* rs = ctlATData->recordset();
    if (!rs || cboATTabBez->currentIndex() < 0)
        return;
    try {
        keyboard::MoveToTable(*rs, cboATTabBez->currentText());
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description + QStringLiteral(" / DisplayTTTab"));
        return;
    }
    DisplayATTab({});
}

// ---- terminal

void ATTastaturPage::cmdSetATTab_Click()
{
    if (Main::Busy())
        return;
    if (m_liste.leer()) {
        Dialogs::MsgBox(QStringLiteral("Keine Umkodiertabelle vorhanden"));
        return;
    }
    // Both commands take their number from txtATTastNr, so the table activated is the one just
    // sent.
    const QByteArray cmd = CreateATTab();
    transferAndActivate(cmd, tableCommand("EAK", tableNumber()), QStringLiteral(" / cmdSetATTab"));
}

void ATTastaturPage::cmdClearATTast_Click()
{
    // The command goes to the terminal alone; the grid and the record stay as they are.
    if (Main::Busy())
        return;
    (void)sendAcknowledged(tableCommand("EDK", tableNumber()), QStringLiteral(" / cmdClearATTast"));
}

void ATTastaturPage::cmdATRead_Click()
{
    if (Main::Busy())
        return;
    QByteArray query = "EA?";
    const QByteArray reply = Main::Getpara(query);
    // Copied at once, because the message box lets events run and another action could change the
    // shared flag.
    const bool failed = Variablen::bLinkFehler;
    Dialogs::MsgBox(fromAnsi(reply));
    if (failed)
        return;
    // A terminal that reports its active table with it: the grid shows that table.
    const QByteArray table = reportedTable(reply);
    // A reply without a table must not reach DisplayATTab, which would take the empty text as a
    // request for the current record.
    if (!table.isEmpty())
        DisplayATTab(table);
}

// True means the button is handled here, even when it does nothing; false leaves it to the caller.
bool ATTastaturPage::toolbar(int index)
{
    switch (index) {
    case 6: NewATTab(); return true;
    case 8: SaveATTab(); return true;
    case 11: return true; // "als Makro speichern" does nothing here
    case 12: {
        // Record moves during the deletion are not to be answered by the Reposition handler.
        const QScopedValueRollback own(m_ownMove, true);
        deleteCurrentTable(ctlATData, cboATTabBez);
        return true;
    }
    default: return false;
    }
}
