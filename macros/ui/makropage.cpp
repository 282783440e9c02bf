/*
 * Shows the macros of table Makro as a checkable list beside tabs for writing, reading and
 * editing, and turns clicks into moves and edits on one Recordset kept by the data control. An
 * entry in the list leads to its record through a stored bookmark; when the record changes, the
 * data control's Reposition signal reloads the edit fields. Typed changes are written back by
 * keepEdits() before the record is left. Saving and adding run in MakroTabelle, which calls back
 * into the page for questions, messages and refreshes. Two flags keep the signals apart: m_filling
 * silences the handlers during programmatic changes, m_saving stops keepEdits() during a save.
 */
#include "makropage.h"

#include "macros/logging.h"
#include "macros/makroliste.h"
#include "macros/makrotransfer.h"
#include "macros/makroviews.h"
#include "platform/numeric.h"
#include "platform/recordset.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kBez = QStringLiteral("Bezeichnung");
const QString kTyp = QStringLiteral("Typ");
const QString kNr = QStringLiteral("Nr_im_Display");
const QString kWert = QStringLiteral("Wert");

constexpr int kNameRole = Qt::UserRole;         // the name as stored, to tell a rename from a check
constexpr int kBookmarkRole = Qt::UserRole + 1; // the entry's own record

// Only the name column is edited in place; the number column is shown, not typed into.
class NameOnlyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Item flags in a QTreeWidget apply to the whole row, so ItemIsEditable alone would open an
    // editor in the number column too. Returning nullptr makes the view skip editing there.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return index.column() == 0 ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
    }
};

// Returns the widget with its own type, so creation, naming and assignment fit in one expression.
// The object name is what findChild() and style sheets use to reach the control.
template <typename W> W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// A null or invalid value becomes an empty text, while a stored 0 or -1 is shown as that number.
// "No value" and "zero" therefore stay distinguishable in the list and in the edit field.
QString numberText(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); }
} // namespace

// The page is registered as the store only after buildUi(), because a save that arrives through
// MakroStore uses the list, the filter buttons and the data control at once.
MakroPage::MakroPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MakroPage"));
    buildUi();
    MakroStore::setInstance(this);
}

MakroPage::~MakroPage() = default;

