#pragma once
// The language option: field Sprache of the single record of table Optionen. A database made
// before the option existed lacks the field; it reads as "no choice" and gets the field on
// the first store.
#include "language.h"

namespace i18n {

inline constexpr const char* kLanguageField = "Sprache";

// The choice in the program's open database; none when the database is closed or lacks it.
[[nodiscard]] LanguageChoice storedLanguage();

// The choice in a database file that is not opened yet (the start, before the main window
// opens it); none when the file is missing or unreadable. The file is only read.
[[nodiscard]] LanguageChoice peekStoredLanguage(const QString& databaseFile);

// Stores the choice (none: as the system) in the open database. Throws VarnuError when the
// database is closed, write-protected or refuses the write.
void storeLanguage(LanguageChoice choice);

} // namespace i18n
