#pragma once
// Qt's own texts (the buttons of message boxes, the file dialog) in the program's language.
#include <QLocale>

// Installs Qt's translations (qtbase_<language>.qm) for locale on the application, replacing
// those of an earlier call. English, or a language without a translation, leaves Qt's own
// English texts. Returns whether a translation was loaded. Call after QApplication exists.
bool installQtTranslations(const QLocale& locale = QLocale(QLocale::German, QLocale::Germany));
