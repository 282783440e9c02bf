/*
 * Switches the texts of the running program to one language and settles which language to start
 * in.
 */
#include "translators.h"

#include "app/translations.h"

#include "i18n/languageoption.h"
#include "i18n/ui/uilanguage.h"
#include "platform/database.h"

#include <QDir>

void installTranslators(i18n::Language language)
{
    // Qt's own dialogs (buttons, the file dialog) follow the program's language.
    installQtTranslations(language == i18n::Language::English ? QLocale(QLocale::English)
                                                              : QLocale(QLocale::German, QLocale::Germany));
    i18n::UiLanguage::apply(language);
}

i18n::Language startLanguage()
{
    // Only the path is made here, so the stored choice can be read before Database::open has been
    // called.
    const QString file = QDir(Database::dataDirectory()).filePath(QStringLiteral("varnu.db"));
    return i18n::resolveLanguage(i18n::peekStoredLanguage(file), QLocale::system());
}
