/*
 * Walks one widget and hands the visitor a TextSlot for the places where it shows text.
 * forEachSlot picks the places by widget class; visitProperty and visitItem then build the slot
 * from the current text, a setter and access to two memos. For properties the memos are dynamic
 * properties of the object, for items and header sections they are two extra roles beside the
 * text. The slot lives for one visit while the memos outlast it, so a later pass can tell whether
 * a text is still the one put there. The walk itself changes no text; that is up to the visitor.
 */
#include "textslots.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace i18n {
namespace {

constexpr int kOriginalRole = Qt::UserRole + 0x1180;
// Indexed by TextSlot::Memo, so the order must match the enum: Original (0) takes the first role,
// Shown (1) the next.
constexpr int kRole[] = {kOriginalRole, kOriginalRole + 1};

// Views with more items than this show data (tables of codes, long lists): never walked.
constexpr int kMaxItems = 600;

// Builds the property name from language and place: key "toolTip" gives "i18n.de.toolTip" for
// Original and "i18n.en.toolTip" for Shown. The key must be unique within one object, or two
// places would share their memos.
QByteArray memoName(TextSlot::Memo m, const QString& key)
{
    return (m == TextSlot::Original ? "i18n.de." : "i18n.en.") + key.toLatin1();
}

// A text kept in the object's own getter and setter; memos as dynamic properties.
void visitProperty(QObject* holder, const QString& key, const QString& text, std::function<void(const QString&)> set,
                   const SlotVisitor& visit)
{
    // An empty text is normally no slot. If a memo is left from an earlier text it is still
    // visited, so that the visitor can clear the memo.
    if (text.isEmpty() && !holder->property(memoName(TextSlot::Original, key)).isValid())
        return;
    TextSlot slot;
    slot.text = text;
    slot.set = std::move(set);
    // The closures hold the bare object pointer, so a slot must not be kept beyond the life of its
    // object.
    slot.memo = [holder, key](TextSlot::Memo m) {
        return holder->property(memoName(m, key));
    };
    slot.setMemo = [holder, key](TextSlot::Memo m, const QVariant& v) {
        holder->setProperty(memoName(m, key), v);
    };
    slot.where = holder->objectName() + QLatin1Char(' ') + key;
    visit(slot);
}

void visitAction(QAction* a, const SlotVisitor& visit)
{
    // A separator is skipped whole, tips included.
    if (a->isSeparator())
        return;
    visitProperty(
        a, QStringLiteral("text"), a->text(), [a](const QString& t) { a->setText(t); }, visit);
    // A tool tip that only repeats the text follows the text by itself.
    const QString plain = QString(a->text()).remove(QLatin1Char('&'));
    // The text was read again after the visit above, which may have changed it. Compared with the
    // older text, an automatic tool tip would look like one of its own; setting it would then stop
    // it from following the text.
    if (a->toolTip() != plain)
        visitProperty(
            a, QStringLiteral("toolTip"), a->toolTip(), [a](const QString& t) { a->setToolTip(t); }, visit);
    visitProperty(
        a, QStringLiteral("statusTip"), a->statusTip(), [a](const QString& t) { a->setStatusTip(t); }, visit);
}

// Item texts of a model column or header, memos in two roles of the same place.
void visitItem(const QString& where, const QString& text, std::function<void(const QString&)> set,
               std::function<QVariant(int role)> getMemo, std::function<void(int role, const QVariant&)> setMemo,
               const SlotVisitor& visit)
{
    // Unlike a property, an empty item is skipped even when memos remain in its roles.
    if (text.isEmpty())
        return;
    TextSlot slot;
    slot.text = text;
    slot.set = std::move(set);
    // Translates the memo kind into a role number; the caller's functions know the item, column or
    // section.
    slot.memo = [getMemo](TextSlot::Memo m) {
        return getMemo(kRole[m]);
    };
    slot.setMemo = [setMemo](TextSlot::Memo m, const QVariant& v) {
        setMemo(kRole[m], v);
    };
    slot.where = where;
    visit(slot);
}

void visitComboItems(QComboBox* box, const SlotVisitor& visit)
{
    // In an editable box the user can type the text, so its items stay as they are. The
    // placeholder is handled by the caller and does not depend on this test.
    if (box->isEditable() || box->count() > kMaxItems || !translatesItems(box))
        return;
    for (int i = 0; i < box->count(); ++i)
        visitItem(
            box->objectName() + QStringLiteral(" item %1").arg(i), box->itemText(i),
            [box, i](const QString& t) { box->setItemText(i, t); },
            [box, i](int role) { return box->itemData(i, role); },
            [box, i](int role, const QVariant& v) { box->setItemData(i, v, role); }, visit);
}

void visitHeader(QHeaderView* header, const SlotVisitor& visit)
{
    // Texts and memos go to the model, not to the header, so views that share a model share them
    // too. A model that does not implement setHeaderData keeps its text and stores no memo.
    QAbstractItemModel* model = header->model();
    if (!model)
        return;
    const Qt::Orientation o = header->orientation();
    // A horizontal header has one section per column, a vertical one per row; a long table
    // therefore loses its row headings to the limit but can keep its column headings.
    const int n = o == Qt::Horizontal ? model->columnCount() : model->rowCount();
    if (n > kMaxItems)
        return;
    for (int s = 0; s < n; ++s) {
        const QVariant shown = model->headerData(s, o, Qt::DisplayRole);
        if (shown.typeId() != QMetaType::QString)
            continue; // a section number
        visitItem(
            header->objectName() + QStringLiteral(" section %1").arg(s), shown.toString(),
            [model, s, o](const QString& t) { model->setHeaderData(s, o, t, Qt::DisplayRole); },
            [model, s, o](int role) { return model->headerData(s, o, role); },
            [model, s, o](int role, const QVariant& v) { model->setHeaderData(s, o, v, role); }, visit);
    }
}

// Editable items hold what the user enters, so the views below leave their texts out.
bool editable(Qt::ItemFlags flags) { return flags.testFlag(Qt::ItemIsEditable); }

// Visits an item and then its children, depth first. The budget is passed by reference and counts
// items over the whole tree, not columns or levels.
void visitTreeItem(QTreeWidget* view, QTreeWidgetItem* item, const SlotVisitor& visit, int& budget)
{
    // With a budget of 600 the 600th item brings it to 0 and is still visited; the 601st brings it
    // to -1 and returns. A large tree is thus walked in part, while tables and lists over the
    // limit are skipped whole.
    if (--budget < 0)
        return;
    if (!editable(item->flags()))
        for (int c = 0; c < item->columnCount(); ++c)
            visitItem(
                view->objectName() + QStringLiteral(" item %1").arg(c), item->text(c),
                [item, c](const QString& t) { item->setText(c, t); },
                [item, c](int role) { return item->data(c, role); },
                [item, c](int role, const QVariant& v) { item->setData(c, role, v); }, visit);
    // Children are visited even when the parent is editable; its flag covers just its own texts.
    for (int i = 0; i < item->childCount(); ++i)
        visitTreeItem(view, item->child(i), visit, budget);
}

void visitViewItems(QWidget* widget, const SlotVisitor& visit)
{
    // Any widget without a branch of its own in forEachSlot arrives here; one that is no tree,
    // table or list widget passes through untouched.
    if (!translatesItems(widget))
        return;
    if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        int budget = kMaxItems;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            visitTreeItem(tree, tree->topLevelItem(i), visit, budget);
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        // The limit counts cells: 20 rows by 30 columns make 600 and are walked, 25 by 25 make 625
        // and are not.
        if (table->rowCount() * table->columnCount() > kMaxItems)
            return;
        // item() is null for a cell that was never filled. Table items are editable by default in
        // Qt, so a cell takes part only if its flag was cleared.
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                if (QTableWidgetItem* item = table->item(r, c); item && !editable(item->flags()))
                    visitItem(
                        table->objectName() + QStringLiteral(" cell %1,%2").arg(r).arg(c), item->text(),
                        [item](const QString& t) { item->setText(t); }, [item](int role) { return item->data(role); },
                        [item](int role, const QVariant& v) { item->setData(role, v); }, visit);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        if (list->count() > kMaxItems)
            return;
        for (int i = 0; i < list->count(); ++i)
            if (QListWidgetItem* item = list->item(i); !editable(item->flags()))
                visitItem(
                    list->objectName() + QStringLiteral(" item %1").arg(i), item->text(),
                    [item](const QString& t) { item->setText(t); }, [item](int role) { return item->data(role); },
                    [item](int role, const QVariant& v) { item->setData(role, v); }, visit);
    }
}

