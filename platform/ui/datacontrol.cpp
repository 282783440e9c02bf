/*
 * Shows the current record of a Recordset in bound widgets and writes changed widgets back when
 * the record is left. Arrow clicks and moves made by code both go through the recordset, whose
 * aboutToMove leads to validation and saving and whose Reposition reloads the widgets. An edit is
 * detected by comparing each widget with the value remembered in its binding, so every path that
 * fills a widget on purpose must also renew that value.
 */
#include "datacontrol.h"

#include "dialogs.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

namespace {

QToolButton* arrow(QWidget* parent, const QString& name, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(false);
    // Clicking an arrow leaves the keyboard focus in the field being typed in. Saving does not
    // depend on a focus change, because the widgets are compared with their loaded values.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A combo box entry that shows the value: the equal entry, else one equal without trailing
// blanks (stored texts may carry them).
int matchingEntry(const QComboBox* c, const QString& text)
{
    // The exact match comes first so that entries differing only in trailing blanks stay distinct.
    // Without one, a stored "Nord  " selects the entry "Nord"; if several entries qualify, the
    // first wins.
    const int exact = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0)
        return exact;
    auto chopped = [](QString s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    const QString wanted = chopped(text);
    for (int i = 0; i < c->count(); ++i)
        if (chopped(c->itemText(i)) == wanted)
            return i;
    return -1;
}

} // namespace

DataControl::DataControl(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_first = arrow(this, QStringLiteral("cmdFirst"), QStringLiteral("|◀"), QStringLiteral("erster Datensatz"));
    m_previous =
        arrow(this, QStringLiteral("cmdPrevious"), QStringLiteral("◀"), QStringLiteral("vorheriger Datensatz"));
    m_next = arrow(this, QStringLiteral("cmdNext"), QStringLiteral("▶"), QStringLiteral("nächster Datensatz"));
    m_last = arrow(this, QStringLiteral("cmdLast"), QStringLiteral("▶|"), QStringLiteral("letzter Datensatz"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    m_caption->setFrameShape(QFrame::StyledPanel);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setMinimumWidth(40);
    m_caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(m_first);
    row->addWidget(m_previous);
    row->addWidget(m_caption, 1);
    row->addWidget(m_next);
    row->addWidget(m_last);
    // Clicks go through guarded, which shows a VarnuError to the user. Code that calls the move
    // methods directly gets the exception itself.
    connect(m_first, &QToolButton::clicked, this, [this] { guarded(&DataControl::moveFirst); });
    connect(m_previous, &QToolButton::clicked, this, [this] { guarded(&DataControl::movePrevious); });
    connect(m_next, &QToolButton::clicked, this, [this] { guarded(&DataControl::moveNext); });
    connect(m_last, &QToolButton::clicked, this, [this] { guarded(&DataControl::moveLast); });
}

DataControl::~DataControl() = default;

void DataControl::setRecordSource(const QString& source)
{
    if (m_rs) {
        m_rs->setSource(source); // saves through aboutToMove, shows through Reposition
        return;
    }
    // If opening throws, m_rs stays empty and a later call starts afresh. The signals are
    // connected only after construction, so onReposition is called by hand to fill widgets that
    // were bound before there was a source.
    m_rs = std::make_unique<Recordset>(source);
    connect(m_rs.get(), &Recordset::aboutToMove, this, &DataControl::onAboutToMove);
    connect(m_rs.get(), &Recordset::Reposition, this, &DataControl::onReposition);
    onReposition();
}

QString DataControl::recordSource() const { return m_rs ? m_rs->source() : QString(); }

void DataControl::refresh()
{
    if (m_rs)
        m_rs->Requery();
}

Recordset* DataControl::recordset() const { return m_rs.get(); }

void DataControl::setCaption(const QString& caption) { m_caption->setText(caption); }

QString DataControl::caption() const { return m_caption->text(); }

void DataControl::bind(QWidget* widget, const QString& field)
{
    // Binding a widget again replaces its old field, so a widget has at most one binding.
    unbind(widget);
    m_bindings.push_back({widget, field, QVariant()});
    if (m_rs && m_rs->hasCurrent()) {
        setWidgetValue(widget, m_rs->Field(field));
        // The value is read back from the widget, not taken from the field. If a combo box shows
        // "Nord" for a stored "Nord ", comparing with the field would report an edit nobody made.
        m_bindings.back().loaded = widgetValue(widget);
    } else {
        m_bindings.back().loaded = widgetValue(widget);
    }
}

void DataControl::unbind(QWidget* widget)
{
    // Also clears out bindings whose widget has been destroyed, since their QPointer has become
    // null.
    m_bindings.removeIf([widget](const Binding& b) { return b.widget == widget || !b.widget; });
}

// Gives a string for text widgets and a bool for check boxes. An unsupported widget gives an
// invalid QVariant each time, so it never counts as edited.
QVariant DataControl::widgetValue(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return e->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* c = qobject_cast<const QCheckBox*>(w))
        return c->isChecked();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    return {};
}

void DataControl::setWidgetValue(QWidget* w, const QVariant& v)
{
    const QString text = v.isNull() ? QString() : v.toString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        e->setPlainText(text);
    } else if (auto* e = qobject_cast<QTextEdit*>(w)) {
        e->setPlainText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            // Without a matching entry the index is -1, which clears the selection.
            c->setCurrentIndex(matchingEntry(c, text));
        }
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->setChecked(!v.isNull() && v.toBool());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    }
}

