/*
 * Loads Qt's own message catalogue and keeps track of the one installed, so that a later call can
 * replace it.
 */
#include "translations.h"

#include "applog.h"
#include "platform/database.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

bool installQtTranslations(const QLocale& locale)
{
    // The translator is a child of the application object; QPointer turns null when it is deleted
    // with it, so no stale pointer is removed or deleted later.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // Checked after the removal above, so a switch to English really drops the earlier
    // translation.
    if (locale.language() == QLocale::English || !QCoreApplication::instance())
        return false;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Qt's own folder (Debian: qt6-translations-l10n), then a copy that comes with the program.
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              Database::programDirectory() + QStringLiteral("/translations")};
    for (const QString& folder : folders) {
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            installed = translator;
            return true;
        }
    }
    qCWarning(lcApp) << "no Qt translation for" << locale.name() << "in" << folders;
    delete translator;
    return false;
}