// Widgets created without a parent get one when their layout is installed or when they are added
// to a tab or layout, so Qt deletes them with the page. Signals are connected last, when all
// controls the handlers touch exist and the preset values have been set.
void MakroPage::buildUi()
{
    ctlMakroliste = named(new QTreeWidget(this), QStringLiteral("ctlMakroliste"));
    ctlMakroliste->setColumnCount(2);
    ctlMakroliste->setHeaderLabels({QStringLiteral("Auswahl"), QStringLiteral("Nr im Display")});
    ctlMakroliste->setRootIsDecorated(false);
    ctlMakroliste->setUniformRowHeights(true); // keeps a list of thousands of entries cheap
    ctlMakroliste->setAllColumnsShowFocus(true);
    ctlMakroliste->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::SelectedClicked);
    ctlMakroliste->setItemDelegate(new NameOnlyDelegate(ctlMakroliste));
    ctlMakroliste->header()->setStretchLastSection(false);
    ctlMakroliste->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ctlMakroliste->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    ctlMakroliste->header()->resizeSection(1, 90);
    ctlMakroliste->setMinimumWidth(260);

    cmdSelectAllMakros = named(new QPushButton(QStringLiteral("alle"), this), QStringLiteral("cmdSelectAllMakros"));
    cmdSelectNoMakros = named(new QPushButton(QStringLiteral("keins"), this), QStringLiteral("cmdSelectNoMakros"));

    ctlMakroTab = named(new QTabWidget(this), QStringLiteral("ctlMakroTab"));

    // Tab 0 "Schreiben"
    auto* schreiben = new QWidget;
    m_filter = new QButtonGroup(this);
    // The position of a caption is also the button id and the index given to
    // MakroViews::recordSource(). A new filter therefore needs its caption at the matching place,
    // and the list must hold at least MakroViews::Count texts.
    const QStringList captions = {QStringLiteral("Alle"),
                                  QStringLiteral("Makros"),
                                  QStringLiteral("Umkodiertabellen Matrix"),
                                  QStringLiteral("Umkodiertabellen AT"),
                                  QStringLiteral("Zeichnungen"),
                                  QStringLiteral("aus Terminal gelesene")};
    auto* filterBox = new QVBoxLayout;
    for (int i = 0; i < MakroViews::Count; ++i) {
        auto* opt = named(new QRadioButton(captions[i]), QStringLiteral("chkMakroTyp(%1)").arg(i));
        m_filter->addButton(opt, i);
        chkMakroTyp.append(opt);
        filterBox->addWidget(opt);
    }
    // One filter has to be checked from the start: selectedFilter() returns checkedId(), which is
    // -1 when no button is checked, and view() passes that value on when it opens the first record
    // source.
    chkMakroTyp[MakroViews::Alle]->setChecked(true);
    cmdSetMakro =
        named(new QPushButton(QStringLiteral("ausgewählte Makros übertragen")), QStringLiteral("cmdSetMakro"));
    Frame5 = named(new QGroupBox, QStringLiteral("Frame5"));
    Label61 = named(new QLabel, QStringLiteral("Label61"));
    // Macro names are free text. Without this, QLabel would guess the format and could render a
    // name that looks like markup instead of showing its characters.
    Label61->setTextFormat(Qt::PlainText);
    cmdSetAutostartMakro =
        named(new QPushButton(QStringLiteral("als Autostart setzen")), QStringLiteral("cmdSetAutostartMakro"));
    auto* frame5Layout = new QVBoxLayout(Frame5);
    frame5Layout->addWidget(Label61);
    frame5Layout->addWidget(cmdSetAutostartMakro);
    auto* schreibenLayout = new QVBoxLayout(schreiben);
    schreibenLayout->addLayout(filterBox);
    schreibenLayout->addWidget(cmdSetMakro);
    schreibenLayout->addWidget(Frame5);
    schreibenLayout->addStretch();
    ctlMakroTab->addTab(schreiben, QStringLiteral("Schreiben"));

    // Tab 1 "Lesen"
    auto* lesen = new QWidget;
    cboMakroTyp = named(new QComboBox, QStringLiteral("cboMakroTyp"));
    // The type number is stored as item data and is one higher than the item's index, since the
    // loop starts at 1. Index 2, selected below, therefore stands for type 3.
    for (int t = 1; t <= MakroTransfer::kTypCount; ++t)
        cboMakroTyp->addItem(MakroTransfer::typName(t), t);
    cboMakroTyp->setCurrentIndex(2);
    txtMakroNrVon = named(new QLineEdit(QStringLiteral("0")), QStringLiteral("txtMakroNrVon"));
    txtMakroNrBis = named(new QLineEdit(QStringLiteral("20")), QStringLiteral("txtMakroNrBis"));
    txtMakroBezeichnung = named(new QLineEdit(QStringLiteral("Terminalmakro")), QStringLiteral("txtMakroBezeichnung"));
    cmdReadMakro =
        named(new QPushButton(QStringLiteral("Makros lesen   und speichern")), QStringLiteral("cmdReadMakro"));
    ctlFortschritt = named(new QProgressBar, QStringLiteral("ctlFortschritt"));
    ctlFortschritt->setTextVisible(false);
    ctlFortschritt->setVisible(false);
    auto* lesenLayout = new QGridLayout(lesen);
    lesenLayout->addWidget(named(new QLabel(QStringLiteral("Typ")), QStringLiteral("Label62")), 0, 0);
    lesenLayout->addWidget(cboMakroTyp, 0, 1, 1, 2);
    lesenLayout->addWidget(named(new QLabel(QStringLiteral("von Nr")), QStringLiteral("Label63")), 1, 0);
    lesenLayout->addWidget(txtMakroNrVon, 1, 1);
    lesenLayout->addWidget(named(new QLabel(QStringLiteral("bis Nr")), QStringLiteral("Label64")), 2, 0);
    lesenLayout->addWidget(txtMakroNrBis, 2, 1);
    lesenLayout->addWidget(named(new QLabel(QStringLiteral("Speichern unter Bezeichnung:")), QStringLiteral("Label65")),
                           3, 0, 1, 3);
    lesenLayout->addWidget(txtMakroBezeichnung, 4, 0, 1, 2);
    lesenLayout->addWidget(named(new QLabel(QStringLiteral("+ Typ + lfdNr")), QStringLiteral("Label66")), 4, 2);
    lesenLayout->addWidget(cmdReadMakro, 5, 0, 1, 3);
    lesenLayout->addWidget(ctlFortschritt, 6, 0, 1, 3);
    lesenLayout->setRowStretch(7, 1);
    ctlMakroTab->addTab(lesen, QStringLiteral("Lesen"));

    // Tab 2 "Bearbeiten"
    auto* bearbeiten = new QWidget;
    txtMakroBez = named(new QLineEdit, QStringLiteral("txtMakroBez"));
    txtMakroNr = named(new QLineEdit, QStringLiteral("txtMakroNr"));
    txtMakro = named(new QPlainTextEdit, QStringLiteral("txtMakro"));
    txtMakro->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdInsertESC = named(new QPushButton(QStringLiteral("'ESC' einfügen")), QStringLiteral("cmdInsertESC"));
    cmdMakroUpdate = named(new QPushButton(QStringLiteral("aktualisieren")), QStringLiteral("cmdMakroUpdate"));
    ctlMakroinTerminalaktualisieren =
        named(new QCheckBox(QStringLiteral("auch in Terminal")), QStringLiteral("ctlMakroinTerminalaktualisieren"));
    auto* bearbeitenLayout = new QGridLayout(bearbeiten);
    bearbeitenLayout->addWidget(named(new QLabel(QStringLiteral("Name")), QStringLiteral("Label49")), 0, 0);
    bearbeitenLayout->addWidget(txtMakroBez, 0, 1, 1, 2);
    bearbeitenLayout->addWidget(named(new QLabel(QStringLiteral("Nr im Display")), QStringLiteral("Label50")), 1, 0);
    bearbeitenLayout->addWidget(txtMakroNr, 1, 1);
    bearbeitenLayout->addWidget(named(new QLabel(QStringLiteral("Makro")), QStringLiteral("Label51")), 2, 0, 1, 3);
    bearbeitenLayout->addWidget(txtMakro, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdInsertESC);
    buttons->addWidget(cmdMakroUpdate);
    buttons->addWidget(ctlMakroinTerminalaktualisieren);
    buttons->addStretch();
    bearbeitenLayout->addLayout(buttons, 4, 0, 1, 3);
    ctlMakroData = named(new DataControl, QStringLiteral("ctlMakroData"));
    ctlMakroData->setCaption(QStringLiteral("Makro"));
    bearbeitenLayout->addWidget(ctlMakroData, 5, 0, 1, 3);
    bearbeitenLayout->setRowStretch(3, 1);
    ctlMakroTab->addTab(bearbeiten, QStringLiteral("Bearbeiten"));

    // "Mini-Terminal"
    SSFrame16 = named(new QGroupBox(QStringLiteral("Mini-Terminal")), QStringLiteral("SSFrame16"));
    txtMakroNrDisplay = named(new QLineEdit(QStringLiteral("-1")), QStringLiteral("txtMakroNrDisplay"));
    cmdPlayMakro = named(new QPushButton(QStringLiteral("Makro ausführen")), QStringLiteral("cmdPlayMakro"));
    cmdClearMakro = named(new QPushButton(QStringLiteral("Makro löschen")), QStringLiteral("cmdClearMakro"));
    auto* miniLayout = new QGridLayout(SSFrame16);
    miniLayout->addWidget(named(new QLabel(QStringLiteral("Nr:")), QStringLiteral("Label54")), 0, 0);
    miniLayout->addWidget(txtMakroNrDisplay, 0, 1);
    miniLayout->addWidget(cmdPlayMakro, 1, 0, 1, 2);
    miniLayout->addWidget(cmdClearMakro, 2, 0, 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(ctlMakroliste, 1);
    auto* selectRow = new QHBoxLayout;
    selectRow->addWidget(cmdSelectAllMakros);
    selectRow->addWidget(cmdSelectNoMakros);
    selectRow->addStretch();
    left->addLayout(selectRow);
    auto* right = new QVBoxLayout;
    right->addWidget(ctlMakroTab, 1);
    right->addWidget(SSFrame16);
    auto* page = new QHBoxLayout(this);
    page->addLayout(left, 1);
    page->addLayout(right, 2);

    connect(m_filter, &QButtonGroup::idClicked, this, &MakroPage::chkMakroTyp_Click);
    // Both signals are needed: currentItemChanged covers movement with the keyboard but stays
    // silent when the entry that is already current is clicked, which itemClicked reports. The
    // current item is null when the list is emptied, hence the check in the second handler.
    connect(ctlMakroliste, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { ctlMakroliste_ItemClick(item); });
    connect(ctlMakroliste, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_filling && item)
            ctlMakroliste_ItemClick(item);
    });
    // This signal also arrives when a check mark changes. ctlMakroliste_AfterLabelEdit() tells the
    // two apart by comparing the text with the stored name.
    connect(ctlMakroliste, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!m_filling && column == 0)
            ctlMakroliste_AfterLabelEdit(item);
    });
    connect(cmdSelectAllMakros, &QPushButton::clicked, this, &MakroPage::cmdSelectAllMakros_Click);
    connect(cmdSelectNoMakros, &QPushButton::clicked, this, &MakroPage::cmdSelectNoMakros_Click);
    connect(cmdInsertESC, &QPushButton::clicked, this, &MakroPage::cmdInsertESC_Click);
    connect(cmdMakroUpdate, &QPushButton::clicked, this, &MakroPage::cmdMakroUpdate_Click);
    connect(cmdSetMakro, &QPushButton::clicked, this, &MakroPage::cmdSetMakro_Click);
    connect(cmdSetAutostartMakro, &QPushButton::clicked, this, &MakroPage::cmdSetAutostartMakro_Click);
    connect(cmdPlayMakro, &QPushButton::clicked, this, &MakroPage::cmdPlayMakro_Click);
    connect(cmdClearMakro, &QPushButton::clicked, this, &MakroPage::cmdClearMakro_Click);
    connect(cmdReadMakro, &QPushButton::clicked, this, &MakroPage::cmdReadMakro_Click);
    // Validate stores pending edits and Reposition loads the fields of the record now current.
    // While the list is filled both are ignored, otherwise walking the view would reload the
    // fields for each record. During SaveMakro only Validate is ignored, so its moves through the
    // view do not write the typed text into records they pass.
    connect(ctlMakroData, &DataControl::Validate, this, [this] {
        if (!m_filling && !m_saving)
            keepEdits();
    });
    connect(ctlMakroData, &DataControl::Reposition, this, [this] {
        if (!m_filling)
            refreshFields();
    });
    txtMakroBez->installEventFilter(this);
    txtMakroNrVon->installEventFilter(this);
}

