/*
 * Maps a stored choice or the system locale to one of two languages, and languages to codes and
 * back; reading trims and ignores case, so " EN " gives English, while "en-GB" gives no choice.
 */
#include "language.h"

namespace i18n {

Language resolveLanguage(LanguageChoice stored, const QLocale& system)
{
    if (stored)
        return *stored;
    return system.language() == QLocale::English ? Language::English : Language::German;
}

QString languageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("de");
}

LanguageChoice languageFromCode(const QString& code)
{
    const QString c = code.trimmed().toLower();
    if (c == QLatin1String("de"))
        return Language::German;
    if (c == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

} // namespace i18n