void DataControl::refreshBound()
{
    if (!m_rs || !m_rs->hasCurrent())
        return;
    // All widgets are filled before any is read back, because filling one may trigger a handler
    // that changes another bound widget.
    for (Binding& b : m_bindings) {
        if (!b.widget)
            continue;
        setWidgetValue(b.widget, m_rs->Field(b.field));
    }
    // Change handlers of the widgets may have adjusted them (a combo box selecting its entry):
    // what they show now is the unedited state.
    for (Binding& b : m_bindings)
        if (b.widget)
            b.loaded = widgetValue(b.widget);
}

bool DataControl::isEdited() const
{
    for (const Binding& b : m_bindings) {
        if (!b.widget || qobject_cast<const QLabel*>(b.widget.data()))
            continue;
        if (widgetValue(b.widget) != b.loaded)
            return true;
    }
    return false;
}

void DataControl::showWithoutEdit(QWidget* widget, const std::function<void()>& change)
{
    change();
    // Only this widget gets a new baseline. If change also alters other bound widgets, those still
    // count as edited.
    for (Binding& b : m_bindings)
        if (b.widget == widget)
            b.loaded = widgetValue(widget);
}

void DataControl::saveBound()
{
    if (!m_rs || !m_rs->hasCurrent())
        throw VarnuError(ErrNo::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    // While this is set, onAboutToMove returns at once, so a signal raised during the save cannot
    // start a second one. Both exits must reset it, or later moves would no longer save.
    m_saving = true;
    try {
        m_rs->Edit();
        for (const Binding& b : m_bindings) {
            if (!b.widget || qobject_cast<const QLabel*>(b.widget.data()))
                continue;
            const QVariant now = widgetValue(b.widget);
            // Unchanged fields are left out, so a value the widget merely displays differently,
            // such as one without its trailing blanks, does not overwrite the stored one.
            if (now != b.loaded)
                m_rs->setField(b.field, now);
        }
        m_rs->Update();
    } catch (...) {
        // A failed Update leaves the edit open, so it is cancelled before the error goes on. The
        // loaded values stay as they were, and the widgets therefore still count as edited.
        m_rs->CancelUpdate();
        m_saving = false;
        throw;
    }
    m_saving = false;
    for (Binding& b : m_bindings)
        if (b.widget)
            b.loaded = widgetValue(b.widget);
}

void DataControl::moveFirst()
{
    if (m_rs && m_rs->RecordCount() > 0)
        m_rs->MoveFirst();
}

void DataControl::movePrevious()
{
    if (!m_rs || m_rs->RecordCount() == 0)
        return;
    // At position 0 a further step back would leave the view without a current record, so nothing
    // moves and no save is triggered. From Bof the arrow returns to the first record.
    if (m_rs->Bof() || m_rs->AbsolutePosition() == 0) {
        if (m_rs->Bof())
            m_rs->MoveFirst();
        return;
    }
    m_rs->MovePrevious();
}

void DataControl::moveNext()
{
    if (!m_rs || m_rs->RecordCount() == 0)
        return;
    // With 5 records, position 4 is the last and the arrow stays there. From Eof it goes back to
    // position 4.
    if (m_rs->Eof() || m_rs->AbsolutePosition() == m_rs->RecordCount() - 1) {
        if (m_rs->Eof())
            m_rs->MoveLast();
        return;
    }
    m_rs->MoveNext();
}

void DataControl::moveLast()
{
    if (m_rs && m_rs->RecordCount() > 0)
        m_rs->MoveLast();
}

void DataControl::onAboutToMove()
{
    if (m_saving)
        return;
    // Validate comes before the edit check, so changes its handlers make to bound widgets are
    // saved too. If the recordset is already in Edit or AddNew mode, that edit belongs to the code
    // that began it and the widgets are not saved over it.
    Q_EMIT Validate();
    if (!m_rs || !m_rs->hasCurrent() || m_rs->isEditing() || !isEdited())
        return;
    try {
        saveBound();
    } catch (const VarnuError& e) {
        // The error ends here and does not reach the recordset that announced the move. The
        // message box is only the fallback when nobody listens to saveFailed.
        if (isSignalConnected(QMetaMethod::fromSignal(&DataControl::saveFailed)))
            Q_EMIT saveFailed(e.number, e.description);
        else
            Dialogs::MsgBox(e.description, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
    }
}

void DataControl::onReposition()
{
    // A field that cannot be read is reported, yet Reposition is still emitted so that pages learn
    // of the new record.
    try {
        refreshBound();
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
    }
    Q_EMIT Reposition();
}

void DataControl::guarded(void (DataControl::*step)())
{
    // Runs as part of a click slot, and Qt does not support exceptions leaving a slot, so a
    // VarnuError is caught and shown here.
    try {
        (this->*step)();
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
    }
}
