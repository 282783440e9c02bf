/*
 * Edits a matrix of 64 key fields, stores it as database records and exchanges it with the
 * terminal over the link. The row and column boxes decide which fields are visible, and their
 * handlers keep the global masks that are written with a saved table. A table reaches the grid by
 * a pick in the name list, a move of the data control or a reply from the terminal, and all three
 * end in showTable. m_ownMove mutes the record-move handler and m_picking the list handler while
 * the page changes these itself. generateKeyFields must run once to create fields 1 to 63; until
 * then those pointers are null.
 */
#include "matrixtastaturpage.h"

#include "keyboard/matrixstate.h"
#include "keyboard/tablerecord.h"
#include "keyboard/ui/keyboardpagecommon.h"
#include "link/link.h"
#include "link/main.h"
#include "link/variablen.h"
#include "macros/makrostore.h"
#include "macros/savemakro.h"
#include "platform/ansi.h"
#include "platform/recordset.h"
#include "link/portcalls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"
#include "settings/terminalmemory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

using namespace keyboard;

const QColor MatrixTastaturPage::kHighlight{0, 0, 255};

namespace {
// A twip is 1/1440 inch, so at 96 dpi the column step of 600 gives 40 pixels and the row step of
// 360 gives 24.
int twips(int value, qreal dpi) { return int(std::lround(value * dpi / 1440.0)); }
constexpr int kFieldLeft = 700, kFieldTop = 560; // field 0 in twips inside SSFrame13
} // namespace