// Opens the record source of the checked filter on first use and afterwards returns the same data
// control's recordset. The control keeps it; callers only borrow the reference. refreshFields()
// and keepEdits() ask the control directly instead, so they never open a view themselves.
Recordset& MakroPage::view()
{
    if (!ctlMakroData->recordset())
        ctlMakroData->setRecordSource(MakroViews::recordSource(selectedFilter()));
    return *ctlMakroData->recordset();
}

void MakroPage::pageShown() { ctlMakroliste->setFocus(); }

bool MakroPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtMakroBez)
            txtMakroBez_LostFocus();
        else if (watched == txtMakroNrVon)
            txtMakroNrVon_LostFocus();
    }
    // The base implementation returns false, so the line edits still receive the FocusOut event
    // and can hide their cursor as usual.
    return QWidget::eventFilter(watched, event);
}

// ---- bound fields ----

void MakroPage::refreshFields()
{
    Recordset* rs = ctlMakroData->recordset();
    if (!rs || !rs->hasCurrent()) {
        txtMakroBez->clear();
        txtMakroNr->clear();
        txtMakro->clear();
        txtMakro->document()->setModified(false);
        Label61->clear();
        return;
    }
    try {
        const QString name = rs->Field(kBez).toString();
        txtMakroBez->setText(name);
        txtMakroNr->setText(numberText(rs->Field(kNr)));
        txtMakro->setPlainText(rs->Field(kWert).toString());
        Label61->setText(name);
    } catch (const VarnuError& e) {
        qCWarning(lcMacros) << "fields:" << e.description;
    }
}

