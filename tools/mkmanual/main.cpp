// mkmanual TEXT.md IMAGEDIR OUT.pdf: the manual rendered from its Markdown text and pictures.
#include "tools/mkmanual/manualrender.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // The platform plugin is chosen while the application object is constructed, so this must come
    // first; it lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        QTextStream(stderr) << "usage: mkmanual TEXT.md IMAGEDIR OUT.pdf\n";
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "mkmanual: " << in.fileName() << ": " << in.errorString() << '\n';
        return 1;
    }
    const Manual::RenderResult r =
        Manual::renderPdf(QString::fromUtf8(in.readAll()), QString::fromLocal8Bit(argv[2]),
                          QString::fromLocal8Bit(argv[3]), QStringLiteral("Varnu-32 Handbuch"));
    if (!r.error.isEmpty()) {
        QTextStream(stderr) << "mkmanual: " << r.error << '\n';
        // renderPdf() sets up its writer on this path before it looks for the pictures. Removing
        // the file keeps a failed run from leaving a partial or earlier PDF that could pass for
        // the result.
        QFile::remove(QString::fromLocal8Bit(argv[3]));
        return 1;
    }
    return 0;
}
