/*
 * Switches the running program between German and English. Going to English sets the text filter
 * for dialogs, translates the widgets that exist and then installs an application-wide event
 * filter for texts that appear or change later. Going back removes the filter first and then
 * restores each widget from its memos. The language and the catalog pointer are globals of this
 * unit, and setting another catalog does not by itself retranslate anything.
 */
#include "uilanguage.h"

#include "i18n/catalog.h"
#include "platform/ui/dialogs.h"
#include "retranslator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QWidget>

Q_LOGGING_CATEGORY(lcI18n, "varnu.i18n")

namespace i18n {
namespace {

// Not owned: a catalog that is set must outlive its use here. Null selects the built-in one.
const Catalog* g_catalog = nullptr;
Language g_language = Language::German;

const Catalog& catalog() { return g_catalog ? *g_catalog : Catalog::english(); }

// Catches texts where they become visible: shown, repainted, retitled, asked for a tool tip.
// Each translation is a lookup in the catalog's cache, so the cost per paint is small.
class LiveTranslator : public QObject {
public:
    using QObject::QObject;

    // Always returns false, so the watched object still gets its event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        // Setting a text here asks for another repaint, but that one finds the text already
        // translated and sets nothing, so it does not go on forever.
        case QEvent::Paint:
            // Repaints are many: only widgets that paint a text of their own are looked at.
            if (watched->isWidgetType() && paintsText(static_cast<QWidget*>(watched)))
                translate(static_cast<QWidget*>(watched));
            break;
        case QEvent::Show:
        case QEvent::WindowTitleChange:
        case QEvent::ToolTip:
        case QEvent::ToolTipChange:
            if (watched->isWidgetType())
                translate(static_cast<QWidget*>(watched));
            break;
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
            if (watched->isWidgetType())
                translateWidget(static_cast<QWidget*>(watched), catalog());
            break;
        default: break;
        }
        return false;
    }

private:
    static bool paintsText(const QWidget* w)
    {
        // A viewport counts only when it belongs to an item view; those of text edits and other
        // scroll areas are passed over.
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            return qobject_cast<const QAbstractItemView*>(area) != nullptr;
        return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
            || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabBar*>(w) || qobject_cast<const QComboBox*>(w)
            || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w);
    }

    static void translate(QWidget* w)
    {
        // Item views paint on their viewport; the texts belong to the view.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            w = area;
        translateWidget(w, catalog());
    }
};

// Becomes null by itself if the application, its parent, deletes the object first.
QPointer<LiveTranslator> g_live;

} // namespace

Language UiLanguage::current() { return g_language; }

void UiLanguage::setCatalog(const Catalog* c) { g_catalog = c; }

void UiLanguage::apply(Language language)
{
    if (language == g_language)
        return;
    // Tested before g_language changes, so after a refusal current() still says German and a later
    // call can try again.
    if (language == Language::English && !catalog().isLoaded()) {
        qCWarning(lcI18n) << "no English catalog; the texts stay German";
        return;
    }
    g_language = language;
    const QWidgetList all = QApplication::allWidgets();
    if (language == Language::English) {
        Dialogs::setTextFilter([](const QString& text) { return catalog().translate(text); });
        // The list already holds the children, so each widget is handled alone rather than as a
        // tree.
        for (QWidget* w : all)
            translateWidget(w, catalog());
        g_live = new LiveTranslator(qApp);
        qApp->installEventFilter(g_live);
    } else {
        // Must come before restoring: the events sent by the restored texts would otherwise have
        // them translated again.
        delete g_live.data();
        Dialogs::setTextFilter({});
        for (QWidget* w : all)
            restoreWidget(w);
    }
    qCInfo(lcI18n) << "user interface language:" << languageCode(language);
}

} // namespace i18n