// ---- list and filter ----

QTreeWidgetItem* MakroPage::addEntry(const QString& name, const QVariant& nummer, const QVariant& bookmark)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, name);
    item->setText(1, numberText(nummer));
    item->setData(0, kNameRole, name);
    item->setData(0, kBookmarkRole, bookmark);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

void MakroPage::setTransferEnabled(bool on)
{
    cmdSetMakro->setEnabled(on);
    cmdSetAutostartMakro->setEnabled(on);
}

void MakroPage::FillMakroliste()
{
    Recordset& rs = view();
    // Set before clear(), because emptying and refilling the list can change the current item, and
    // the handlers would then move the record. It is reset before the end, where refreshFields()
    // loads the fields once for the whole fill.
    m_filling = true;
    ctlMakroliste->setUpdatesEnabled(false);
    ctlMakroliste->clear();
    const int count = rs.RecordCount();
    QList<QTreeWidgetItem*> items;
    if (count > 0) {
        items.reserve(count);
        // One statement for the whole list; the view is walked only if the two disagree.
        QVector<MakroEintrag> entries;
        try {
            entries = MakroListe::eintraege(selectedFilter());
        } catch (const VarnuError& e) {
            qCWarning(lcMacros) << "FillMakroliste:" << e.description;
        }
        // The count of the open view is the yardstick. With 500 records and 499 entries, or none
        // after a failed query, the view is walked instead, so that the list matches what the data
        // control can reach.
        if (entries.size() == count) {
            for (const MakroEintrag& e : entries)
                items.append(addEntry(e.bezeichnung, e.nummer, e.bookmark));
        } else {
            // The walk moves the current record, so its bookmark is taken first and restored
            // afterwards. Without a current record before the walk, the first one becomes current,
            // as the loop itself ends behind the last record.
            const QVariant gemerkt = rs.hasCurrent() ? rs.Bookmark() : QVariant();
            try {
                for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                    items.append(addEntry(rs.Field(kBez).toString(), rs.Field(kNr), rs.Bookmark()));
                if (gemerkt.isValid())
                    rs.setBookmark(gemerkt);
                else
                    rs.MoveFirst();
            } catch (const VarnuError& e) {
                qCWarning(lcMacros) << "FillMakroliste:" << e.description;
            }
        }
    }
    // If the walk broke off, the entries collected up to then are still shown. Inserting all items
    // in one call spares the view an update per entry.
    ctlMakroliste->addTopLevelItems(items);
    setTransferEnabled(count > 0);
    ctlMakroliste->setUpdatesEnabled(true);
    m_filling = false;
    refreshFields();
}