MatrixTastaturPage::MatrixTastaturPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("MatrixTastaturPage");
    SSFrame13 = named(new QGroupBox(QStringLiteral("Matrix-Tastatur"), this), "SSFrame13");
    SSFrame17 = named(new QGroupBox(QStringLiteral("Umkodiertabelle"), this), "SSFrame17");

    // The designed field 0; the others are placed relative to it.
    const qreal dx = logicalDpiX(), dy = logicalDpiY();
    auto* field = named(new QLineEdit(SSFrame13), "txtTastMatrix(0)");
    field->setAlignment(Qt::AlignCenter);
    field->setMaxLength(8);
    field->setGeometry(twips(kFieldLeft, dx), twips(kFieldTop, dy), twips(540, dx), twips(315, dy));
    m_fields[0] = field;
    // The filter reports the loss of focus, which starts the notation check of the field.
    field->installEventFilter(this);
    SSFrame13->setMinimumSize(twips(kFieldLeft + 8 * kColumnStepTwips + 200, dx),
                              twips(kFieldTop + 8 * kRowStepTwips + 200, dy));

    // Inputs (columns) above the grid, outputs (rows) left of it.
    auto* label67 = named(new QLabel(QString::fromUtf8("Matrix-Eingänge"), SSFrame13), "Label67");
    label67->move(twips(kFieldLeft, dx), twips(120, dy));
    label67->adjustSize();
    auto* label37 = named(new QLabel(QStringLiteral("Ausg."), SSFrame13), "Label37");
    label37->move(twips(60, dx), twips(kFieldTop - 260, dy));
    label37->adjustSize();
    for (int i = 0; i < kMatrixSize; ++i) {
        auto* column = named(new QCheckBox(QString::number(i), SSFrame13), QStringLiteral("chkTastSpalte(%1)").arg(i));
        column->setChecked(true);
        column->move(twips(kFieldLeft + i * kColumnStepTwips, dx), twips(kFieldTop - 260, dy));
        m_columns[i] = column;
        // The clicked signal comes from the user's clicks and not from setChecked, so code that
        // sets a box must call the handler itself, as setRow and setColumn do.
        connect(column, &QCheckBox::clicked, this, [this, i] { chkTastSpalte_Click(i); });
        auto* row = named(new QCheckBox(QString::number(i), SSFrame13), QStringLiteral("chkTastZeile(%1)").arg(i));
        row->setChecked(true);
        row->move(twips(120, dx), twips(kFieldTop + i * kRowStepTwips, dy));
        m_rows[i] = row;
        connect(row, &QCheckBox::clicked, this, [this, i] { chkTastZeile_Click(i); });
    }

    lblTastKlartext = named(new QLabel(QStringLiteral("(Klartext bei gesetzter Umkodiertabelle)")), "lblTastKlartext");
    // Plain text keeps characters such as < in the key text from being read as markup.
    lblTastKlartext->setTextFormat(Qt::PlainText);
    lblTastKlartext->setMinimumWidth(200);
    ctlMatrixSpeicheroption =
        named(new QCheckBox(QStringLiteral("mit Aktivierung der Umkodiertabelle")), "ctlMatrixSpeicheroption");
    cmdMatrixSaveDefinition = named(new QPushButton(QStringLiteral("als Makro speichern")), "cmdMatrixSaveDefinition");
    cmdMatrixEnable = named(new QPushButton(QStringLiteral("aktivieren")), "cmdMatrixEnable");
    cmdMatrixDisable = named(new QPushButton(QStringLiteral("deaktivieren")), "cmdMatrixDisable");
    auto* matrixBox = new QVBoxLayout;
    matrixBox->addWidget(SSFrame13);
    matrixBox->addWidget(lblTastKlartext);
    auto* matrixButtons = new QHBoxLayout;
    matrixButtons->addWidget(cmdMatrixEnable);
    matrixButtons->addWidget(cmdMatrixDisable);
    matrixButtons->addWidget(cmdMatrixSaveDefinition);
    matrixButtons->addWidget(ctlMatrixSpeicheroption);
    matrixButtons->addStretch();
    matrixBox->addLayout(matrixButtons);

    cboTastTabBez = named(new QComboBox, "cboTastTabBez");
    cboTastTabBez->setMinimumWidth(160);
    txtTastTabNr = named(new QLineEdit, "txtTastTabNr");
    cmdMatrixRead = named(new QPushButton(QStringLiteral("vom Mini-Terminal lesen")), "cmdMatrixRead");
    ctlTastData = named(new DataControl, "ctlTastData");
    ctlTastData->setCaption(QStringLiteral("(Datenbank)"));
    auto* tables = new QGridLayout(SSFrame17);
    tables->addWidget(named(new QLabel(QStringLiteral("Tastatur-Tabelle :")), "Label38"), 0, 0);
    tables->addWidget(cboTastTabBez, 0, 1);
    tables->addWidget(named(new QLabel(QStringLiteral("Nummer im Display")), "Label39"), 1, 0);
    tables->addWidget(txtTastTabNr, 1, 1);
    tables->addWidget(cmdMatrixRead, 2, 0, 1, 2);
    tables->addWidget(ctlTastData, 3, 0, 1, 2);

    cmdSetMatrixTab = named(new QPushButton(QString::fromUtf8("übertragen")), "cmdSetMatrixTab");
    cmdClearMatrixTast = named(new QPushButton(QString::fromUtf8("Tabelle im Display löschen")), "cmdClearMatrixTast");
    auto* right = new QVBoxLayout;
    right->addWidget(SSFrame17);
    right->addWidget(cmdSetMatrixTab);
    right->addWidget(cmdClearMatrixTast);
    right->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(matrixBox);
    layout->addLayout(right);
    layout->addStretch();

    // A move with the arrows of the data control shows that table, as a pick of its name does.
    connect(ctlTastData, &DataControl::Reposition, this, [this] {
        // While the page moves the record itself, the running method takes care of the display;
        // reacting here as well would show the table twice or overwrite the grid in the middle of
        // an operation.
        if (m_ownMove)
            return;
        selectNameOf(cboTastTabBez, ctlTastData->recordset());
        DisplayTastTab({});
    });
    // This signal also fires when code changes the index, so m_picking is needed to insert a name
    // without loading a table.
    connect(cboTastTabBez, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_picking)
            cboTastTabBez_Click();
    });
    connect(cmdSetMatrixTab, &QPushButton::clicked, this, &MatrixTastaturPage::cmdSetMatrixTab_Click);
    connect(cmdClearMatrixTast, &QPushButton::clicked, this, &MatrixTastaturPage::cmdClearMatrixTast_Click);
    connect(cmdMatrixRead, &QPushButton::clicked, this, &MatrixTastaturPage::cmdMatrixRead_Click);
    connect(cmdMatrixEnable, &QPushButton::clicked, this, &MatrixTastaturPage::cmdMatrixEnable_Click);
    connect(cmdMatrixDisable, &QPushButton::clicked, this, &MatrixTastaturPage::cmdMatrixDisable_Click);
    connect(cmdMatrixSaveDefinition, &QPushButton::clicked, this, &MatrixTastaturPage::cmdMatrixSaveDefinition_Click);

    // Characters from the terminal while this page shows, and the end of a key's highlight.
    Link::instance().registerReceiver(this, [this] { receiveKeys(Main::TakeInput()); });
    Link::instance().registerTimeoutTickHook(this, [this] { timeoutTick(); });
}

