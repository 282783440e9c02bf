#include <QApplication>

#include "app/ui/frmstart.h"
#include "app/ui/translators.h"
#include "platform/logging.h"
#include "varnu_version.h"

int main(int argc, char** argv)
{
    Logging::quietByDefault();
    QApplication app(argc, argv);
    QApplication::setApplicationName("varnu");
    QApplication::setApplicationVersion(VARNU_VERSION_TEXT);
    installTranslators(startLanguage());
    frmStart start(QApplication::arguments());
    start.show();
    return app.exec();
}
