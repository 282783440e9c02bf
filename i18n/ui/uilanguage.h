#pragma once
// The language of every window of the running program. English translates the windows that
// exist, and from then on each window and widget when it is shown or repainted, its tool tip
// when it is asked for, and every message box (through Dialogs). German gives back the
// original texts and leaves the windows alone again.
#include "i18n/language.h"

namespace i18n {

class Catalog;

namespace UiLanguage {

[[nodiscard]] Language current();

// Needs a QApplication. Switching to the language in force does nothing.
void apply(Language language);

// The catalog English uses; the built-in one unless a test sets another (nullptr: built-in).
void setCatalog(const Catalog* catalog);

} // namespace UiLanguage
} // namespace i18n