MatrixTastaturPage::~MatrixTastaturPage()
{
    // The registered lambdas capture this page, so they are replaced by empty ones before it goes
    // away; otherwise the link could call into a destroyed object.
    Link::instance().registerReceiver(this, {});
    Link::instance().registerTimeoutTickHook(this, {});
}

// Copies the look of field 0 to the others and places them by index, where k / 8 is the column and
// k % 8 the row. Index 10 is column 1, row 2: 600 twips to the right and 720 down. Existing fields
// are reused, so a second call only sets them up again.
void MatrixTastaturPage::generateKeyFields()
{
    const QLineEdit* first = m_fields[0];
    for (int k = 1; k < kFields; ++k) {
        QLineEdit*& field = m_fields[k];
        if (!field) {
            field = new QLineEdit(first->parentWidget());
            field->installEventFilter(this);
        }
        field->setObjectName(QStringLiteral("txtTastMatrix(%1)").arg(k));
        field->setAlignment(first->alignment());
        field->setMaxLength(first->maxLength());
        field->setGeometry(first->geometry().translated(twips((k / 8) * kColumnStepTwips, logicalDpiX()),
                                                        twips((k % 8) * kRowStepTwips, logicalDpiY())));
        // A child added to a parent that is already on screen stays hidden until it is shown
        // explicitly.
        field->setVisible(true);
    }
}

void MatrixTastaturPage::bindData(const QString& source)
{
    // Setting the source can move the record; the flag keeps that from filling the grid during
    // start-up.
    const QScopedValueRollback own(m_ownMove, true);
    ctlTastData->setRecordSource(source);
    ctlTastData->bind(txtTastTabNr, QStringLiteral("Nr_im_Display"));
}

// The tick of tmrTimeout removes the key highlight while this page shows.
void MatrixTastaturPage::pageShown() { Main::StartTimeoutCountdown(); }

