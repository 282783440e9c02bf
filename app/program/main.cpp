#include <QApplication>

#include "app/translations.h"
#include "app/ui/frmstart.h"
#include "varnu_version.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("varnu");
    QApplication::setApplicationVersion(VARNU_VERSION_TEXT);
    installQtTranslations(); // Qt's own dialogs speak German, as the program does
    frmStart start(QApplication::arguments());
    start.show();
    return app.exec();
}
