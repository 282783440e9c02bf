// The manual: rendered with its pictures, present beside the program, and opened by "Handbuch".
#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/ui/frmhaupt.h"
#include "platform/database.h"
#include "tests/support/scopeddialogs.h"
#include "tools/mkmanual/manualrender.h"

namespace {

// A file that cannot be opened gives an empty array, so the callers' content checks fail without a
// separate error path.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Stands in for the desktop's PDF viewer.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    // Called by name through QDesktopServices::setUrlHandler, so it has to remain a slot named
    // "open" that takes a QUrl.
    void open(const QUrl& url) { opened << url; }
};

// Follows the manual from renderer to menu: a small text is rendered, the real text is compared
// with the main window, and the built PDF is opened through the help entry.
class tst_Manual : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rendersTextAndPictures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QString>("error");
        QTest::newRow("text and picture") << "# Titel\n\nText.\n\n![Bild](bild.png)\n" << true << "";
        // bild.png is written in this row too, but the text refers to another file, whose name the
        // error has to contain.
        QTest::newRow("missing picture") << "# Titel\n\n![Bild](fehlt.png)\n" << true << "fehlt.png";
    }
    void rendersTextAndPictures()
    {
        QFETCH(QString, text);
        QFETCH(bool, withPicture);
        QFETCH(QString, error);
        QTemporaryDir dir;
        if (withPicture) {
            QImage picture(800, 300, QImage::Format_RGB32); // wider than the page: scaled down
            picture.fill(Qt::darkGreen);
            QVERIFY(picture.save(dir.filePath("bild.png")));
        }
        const QString pdf = dir.filePath("out.pdf");
        const Manual::RenderResult r = Manual::renderPdf(text, dir.path(), pdf, "Test");
        // A row that expects an error ends here, since there is no finished PDF to look at.
        if (!error.isEmpty()) {
            QVERIFY2(r.error.contains(error), qPrintable(r.error));
            return;
        }
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.pages, 1);
        const QByteArray bytes = readAll(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        // The dictionary of an image stream is stored as plain text in a PDF, so a byte search
        // finds it even when the pixels are compressed.
        QVERIFY(bytes.contains("/Subtype /Image"));
    }

    // The text names only pictures the build takes, and every page of the main window.
    void textCoversTheWindow()
    {
        // An unreadable text comes back empty and fails at the first heading searched for.
        const QString text = QString::fromUtf8(readAll(VARNU_MANUAL_TEXT));
        ScopedDialogs boxes;
        frmhaupt w({"varnu"});
        // The captions are read from the window itself, so a new page without its own heading in
        // the manual fails here.
        for (int i = 0; i < w.cmdTab->count(); ++i) {
            const QString caption = w.cmdTab->tabText(i).trimmed();
            QVERIFY2(text.contains("## Seite \"" + caption + "\""), qPrintable(caption));
        }
        for (const char* heading : {"## Anschluss eines Terminals", "Gruppe `dialout`", "ModemManager", "brltty",
                                    "## Fenster \"RS485-Optionen\"", "varnu-cli"})
            QVERIFY2(text.contains(heading), qPrintable(heading));
    }

    // Made by the build beside the executable, a PDF with the pictures, and opened by "Handbuch".
    void buildTreeManualOpens()
    {
        const QString manual = frmhaupt::findManual(Database::programDirectory());
        QCOMPARE(manual, QStringLiteral(VARNU_RUNTIME_DIR "/um_de.pdf"));
        const QByteArray bytes = readAll(manual);
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.count("/Subtype /Image") >= 9);

        ScopedDialogs boxes;
        frmhaupt w({"varnu"});
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        w.mnuHilfe_Inhalt_Click();
        // Done before the comparisons: they leave the function on failure, and the handler would
        // then still point to the destroyed local catcher.
        QDesktopServices::unsetUrlHandler("file");
        // Comparing the whole list also proves that the manual was opened exactly once.
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(manual)});
        QCOMPARE(boxes.texts(), QStringList());
    }
};

// The main window is a widget, so this test needs a full QApplication.
QTEST_MAIN(tst_Manual)
#include "tst_manual.moc"