bool MatrixTastaturPage::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and still reaches the field, so normal focus handling goes on.
    if (event->type() == QEvent::FocusOut) {
        for (int k = 0; k < kFields; ++k)
            if (watched == m_fields[k])
                txtTastMatrix_LostFocus(k);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- grid

Lines MatrixTastaturPage::chosenRows() const
{
    Lines l{};
    for (int i = 0; i < kMatrixSize; ++i)
        l[i] = m_rows[i]->isChecked();
    return l;
}

Lines MatrixTastaturPage::chosenColumns() const
{
    Lines l{};
    for (int i = 0; i < kMatrixSize; ++i)
        l[i] = m_columns[i]->isChecked();
    return l;
}

MatrixFields MatrixTastaturPage::fieldTexts() const
{
    MatrixFields texts;
    for (int k = 0; k < kFields; ++k)
        if (m_fields[k])
            texts[k] = m_fields[k]->text();
    return texts;
}

// A field is visible only while both its row box and its column box are set. Switching a row off
// also empties its fields, so switching it on again brings back blank fields and not the old text.
void MatrixTastaturPage::chkTastZeile_Click(int row)
{
    const bool on = m_rows[row]->isChecked();
    for (int c = 0; c < kMatrixSize; ++c) {
        QLineEdit* field = m_fields[fieldIndex(row, c)];
        if (!field)
            continue;
        if (on) {
            if (m_columns[c]->isChecked())
                field->setVisible(true);
        } else {
            field->setVisible(false);
            field->clear();
        }
    }
    // SaveTastTab stores this global mask rather than reading the boxes, so each change of a row
    // box has to end here.
    Variablen::iAusgangMaske = ausgangMaske(chosenRows());
}

// Mirror of chkTastZeile_Click for a column: the row boxes decide which of its fields reappear,
// and the input mask is renewed.
void MatrixTastaturPage::chkTastSpalte_Click(int column)
{
    const bool on = m_columns[column]->isChecked();
    for (int r = 0; r < kMatrixSize; ++r) {
        QLineEdit* field = m_fields[fieldIndex(r, column)];
        if (!field)
            continue;
        if (on) {
            if (m_rows[r]->isChecked())
                field->setVisible(true);
        } else {
            field->setVisible(false);
            field->clear();
        }
    }
    Variablen::iEingangMaske = eingangMaske(chosenColumns());
}

void MatrixTastaturPage::setRow(int row, bool on)
{
    m_rows[row]->setChecked(on);
    chkTastZeile_Click(row);
}

void MatrixTastaturPage::setColumn(int column, bool on)
{
    m_columns[column]->setChecked(on);
    chkTastSpalte_Click(column);
}

// Takes over the text returned by the check, or refuses the entry. The index must belong to an
// existing field, since there is no null test here.
bool MatrixTastaturPage::txtTastMatrix_LostFocus(int index)
{
    QLineEdit* field = m_fields[index];
    const std::optional<QString> checked = checkKeyField(field->text());
    if (checked) {
        if (*checked != field->text())
            field->setText(*checked);
        return true;
    }
    // Emptied before the message, so a loss of focus caused by the message box no longer finds the
    // refused text.
    field->clear();
    Dialogs::MsgBox(notationMessage());
    return false;
}

// Stops at the first refused field, so the user gets one message at a time. Saving and
// transferring both depend on this, as the field with the focus may not have been checked yet.
bool MatrixTastaturPage::checkAllFields()
{
    for (int k = 0; k < kFields; ++k)
        if (m_fields[k] && !txtTastMatrix_LostFocus(k))
            return false;
    return true;
}

void MatrixTastaturPage::setBackground(int field, const QColor& color)
{
    if (field < 0 || field >= kFields || !m_fields[field])
        return;
    QPalette p = m_fields[field]->palette();
    p.setColor(QPalette::Base, color);
    m_fields[field]->setPalette(p);
}

// ---- form methods

int MatrixTastaturPage::tableNumber() const { return tableNumberOf(txtTastTabNr->text()); }

// Builds the command from the table number, the chosen rows and the field texts as they stand;
// callers run checkAllFields first.
QByteArray MatrixTastaturPage::CreateTastTab()
{
    const TastTab t = keyboard::CreateTastTab(tableNumber(), chosenRows(), fieldTexts());
    return t.command;
}

// Common end of every display path. The boxes must be set before the texts: switching a line off
// empties its fields, and ReadTastTab needs the chosen rows to assign the entries.
void MatrixTastaturPage::showTable(const Lines& rows, const Lines& columns, const QByteArray& text)
{
    // Rows are set from 0 up to 7, since k = 7 gives row 0, and columns from 7 down to 0.
    for (int k = 7; k >= 0; --k)
        setRow(7 - k, rows[7 - k]);
    for (int k = 7; k >= 0; --k)
        setColumn(k, columns[k]);
    const TastTabAnzeige shown = ReadTastTab(text, chosenRows());
    // Rows outside this range are switched off, so setRow has already emptied their fields.
    const int f = firstRow(chosenRows()), l = lastRow(chosenRows());
    for (int r = f; r <= l; ++r)
        for (int c = 0; c < kMatrixSize; ++c)
            if (QLineEdit* field = m_fields[fieldIndex(r, c)])
                field->setText(shown.fields[fieldIndex(r, c)]);
    // An error is reported only after the fields are filled, so whatever was read stays visible
    // behind the message.
    if (!shown.error.isEmpty())
        Dialogs::MsgBox(shown.error + QStringLiteral(" / DisplayTastTab"));
}

// An empty argument means the value stored in the current record. If there is no record or its
// value is empty, the grid stays as it is.
void MatrixTastaturPage::DisplayTastTab(const QByteArray& text)
{
    try {
        Recordset* rs = ctlTastData->recordset();
        QByteArray table = text;
        if (table.isEmpty()) {
            if (!rs || !rs->hasCurrent())
                return;
            const QVariant wert = rs->Field(QStringLiteral("Wert"));
            if (wert.isNull() || wert.toString().isEmpty())
                return;
            table = toAnsi(wert.toString());
        }
        // The masks of the current record decide the lines even when a text was passed in; without
        // a record the present boxes are kept.
        Lines rows = chosenRows(), columns = chosenColumns();
        if (rs && rs->hasCurrent()) {
            rows = rowsFromMaske(rs->Field(QStringLiteral("ausgang")).toInt());
            columns = columnsFromMaske(rs->Field(QStringLiteral("eingang")).toInt());
        }
        showTable(rows, columns, table);
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description + QStringLiteral(" / DisplayTastTab"));
    }
}

QByteArray MatrixTastaturPage::CreateMatrixMode() const
{
    return keyboard::CreateMatrixMode(chosenRows(), chosenColumns());
}