// Tabs have no item roles, so the memos are properties of the bar with the index in the key: the
// second tab uses "tab1" and "tabToolTip1".
void visitTabs(QTabBar* bar, const SlotVisitor& visit)
{
    for (int i = 0; i < bar->count(); ++i) {
        visitProperty(
            bar, QStringLiteral("tab%1").arg(i), bar->tabText(i), [bar, i](const QString& t) { bar->setTabText(i, t); },
            visit);
        visitProperty(
            bar, QStringLiteral("tabToolTip%1").arg(i), bar->tabToolTip(i),
            [bar, i](const QString& t) { bar->setTabToolTip(i, t); }, visit);
    }
}

} // namespace

void forEachSlot(QWidget* w, const SlotVisitor& visit)
{
    // Stands before everything else, so a widget that shows data also keeps its tips, title and
    // actions as they are.
    if (showsData(w))
        return;
    // Toolbars and docks have a title of their own even while they are embedded in a window, where
    // isWindow() is false.
    if (w->isWindow() || qobject_cast<QToolBar*>(w) || qobject_cast<QDockWidget*>(w))
        visitProperty(
            w, QStringLiteral("windowTitle"), w->windowTitle(), [w](const QString& t) { w->setWindowTitle(t); }, visit);
    visitProperty(
        w, QStringLiteral("toolTip"), w->toolTip(), [w](const QString& t) { w->setToolTip(t); }, visit);
    visitProperty(
        w, QStringLiteral("statusTip"), w->statusTip(), [w](const QString& t) { w->setStatusTip(t); }, visit);
    visitProperty(
        w, QStringLiteral("whatsThis"), w->whatsThis(), [w](const QString& t) { w->setWhatsThis(t); }, visit);

    if (auto* label = qobject_cast<QLabel*>(w)) {
        visitProperty(
            w, QStringLiteral("text"), label->text(), [label](const QString& t) { label->setText(t); }, visit);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // Null for other kinds of button. Qt adds a default action to the button's actions(), so
        // its text is still reached by the loop at the end.
        auto* tool = qobject_cast<QToolButton*>(w);
        // A tool button with an action shows the action's text; Qt's own buttons keep Qt's.
        if (!(tool && tool->defaultAction()) && !qobject_cast<QDialogButtonBox*>(w->parentWidget()))
            visitProperty(
                w, QStringLiteral("text"), button->text(), [button](const QString& t) { button->setText(t); }, visit);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        visitProperty(
            w, QStringLiteral("title"), group->title(), [group](const QString& t) { group->setTitle(t); }, visit);
    } else if (auto* menu = qobject_cast<QMenu*>(w)) {
        // QMenu keeps its title as the text of its menuAction(), so the same string can also turn
        // up as an action of the menu bar or parent menu.
        visitProperty(
            w, QStringLiteral("title"), menu->title(), [menu](const QString& t) { menu->setTitle(t); }, visit);
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
        visitTabs(bar, visit);
    } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        visitProperty(
            w, QStringLiteral("placeholderText"), box->placeholderText(),
            [box](const QString& t) { box->setPlaceholderText(t); }, visit);
        visitComboItems(box, visit);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        visitProperty(
            w, QStringLiteral("placeholderText"), edit->placeholderText(),
            [edit](const QString& t) { edit->setPlaceholderText(t); }, visit);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        visitProperty(
            w, QStringLiteral("placeholderText"), plain->placeholderText(),
            [plain](const QString& t) { plain->setPlaceholderText(t); }, visit);
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        visitProperty(
            w, QStringLiteral("placeholderText"), rich->placeholderText(),
            [rich](const QString& t) { rich->setPlaceholderText(t); }, visit);
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        visitProperty(
            w, QStringLiteral("prefix"), spin->prefix(), [spin](const QString& t) { spin->setPrefix(t); }, visit);
        visitProperty(
            w, QStringLiteral("suffix"), spin->suffix(), [spin](const QString& t) { spin->setSuffix(t); }, visit);
        visitProperty(
            w, QStringLiteral("specialValueText"), spin->specialValueText(),
            [spin](const QString& t) { spin->setSpecialValueText(t); }, visit);
    } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
        visitHeader(header, visit);
    } else {
        visitViewItems(w, visit);
    }
    // An action may sit in a menu and a toolbar at once and is then visited through both. Its
    // memos belong to the action, so the second visit sees what the first one did.
    for (QAction* a : w->actions())
        visitAction(a, visit);
}

} // namespace i18n
