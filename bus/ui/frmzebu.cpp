/*
 * Shows the bus terminals as checkable rows, transmits a drawing to them and colours the rows by
 * the result. The tree items hold the row data: rows() copies them into a list, bus::SendRS485
 * works on that copy, and Line::rowDone brings each finished row back through showRow. Events are
 * processed during a transmission, so the window can be closed or destroyed while SendRS485 is
 * still on the stack; the QPointer guards and the three flags cover this. Buttons, Esc and the
 * close box all end in unload().
 */
#include "frmzebu.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "link/main.h"
#include "link/variablen.h"

namespace {
constexpr int AdresseRole = Qt::UserRole;      // first hidden value
constexpr int ChecksumRole = Qt::UserRole + 1; // second hidden value
// Kept as data so that rows() can return the colour without reading it back from the item's brush.
constexpr int ColourRole = Qt::UserRole + 2;   // bus::RowColour of the last transmission
} // namespace

// The transport for one transmission. It lives on the stack of SendRS485, so that nothing of
// the window is touched once the window has gone during one of the waits.
class frmZebu::Line final : public bus::BusLine {
public:
    explicit Line(frmZebu* window) : m_window(window) {}
    void send(const QByteArray& text) override
    {
        QByteArray cmd = text;
        Variablen::bLinkFehler = Main::SendCommand(cmd, false, false);
    }
    QByteArray query(const QByteArray& text) override
    {
        QByteArray q = text;
        return Main::Getpara(q);
    }
    void wait(int ms) override
    {
        Main::Wait(ms, [this] { return cancelled(); });
    }
    void rowDone(int index, const bus::ZebuRow& row) override
    {
        // With the window gone there is nothing to paint; the caller learns of it from
        // cancelled().
        if (!m_window)
            return;
        m_window->showRow(index, row);
        // Paints the row at once and lets clicks through, so that "abbrechen" can take effect
        // between two rows.
        QCoreApplication::processEvents();
    }
    // The null test comes first because it guards the dereference after it; a destroyed window
    // counts as cancelled.
    bool cancelled() const override { return !m_window || m_window->m_unloadRequested || Main::CloseRequested(); }

private:
    QPointer<frmZebu> m_window;
};

// The list has at least one row even when the source is empty or cannot be read, since
// bus::LoadRows then supplies the standard row.
frmZebu::frmZebu(Hooks hooks, const QString& source, QWidget* parent) : QDialog(parent), m_hooks(std::move(hooks))
{
    setObjectName("frmZebu");
    setWindowTitle(QString::fromUtf8("Terminals auswählen"));
    setModal(false);

    ctlZebuAktivliste = new QTreeWidget(this);
    ctlZebuAktivliste->setObjectName("ctlZebuAktivliste");
    ctlZebuAktivliste->setAccessibleName(QStringLiteral("anzusprechendeTerminals"));
    ctlZebuAktivliste->setColumnCount(1);
    ctlZebuAktivliste->setHeaderLabels({QStringLiteral("Bezeichnung")});
    ctlZebuAktivliste->setRootIsDecorated(false);
    cmdZebuAlleAktiv = new QPushButton(QStringLiteral("alle"), this);
    cmdZebuAlleAktiv->setObjectName("cmdZebuAlleAktiv");
    cmdZebuKeinsAktiv = new QPushButton(QStringLiteral("keines"), this);
    cmdZebuKeinsAktiv->setObjectName("cmdZebuKeinsAktiv");
    cmdSenden = new QPushButton(QString::fromUtf8("übertragen"), this);
    cmdSenden->setObjectName("cmdSenden");
    cmdAbbruch = new QPushButton(QStringLiteral("abbrechen"), this);
    cmdAbbruch->setObjectName("cmdAbbruch");
    Label2 = new QLabel(QString::fromUtf8("grün : erfolgreiche, rot fehlerhafte Übertragung"), this);
    Label2->setObjectName("Label2");
    lblMomentbitte = new QLabel(QString::fromUtf8("Moment bitte, Übertragung läuft"), this);
    lblMomentbitte->setObjectName("lblMomentbitte");
    lblMomentbitte->hide();

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdZebuAlleAktiv, cmdZebuKeinsAktiv, cmdSenden, cmdAbbruch}) {
        // Push buttons in a QDialog are auto-default; without this, Enter in the list could press
        // one of them and start a transmission.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(ctlZebuAktivliste, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(Label2);
    layout->addWidget(lblMomentbitte);

    connect(cmdZebuAlleAktiv, &QPushButton::clicked, this, &frmZebu::cmdZebuAlleAktiv_Click);
    connect(cmdZebuKeinsAktiv, &QPushButton::clicked, this, &frmZebu::cmdZebuKeinsAktiv_Click);
    connect(cmdSenden, &QPushButton::clicked, this, &frmZebu::cmdSenden_Click);
    connect(cmdAbbruch, &QPushButton::clicked, this, &frmZebu::cmdAbbruch_Click);
    connect(ctlZebuAktivliste, &QTreeWidget::itemClicked, this, &frmZebu::ctlZebuAktivliste_ItemClick);

    // Form_Load: no row highlighted, so that the colours stay visible.
    for (const bus::ZebuRow& row : bus::LoadRows(source))
        addRow(row);
    ctlZebuAktivliste->clearSelection();
}

frmZebu::~frmZebu() = default;