void MatrixTastaturPage::SaveTastTab()
{
    // Stays set until the method returns, so record moves caused by writing do not reload the grid
    // while its contents are being saved.
    const QScopedValueRollback own(m_ownMove, true);
    if (!checkAllFields())
        return;
    try {
        Recordset* rs = ctlTastData->recordset();
        if (!rs || !rs->hasCurrent())
            throw VarnuError(ErrNo::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
        const QString name =
            Dialogs::InputBox(tastTabPrompt(), {}, rs->Field(QStringLiteral("Bezeichnung")).toString());
        // Cancelling the prompt and clearing the name both end here, before anything is written.
        if (name.isEmpty())
            return;
        // The finished command is stored as text, and DisplayTastTab turns it back into bytes with
        // toAnsi.
        keyboard::WriteTableRecord(*rs, name,
                                   {QStringLiteral("MatrixTab"), Variablen::iAusgangMaske, Variablen::iEingangMaske,
                                    tableNumber(), fromAnsi(CreateTastTab())});
        ctlTastData->refreshBound();
        // Replacing the name removes and inserts entries, and each change of index would otherwise
        // count as a pick.
        const QSignalBlocker block(cboTastTabBez);
        replaceSelectedName(cboTastTabBez, name);
    } catch (const VarnuError& e) {
        // A failure during writing can leave the record in edit mode, so the pending edit is
        // dropped before the message appears.
        if (Recordset* rs = ctlTastData->recordset(); rs && rs->isEditing())
            rs->CancelUpdate();
        Dialogs::MsgBox(e.description + QStringLiteral(" / SaveTastTab / ") + e.description);
    }
}

// Creates the record first, then its list entry, and then selects through the normal pick. The
// grid is reset last, because that pick may have filled it from a stored table.
void MatrixTastaturPage::NewTastTab()
{
    const QScopedValueRollback own(m_ownMove, true);
    try {
        Recordset* rs = ctlTastData->recordset();
        if (!rs)
            throw VarnuError(ErrNo::NotOpen, QStringLiteral("Datenbank nicht geöffnet"));
        newTableRecord(*rs, QStringLiteral("MatrixTab"));
        {
            // Inserting into an empty box selects the entry at once, and this must not count as a
            // pick yet.
            const QScopedValueRollback picking(m_picking, true);
            addName(MakroTabelle::NeuerName);
        }
        // Going through -1 makes index 0 a change even if it was selected before, so the pick
        // handler runs. The handler returns at once for -1.
        cboTastTabBez->setCurrentIndex(-1);
        cboTastTabBez->setCurrentIndex(0); // the pick of a stored table
        ctlTastData->refreshBound();
        // After the loop all 64 fields are visible, because the later of a field's two boxes finds
        // the other one set. Field row 2, column 5 appears at the latest with setColumn(5).
        for (int i = 0; i < kMatrixSize; ++i) {
            setRow(i, true);
            setColumn(i, true);
        }
        for (QLineEdit* field : m_fields)
            if (field)
                field->clear();
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description + QStringLiteral(" / NewTastTab"));
    }
}

void MatrixTastaturPage::addName(const QString& name) { insertSortedName(cboTastTabBez, name); }

// Moves the record to the selected name and shows its table. An index of -1, which occurs while
// the list is being rebuilt, is ignored.
void MatrixTastaturPage::cboTastTabBez_Click()
{
    const QScopedValueRollback own(m_ownMove, true);
    Recordset* rs = ctlTastData->recordset();
    if (!rs || cboTastTabBez->currentIndex() < 0)
        return;
    try {
        keyboard::MoveToTable(*rs, cboTastTabBez->currentText());
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description + QStringLiteral(" / DisplayTastTab"));
        // Returning here keeps the grid from showing a record that does not belong to the selected
        // name.
        return;
    }
    DisplayTastTab({});
}

// ---- terminal

void MatrixTastaturPage::cmdSetMatrixTab_Click()
{
    // The link is tested first, so a busy link produces no messages about field contents.
    if (Main::Busy() || !checkAllFields())
        return;
    const QByteArray cmd = CreateTastTab();
    if (cmd.isEmpty())
        return;
    transferAndActivate(cmd, tableCommand("EMK", tableNumber()), QStringLiteral(" / cmdSetMatrixTab"));
}

