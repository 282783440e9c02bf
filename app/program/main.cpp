/*
 * Sets up the application object, its name, version and translations, then shows frmStart and runs
 * the event loop until it is told to exit.
 */
#include <QApplication>

#include "app/ui/frmhaupt.h"
#include "app/ui/frmstart.h"
#include "app/ui/translators.h"
#include "platform/logging.h"
#include "platform/termsignal.h"
#include "varnu_version.h"

int main(int argc, char** argv)
{
    Logging::quietByDefault();
    QApplication app(argc, argv);
    QApplication::setApplicationName("varnu");
    QApplication::setApplicationVersion(VARNU_VERSION_TEXT);
    installTranslators(startLanguage());
    // A termination signal ends the program as "Beenden" does, also in the middle of an exchange.
    TermSignal::install(&app, [] {
        // The main window is looked up when the signal comes; without one, the event loop is
        // simply ended.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<frmhaupt*>(top)) {
                main->mnuDateiEnd_Click();
                return;
            }
        }
        QCoreApplication::exit(0);
    });
    frmStart start(QApplication::arguments());
    start.show();
    return app.exec();
}