int MakroPage::selectedFilter() const { return m_filter->checkedId(); }

// Serves both as the click handler of the filter buttons and as the way to reload the present
// filter after a save or a deletion. The range check also catches -1, the id when no button is
// checked.
void MakroPage::chkMakroTyp_Click(int index)
{
    if (index < 0 || index >= MakroViews::Count)
        return;
    // A direct call may name a button that is not checked yet. It must be checked before the
    // refill, because FillMakroliste() queries by selectedFilter() and not by this index.
    if (!chkMakroTyp[index]->isChecked()) {
        const QSignalBlocker block(m_filter);
        chkMakroTyp[index]->setChecked(true);
    }
    m_filling = true;
    try {
        ctlMakroData->setRecordSource(MakroViews::recordSource(index));
    } catch (const VarnuError& e) {
        qCWarning(lcMacros) << "filter:" << e.description;
    }
    m_filling = false;
    FillMakroliste();
}

// Compares bookmarks instead of names, since names can repeat. Returns nullptr when the record has
// no entry in the present list, so callers must check the result.
QTreeWidgetItem* MakroPage::entryFor(const QVariant& bookmark) const
{
    for (int i = 0; i < ctlMakroliste->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ctlMakroliste->topLevelItem(i);
        if (item->data(0, kBookmarkRole) == bookmark)
            return item;
    }
    return nullptr;
}

// Makes the entry's record current. The entry remembers its own record, so that of two
// entries with the same name each reaches its own; the name is the fallback.
bool MakroPage::gotoEntry(QTreeWidgetItem* item)
{
    if (!item)
        return false;
    Recordset& rs = view();
    const QVariant bookmark = item->data(0, kBookmarkRole);
    try {
        if (bookmark.isValid()) {
            rs.setBookmark(bookmark);
            // The position is read back to confirm that the bookmark really led to its record. If
            // it did not, the search by the stored name below takes the first record that matches.
            if (rs.hasCurrent() && rs.Bookmark() == bookmark)
                return true;
        }
        return rs.FindFirst(kBez, item->data(0, kNameRole).toString());
    } catch (const VarnuError& e) {
        qCWarning(lcMacros) << "entry:" << e.description;
        return false;
    }
}

