#pragma once
// The two languages of the user interface and how the one in force is chosen.
#include <QLocale>
#include <QString>
#include <optional>

namespace i18n {

// German is the source of every text; English is a translation of it.
enum class Language { German, English };

// The stored option: no value means "as the system".
using LanguageChoice = std::optional<Language>;

// A stored choice wins; without one an English system locale gives English and every other
// locale (C/POSIX included) German.
[[nodiscard]] Language resolveLanguage(LanguageChoice stored, const QLocale& system);

// The values kept in the field Sprache of table Optionen: "de", "en"; anything else (empty,
// null, unknown) counts as no choice.
[[nodiscard]] QString languageCode(Language language);
[[nodiscard]] LanguageChoice languageFromCode(const QString& code);

} // namespace i18n
