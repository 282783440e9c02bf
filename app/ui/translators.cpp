#include "translators.h"

#include "i18n/languageoption.h"
#include "i18n/ui/uilanguage.h"
#include "platform/database.h"

#include <QDir>

void installTranslators(i18n::Language language) { i18n::UiLanguage::apply(language); }

i18n::Language startLanguage()
{
    const QString file = QDir(Database::dataDirectory()).filePath(QStringLiteral("varnu.db"));
    return i18n::resolveLanguage(i18n::peekStoredLanguage(file), QLocale::system());
}