void MakroPage::ctlMakroliste_ItemClick(QTreeWidgetItem* item)
{
    // The order matters: gotoEntry() makes another record current, and the reload that follows
    // replaces the typed text. Stored first, the text still goes to the record it was typed for.
    keepEdits();
    gotoEntry(item);
}

// Typed changes of the edit fields go into their record before the user moves to another
// entry, as a bound data control does; only SaveMakro's own searches leave them alone.
void MakroPage::keepEdits()
{
    const bool bezChanged = txtMakroBez->isModified();
    const bool nrChanged = txtMakroNr->isModified();
    const bool wertChanged = txtMakro->document()->isModified();
    if (!bezChanged && !nrChanged && !wertChanged)
        return;
    Recordset* rs = ctlMakroData->recordset();
    if (!rs || !rs->hasCurrent())
        return;
    try {
        // Only fields the user touched are filled in. A changed name alone leaves number and value
        // empty in the structure, so what is stored in them is not rewritten from the screen.
        MakroTabelle::MakroAenderung aenderung;
        if (bezChanged)
            aenderung.bezeichnung = txtMakroBez->text();
        if (nrChanged)
            aenderung.nummer = RoundWhole(Val(txtMakroNr->text()));
        if (wertChanged)
            aenderung.wert = txtMakro->toPlainText();
        MakroTabelle::AendereMakro(*rs, aenderung);
        // The marks are cleared only after the write has succeeded. When ctlMakroliste_ItemClick()
        // then moves on and the data control raises Validate, the second call of keepEdits() finds
        // nothing to do and returns.
        txtMakroBez->setModified(false);
        txtMakroNr->setModified(false);
        txtMakro->document()->setModified(false);
        if (QTreeWidgetItem* entry = entryFor(rs->Bookmark())) {
            // The new text differs from the name still held under kNameRole, so an unguarded
            // setText() would pass for a rename by the user. The values are read back from the
            // record because storing can change them: a typed -5 is stored as -1, and the list
            // shows -1.
            m_filling = true;
            entry->setText(0, rs->Field(kBez).toString());
            entry->setData(0, kNameRole, entry->text(0));
            entry->setText(1, numberText(rs->Field(kNr)));
            m_filling = false;
        }
    } catch (const VarnuError& e) {
        m_filling = false;
        Dialogs::MsgBox(e.description + QStringLiteral(" / SaveMacro / "));
    }
}

