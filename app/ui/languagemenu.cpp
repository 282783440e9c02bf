// The submenu "Sprache" of "Optionen": the language of the user interface.
#include "frmhaupt.h"

#include "i18n/languageoption.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"
#include "translators.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

struct Choice {
    const char* name;
    const char* caption;
    // An empty value stands for following the system language.
    i18n::LanguageChoice choice;
};

const QList<Choice>& choices()
{
    static const QList<Choice> list{
        {"mnuOptionenSpracheSystem", "Systemsprache", std::nullopt},
        {"mnuOptionenSpracheDeutsch", "Deutsch", i18n::Language::German},
        {"mnuOptionenSpracheEnglisch", "Englisch", i18n::Language::English},
    };
    return list;
}

} // namespace

void frmhaupt::createLanguageMenu(QMenu* optionen)
{
    // Without the parent menu nothing is registered, and showLanguageChoice() then skips the names
    // it cannot find.
    if (!optionen)
        return;
    optionen->addSeparator();
    QMenu* menu = optionen->addMenu(QStringLiteral("Sprache"));
    menu->setObjectName("mnuOptionenSprache");
    menu->menuAction()->setObjectName("mnuOptionenSprache");
    m_actions.insert(menu->objectName(), menu->menuAction());
    // An action group is exclusive by default, so checking one language unchecks the others.
    auto* group = new QActionGroup(menu);
    for (const Choice& c : choices()) {
        QAction* a = menu->addAction(QString::fromUtf8(c.caption));
        a->setObjectName(QString::fromLatin1(c.name));
        a->setCheckable(true);
        group->addAction(a);
        m_actions.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, choice = c.choice] { mnuOptionenSprache_Click(choice); });
    }
    // The stored choice is read when the menu opens: the database opens after the menus exist.
    connect(menu, &QMenu::aboutToShow, this, [this] { showLanguageChoice(); });
}

// A choice made in this run wins over the stored one, so the mark stays right even when storing
// failed. m_chosenLanguage has two levels: outer empty means nothing chosen yet, while an inner
// empty value is the chosen "Systemsprache".
void frmhaupt::showLanguageChoice()
{
    const i18n::LanguageChoice inForce = m_chosenLanguage.value_or(i18n::storedLanguage());
    for (const Choice& c : choices())
        if (QAction* a = m_actions.value(QString::fromLatin1(c.name)))
            a->setChecked(c.choice == inForce);
}

void frmhaupt::mnuOptionenSprache_Click(i18n::LanguageChoice choice)
{
    m_chosenLanguage = choice;
    // Switching comes before storing, so the new language is in force even if storeLanguage()
    // throws; the user then only gets the message and the choice lasts for this run.
    installTranslators(i18n::resolveLanguage(choice, QLocale::system()));
    try {
        i18n::storeLanguage(choice);
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description + QStringLiteral(" / Sprache"));
    }
    // Sets the mark from the remembered choice on both paths, stored or failed.
    showLanguageChoice();
}