void MatrixTastaturPage::cmdClearMatrixTast_Click()
{
    if (Main::Busy())
        return;
    (void)sendAcknowledged(tableCommand("EDK", tableNumber()), QStringLiteral(" / cmdClearMatrixTast"));
}

void MatrixTastaturPage::cmdMatrixRead_Click()
{
    if (Main::Busy())
        return;
    QByteArray query = "EM?";
    const QByteArray reply = Main::Getpara(query);
    // Saved before the message box opens, because its event loop can let other link activity
    // change the flag.
    const bool failed = Variablen::bLinkFehler;
    Dialogs::MsgBox(fromAnsi(reply));
    if (failed)
        return;
    // A terminal that reports its active table with it: the grid shows that table.
    const MatrixZustand state = readMatrixState(reply);
    if (state.table.isEmpty())
        return;
    showTable(state.rows, state.columns, state.table);
    // An empty number also converts to 0, so the extra test tells a reported table 0 from no
    // number at all; in the latter case the field keeps its value.
    if (const int n = tableNumberOf(QString::fromLatin1(state.tableNumber)); n >= 0 && !state.tableNumber.isEmpty())
        txtTastTabNr->setText(QString::number(n));
}

void MatrixTastaturPage::cmdMatrixEnable_Click()
{
    if (Main::Busy())
        return;
    QByteArray cmd = CreateMatrixMode();
    (void)Main::SendCommand(cmd, false, false);
}

void MatrixTastaturPage::cmdMatrixDisable_Click()
{
    if (Main::Busy())
        return;
    QByteArray cmd = Variablen::sESC + "MD";
    (void)Main::SendCommand(cmd, false, false);
}

// Saves the scanning configuration as a new macro, with <ESC> written out as text. With the option
// set and table 7, ;<ESC>EMK7; is appended, so running the macro also activates the table.
void MatrixTastaturPage::cmdMatrixSaveDefinition_Click()
{
    QByteArray text = CreateMatrixMode();
    if (ctlMatrixSpeicheroption->isChecked())
        text += ";<ESC>EMK" + QByteArray::number(tableNumber()) + ';';
    if (MakroStore* store = MakroStore::instance())
        store->SaveMakro(MakroTabelle::NeuerName, QStringLiteral("Makro"), fromAnsi(text), -1, true, false);
}

// Returns true when the index belongs to this page, even if the user then cancels the action.
bool MatrixTastaturPage::toolbar(int index)
{
    switch (index) {
    case 6: NewTastTab(); return true;
    case 8: SaveTastTab(); return true;
    case 11: cmdMatrixSaveDefinition_Click(); return true;
    case 12: {
        // Deleting moves the record, which would show a table at once; the list selection at the
        // end of deleteCurrentTable does that instead.
        const QScopedValueRollback own(m_ownMove, true);
        deleteCurrentTable(ctlTastData, cboTastTabBez);
        return true;
    }
    default: return false;
    }
}

// ---- live key display

void MatrixTastaturPage::receiveKeys(const QByteArray& chunk)
{
    // Each arrival restarts the timer, so the highlight lasts until the terminal has been quiet
    // for one interval. The old field turns white before m_iTastFeld is overwritten, as its index
    // is lost afterwards.
    Variablen::bTimeout = false;
    Link::instance().tmrTimeout().start();
    setBackground(m_iTastFeld, Qt::white);
    if (chunk.isEmpty())
        return;
    // The previous field is passed along with the new characters, so the result can depend on the
    // last key shown.
    const LiveKey key = liveKey(chunk, fieldTexts(), m_iTastFeld);
    m_iTastFeld = key.field;
    setBackground(m_iTastFeld, kHighlight);
    // A null text means leave the field alone, while an empty but non-null one clears it. The
    // array is indexed directly, so liveKey must return 0 to 63.
    if (QLineEdit* field = m_fields[m_iTastFeld]; field && !key.fieldText.isNull())
        field->setText(key.fieldText);
    if (key.klartext.isNull())
        return;
    // The text either replaces the label or continues it: with A showing, an appended b gives Ab.
    if (key.klartextSet)
        lblTastKlartext->setText(key.klartext);
    else
        lblTastKlartext->setText(lblTastKlartext->text() + key.klartext);
}

void MatrixTastaturPage::timeoutTick()
{
    // Only the colour and the label are reset; m_iTastFeld keeps its value and goes into the next
    // liveKey call.
    setBackground(m_iTastFeld, Qt::white);
    lblTastKlartext->clear();
}
