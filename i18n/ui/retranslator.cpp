/*
 * Swaps the text of each slot that forEachSlot delivers for its English one, or puts the original
 * back. The two memos beside a slot carry the state: a text equal to Shown was put there by
 * translateSlot, and a different one was set by other code since.
 */
#include "retranslator.h"

#include "i18n/catalog.h"
#include "textslots.h"

#include <QWidget>

namespace i18n {
namespace {

void translateSlot(TextSlot& slot, const Catalog& catalog)
{
    const QVariant shown = slot.memo(TextSlot::Shown);
    if (shown.isValid() && shown.toString() == slot.text)
        return; // ours already
    const std::optional<QString> en = catalog.lookup(slot.text);
    if (!en) {
        // Without this, restoring would still find an Original that belongs to an earlier text.
        if (shown.isValid()) { // the code set a text of its own meanwhile
            slot.setMemo(TextSlot::Original, {});
            slot.setMemo(TextSlot::Shown, {});
        }
        return;
    }
    // The memos are written before the text, because setting a title or tool tip sends an event at
    // once; a nested translation then finds its own text and stops.
    slot.setMemo(TextSlot::Original, slot.text);
    slot.setMemo(TextSlot::Shown, *en);
    if (*en != slot.text)
        slot.set(*en);
}

void restoreSlot(TextSlot& slot)
{
    const QVariant original = slot.memo(TextSlot::Original);
    if (!original.isValid())
        return;
    // Compared before the memos are cleared. A text that no longer equals Shown stays, and just
    // the memos go.
    const bool ours = slot.memo(TextSlot::Shown).toString() == slot.text;
    slot.setMemo(TextSlot::Original, {});
    slot.setMemo(TextSlot::Shown, {});
    if (ours && original.toString() != slot.text)
        slot.set(original.toString());
}

} // namespace

void translateWidget(QWidget* widget, const Catalog& catalog)
{
    forEachSlot(widget, [&catalog](TextSlot& slot) { translateSlot(slot, catalog); });
}

void translateTree(QWidget* root, const Catalog& catalog)
{
    translateWidget(root, catalog);
    for (QWidget* child : root->findChildren<QWidget*>())
        translateWidget(child, catalog);
}

void restoreWidget(QWidget* widget)
{
    forEachSlot(widget, [](TextSlot& slot) { restoreSlot(slot); });
}

void restoreTree(QWidget* root)
{
    restoreWidget(root);
    for (QWidget* child : root->findChildren<QWidget*>())
        restoreWidget(child);
}

QList<ShownText> textsOf(QWidget* root)
{
    QList<ShownText> out;
    const auto collect = [&out](TextSlot& slot) {
        out.append({slot.where, slot.text});
    };
    forEachSlot(root, collect);
    for (QWidget* child : root->findChildren<QWidget*>())
        forEachSlot(child, collect);
    return out;
}

} // namespace i18n