// Name, address and checksum flag are written once here; check mark and colour go through showRow,
// which also runs after each transmission.
void frmZebu::addRow(const bus::ZebuRow& row)
{
    auto* item = new QTreeWidgetItem(ctlZebuAktivliste, {row.Bezeichnung});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setData(0, AdresseRole, row.Adresse);
    item->setData(0, ChecksumRole, row.Checksum);
    // The item's constructor has already appended it to the tree, so its index is the count less
    // one: 2 for the third row.
    showRow(ctlZebuAktivliste->topLevelItemCount() - 1, row);
}

// RowColour::Unchanged leaves the foreground as it is. A row that takes no part in a transmission
// therefore keeps the colour of an earlier one.
void frmZebu::showRow(int index, const bus::ZebuRow& row)
{
    QTreeWidgetItem* item = ctlZebuAktivliste->topLevelItem(index);
    if (!item)
        return;
    item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
    item->setData(0, ColourRole, int(row.colour));
    if (row.colour == bus::RowColour::Green)
        item->setForeground(0, bus::Gruen);
    else if (row.colour == bus::RowColour::Red)
        item->setForeground(0, bus::Hellrot);
}

// The list follows the order of the tree, so a list index is also the item's index; rowDone relies
// on this when it hands the index to showRow.
QList<bus::ZebuRow> frmZebu::rows() const
{
    QList<bus::ZebuRow> list;
    for (int i = 0; i < ctlZebuAktivliste->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ctlZebuAktivliste->topLevelItem(i);
        list.append({item->text(0), item->data(0, AdresseRole).toInt(), item->data(0, ChecksumRole).toBool(),
                     item->checkState(0) == Qt::Checked, bus::RowColour(item->data(0, ColourRole).toInt())});
    }
    return list;
}

void frmZebu::Uebertragen()
{
    if (m_sending)
        return;
    if (ctlZebuAktivliste->topLevelItemCount() == 1) {
        // The window may be destroyed inside cmdSenden_Click, hence the guard. After a mismatch
        // that handler leaves the window open, so the unload() here takes it away; if it has
        // already unloaded, m_unloaded ends the second call at once.
        QPointer<frmZebu> self(this);
        cmdSenden_Click();
        if (self)
            unload();
        return;
    }
    show();
    raise();
    activateWindow();
}

// Reports a mismatch, not a cancellation: a run stopped before any wrong sum returns false.
bool frmZebu::SendRS485()
{
    QPointer<frmZebu> self(this);
    QList<bus::ZebuRow> list = rows();
    // Without a hook the sequence is empty and just the codes added by bus::Payload go out. The
    // hook may destroy the window, so self is tested before a member is used again.
    const QByteArray sequence = m_hooks.CreateMakrosequenz ? m_hooks.CreateMakrosequenz() : QByteArray();
    if (!self)
        return false;
    Line line(this);
    // From here on unload() records a request instead of deleting the window.
    m_sending = true;
    bus::TransmitResult result;
    {
        // User actions that would talk to the terminal meanwhile are refused, as during any wait.
        Main::BusyScope busy;
        result = bus::SendRS485(list, sequence, line);
    }
    if (self)
        m_sending = false;
    return result.mismatch;
}

void frmZebu::cmdSenden_Click()
{
    if (m_sending || Main::Busy())
        return;
    QPointer<frmZebu> self(this);
    cmdSenden->setEnabled(false);
    lblMomentbitte->show();
    const bool mismatch = SendRS485();
    if (!self)
        return; // the window went during a wait
    lblMomentbitte->hide();
    cmdSenden->setEnabled(true);
    // After a mismatch the window stays, with the failed rows red and still checked and the good
    // ones unchecked. If the second of three rows failed, the next click sends to that one alone.
    // A pending unload request is carried out here, now that m_sending is false.
    if (!mismatch || m_unloadRequested)
        unload();
}

// The check marks also choose the way of sending: with every row checked, bus::SendRS485
// broadcasts instead of addressing the terminals one by one.
void frmZebu::setAllChecked(bool on)
{
    for (int i = 0; i < ctlZebuAktivliste->topLevelItemCount(); ++i)
        ctlZebuAktivliste->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void frmZebu::cmdZebuAlleAktiv_Click() { setAllChecked(true); }
void frmZebu::cmdZebuKeinsAktiv_Click() { setAllChecked(false); }
void frmZebu::cmdAbbruch_Click() { unload(); }

void frmZebu::ctlZebuAktivliste_ItemClick(QTreeWidgetItem*) { ctlZebuAktivliste->clearSelection(); }

void frmZebu::unload()
{
    if (m_unloaded)
        return;
    hide();
    if (m_sending) {
        m_unloadRequested = true; // the transmission ends at its next look and unloads then
        return;
    }
    // Set before the hook runs, so that a nested unload() returns at once and the hook is called a
    // single time.
    m_unloaded = true;
    if (m_hooks.unloaded)
        m_hooks.unloaded();
    // Deferred because handlers of this object may still be on the stack, such as the click that
    // led here. The window must therefore live on the heap.
    deleteLater();
}

// Accepted even during a transmission: the window vanishes at once, but the object stays until
// cmdSenden_Click calls unload() again.
void frmZebu::closeEvent(QCloseEvent* event)
{
    event->accept();
    unload();
}

// QDialog::reject would just hide the dialog, without calling the unloaded hook or deleting the
// object.
void frmZebu::reject() { unload(); }
