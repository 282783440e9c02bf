#include <QApplication>
#include <QMainWindow>

#include "varnu_version.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("varnu");
    QApplication::setApplicationVersion(VARNU_VERSION_TEXT);
    QMainWindow w;
    w.setObjectName("frmhaupt");
    w.setWindowTitle("Varnu-32");
    w.show();
    return app.exec();
}
