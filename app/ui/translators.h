#pragma once
// The language of the program: chosen once at start and again from the menu "Optionen".
#include "i18n/language.h"

// Every translator of the program for the language: the English texts of our own windows
// and message boxes, and Qt's own texts (standard buttons, file dialogs) to match. The one
// place that switches the language.
void installTranslators(i18n::Language language);

// The language at start: the choice stored in the database of the data directory, else the
// system locale. Read before the main window opens the database.
[[nodiscard]] i18n::Language startLanguage();