void MakroPage::ctlMakroliste_AfterLabelEdit(QTreeWidgetItem* item)
{
    const QString neu = item->text(0);
    const QString alt = item->data(0, kNameRole).toString();
    if (neu == alt)
        return; // a check mark changed, or the edit ended without a change
    Recordset& rs = view();
    try {
        // AendereMakro() writes to the current record, which need not be the one whose label was
        // edited. Failing to reach it is thrown as an error, so that it takes the same path as a
        // failed write and the old name returns.
        if (!gotoEntry(item))
            throw VarnuError(ErrNo::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
        MakroTabelle::MakroAenderung umbenannt;
        umbenannt.bezeichnung = neu;
        MakroTabelle::AendereMakro(rs, umbenannt);
        const QSignalBlocker block(ctlMakroliste);
        // The stored name has to follow the text. Otherwise the next change of the check mark
        // would look like another rename. Reloading the fields afterwards brings the new name into
        // the edit tab and Label61.
        item->setData(0, kNameRole, neu);
        refreshFields();
    } catch (const VarnuError& e) {
        const QSignalBlocker block(ctlMakroliste);
        item->setText(0, alt); // the list keeps showing what is stored
        Dialogs::MsgBox(e.description);
    }
}

void MakroPage::cmdSelectAllMakros_Click()
{
    // With signals blocked, a list of thousands of entries does not call the itemChanged handler
    // once per entry. The repaint is requested once after the loop.
    const QSignalBlocker block(ctlMakroliste);
    for (int i = 0; i < ctlMakroliste->topLevelItemCount(); ++i)
        ctlMakroliste->topLevelItem(i)->setCheckState(0, Qt::Checked);
    ctlMakroliste->viewport()->update();
}

void MakroPage::cmdSelectNoMakros_Click()
{
    const QSignalBlocker block(ctlMakroliste);
    for (int i = 0; i < ctlMakroliste->topLevelItemCount(); ++i)
        ctlMakroliste->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    ctlMakroliste->viewport()->update();
}

// Returns the entries in list order. The pointers are valid only until the list is refilled,
// because clear() deletes the items.
QList<QTreeWidgetItem*> MakroPage::markedEntries() const
{
    QList<QTreeWidgetItem*> marked;
    for (int i = 0; i < ctlMakroliste->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ctlMakroliste->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            marked.append(item);
    }
    return marked;
}

// ---- edit tab ----

void MakroPage::cmdInsertESC_Click()
{
    // Taking the focus first lets the user go on typing behind the inserted text. What is inserted
    // is the five visible characters, replacing a selection if there is one, and the document
    // counts as modified, so keepEdits() will store it.
    txtMakro->setFocus();
    txtMakro->insertPlainText(QStringLiteral("<ESC>"));
}

void MakroPage::txtMakroBez_LostFocus()
{
    // A name of 34 characters is announced and then cut to its first 30; one of exactly 30 passes.
    // setText() resets the modified state, which is why it is set again after the cut.
    if (txtMakroBez->text().size() <= MakroTabelle::MaxNamenLaenge)
        return;
    Dialogs::MsgBox(QStringLiteral("Makrobezeichnung max. 30 Zeichen"));
    txtMakroBez->setText(txtMakroBez->text().left(MakroTabelle::MaxNamenLaenge));
    txtMakroBez->setModified(true); // the cut name is still the user's edit
}

void MakroPage::txtMakroNrVon_LostFocus()
{
    // The lower number is first brought into 0 to 255 and then held at or below the upper one.
    // With 300 typed and 20 as the upper number, it becomes 255 and then 20.
    const double von = Val(txtMakroNrVon->text());
    if (von < 0)
        txtMakroNrVon->setText(QStringLiteral("0"));
    else if (von > 255)
        txtMakroNrVon->setText(QStringLiteral("255"));
    if (Val(txtMakroNrBis->text()) < Val(txtMakroNrVon->text()))
        txtMakroNrVon->setText(txtMakroNrBis->text());
}

void MakroPage::cmdMakroUpdate_Click()
{
    QString typ;
    try {
        if (view().hasCurrent())
            typ = view().Field(kTyp).toString();
    } catch (const VarnuError&) {
    }
    // The type of the current record is kept, so updating a drawing or a table does not turn it
    // into a macro. The default applies when there is no record, its type is empty or it cannot be
    // read.
    if (typ.isEmpty())
        typ = QStringLiteral("Makro");
    SaveMakro(txtMakroBez->text(), typ, txtMakro->toPlainText(), int(RoundWhole(Val(txtMakroNr->text()))), false, true);
    FillMakroliste();
    if (ctlMakroinTerminalaktualisieren->isChecked())
        (void)SaveMakroinTerminal(txtMakro->toPlainText());
}

// ---- toolbar ----

void MakroPage::NewMakro()
{
    try {
        MakroTabelle::NewMakro(view(), *this);
    } catch (const VarnuError& e) {
        qCWarning(lcMacros) << "NewMakro:" << e.description; // toolbar actions end without a message
        // ... except where nothing can ever be added: the user must learn why.
        if (e.number == ErrNo::DatabaseReadOnly)
            Dialogs::MsgBox(e.description + QStringLiteral(" / NewMakro"));
    }
}

void MakroPage::toolbarNeu() { NewMakro(); }

void MakroPage::toolbarSpeichern()
{
    Recordset& rs = view();
    if (!rs.hasCurrent())
        return;
    QString name;
    try {
        // Saves under the name stored in the record, not the one typed in txtMakroBez, and with
        // the fixed type "Makro". cmdMakroUpdate_Click() differs in both: it takes the typed name
        // and keeps the record's type.
        name = rs.Field(kBez).toString();
    } catch (const VarnuError&) {
        return;
    }
    SaveMakro(name, QStringLiteral("Makro"), txtMakro->toPlainText(), int(RoundWhole(Val(txtMakroNr->text()))), false,
              true);
}

void MakroPage::toolbarLoeschen()
{
    Recordset& rs = view();
    const QList<QTreeWidgetItem*> marked = markedEntries();
    bool geloescht = false;
    try {
        if (!marked.isEmpty()) {
            if (Dialogs::MsgBox(QStringLiteral("Ausgewählte Makros löschen ?"), Dialogs::Buttons::YesNo,
                                Dialogs::Icon::Question)
                != Dialogs::Answer::Yes)
                return;
            // Bookmarks are values and outlast the list items, so they are collected before the
            // first deletion. Each entry is looked up again before use, and one that is missing or
            // whose record cannot be reached is skipped.
            QVariantList bookmarks;
            for (QTreeWidgetItem* item : marked)
                bookmarks.append(item->data(0, kBookmarkRole));
            for (int i = 0; i < marked.size(); ++i) {
                QTreeWidgetItem* item = entryFor(bookmarks[i]);
                if (item && gotoEntry(item)) {
                    MakroTabelle::LoescheMakro(rs);
                    geloescht = true;
                }
            }
        } else {
            if (!rs.hasCurrent())
                return;
            const QString name = rs.Field(kBez).toString();
            if (Dialogs::MsgBox(QStringLiteral("Makro '") + name + QStringLiteral("' löschen ?"),
                                Dialogs::Buttons::YesNo, Dialogs::Icon::Question)
                != Dialogs::Answer::Yes)
                return;
            MakroTabelle::LoescheMakro(rs);
            geloescht = true;
        }
    } catch (const VarnuError& e) {
        qCWarning(lcMacros) << "löschen:" << e.description;
        if (e.number == ErrNo::DatabaseReadOnly)
            Dialogs::MsgBox(e.description + QStringLiteral(" / DeleteMakro"));
    }
    // The flag is set after each successful deletion, so a failure part way still leads to a
    // reload. If the third of five deletions throws, the first two are gone from the table and
    // must leave the list as well.
    if (geloescht)
        chkMakroTyp_Click(selectedFilter());
}

void MakroPage::toolbarAlsMakroSpeichern() {}

// ---- store ----

void MakroPage::SaveMakro(const QString& sName, const QString& sArt, const QString& sText, int iNummer, bool bAnlegen,
                          bool bOhneFrage)
{
    // The previous value comes back when the function is left by any path, including an exception,
    // so keepEdits() cannot stay switched off. The result of the table function is not needed
    // here, since failures reach the user through tell().
    const QScopedValueRollback<bool> saving(m_saving, true);
    MakroTabelle::SaveMakro(view(), *this, {sName, sArt, sText, iNummer, bAnlegen, bOhneFrage});
}

QString MakroPage::askName(const QString& proposal)
{
    return Dialogs::InputBox(MakroTabelle::eingabeText(), {}, proposal);
}

void MakroPage::tell(const QString& text) { Dialogs::MsgBox(text); }

// Only an explicit Yes allows the overwrite; any other answer counts as a refusal.
bool MakroPage::confirmOverwrite(const QString& name)
{
    return Dialogs::MsgBox(MakroTabelle::ueberschreibenFrage(name), Dialogs::Buttons::YesNo, Dialogs::Icon::None,
                           QStringLiteral("Speichern"))
        == Dialogs::Answer::Yes;
}

void MakroPage::makroAdded(const QString& name, const QVariant& bookmark)
{
    // The new record is already current when this is called. Unblocked, setCurrentItem() would run
    // ctlMakroliste_ItemClick() and keepEdits() could write text typed for the previous macro into
    // the new one. Since the click path is skipped, the fields are reloaded by hand at the end.
    const QSignalBlocker block(ctlMakroliste);
    QTreeWidgetItem* item = addEntry(name, QVariant(), bookmark);
    ctlMakroliste->addTopLevelItem(item);
    ctlMakroliste->setCurrentItem(item);
    ctlMakroliste->scrollToItem(item);
    setTransferEnabled(true);
    refreshFields();
}

void MakroPage::afterSave()
{
    // The fields are loaded from the stored record first, which also ends the pending edits.
    // Selecting the present filter again then reopens the view and refills the list, so that
    // changed names, numbers and added records appear.
    refreshFields();
    chkMakroTyp_Click(selectedFilter());
}
