// The real main window against the test's own empty data directory.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "app/clsprotokoll.h"
#include "app/startsequence.h"
#include "app/ui/about.h"
#include "app/ui/frmhaupt.h"
#include "app/ui/frmstart.h"
#include "graphics/ui/frmgrafik.h"
#include "graphics/ui/frmtouchbutton.h"
#include "graphics/ui/frmtoucheigenschaften.h"
#include "graphics/ui/touchdialogs.h"
#include "link/link.h"
#include "link/main.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "tests/support/memoryport.h"
#include "tests/support/scopeddialogs.h"

namespace {

QString logPath() { return QDir(Database::dataDirectory()).filePath("Startlog.txt"); }

// The texts of the log lines (date and time cut off).
QStringList logTexts()
{
    // A missing log gives an empty list, just as an empty one does; tests that care about the
    // difference ask QFile::exists().
    QFile f(logPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    // A line is date, time and text with tabs between. value(2) gives an empty text when a line
    // has fewer fields, where an index would run past the end.
    for (QByteArray line : f.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            texts << QString::fromLatin1(line.split('\t').value(2));
    }
    return texts;
}

// The whole log of an undisturbed start, in order. It is compared as a list, so a step that is
// added, renamed or moved in the start-up has to be changed here too, and a logged failure would
// show as an extra line.
const QStringList& startupLines()
{
    static const QStringList lines{
        "VARNU Version : 1.4.7",
        "frmhaupt.load : Beginn Programmstart",
        QString::fromUtf8("öffnen der DB-Tabellen"),
        "Tabelle default",
        "Tabelle Optionen",
        QString::fromUtf8("Tabelle ZEBU für Bus"),
        "Tabelle Makro",
        "Tabelle Matrixtastatur",
        "Tabelle AT-Tastatur",
        "Tabelle Schnittstellen",
        "Tabelle ZEBU/frmRS485",
        QString::fromUtf8("Füllen der Comboboxen"),
        QString::fromUtf8("Füllen Makro"),
        QString::fromUtf8("Füllen Matrix"),
        QString::fromUtf8("Füllen AT"),
        "div. Initialisierungen",
        "Create Filesystemobjekt",
        "Steuerelemente Matrixtastatur generieren",
        "Listen AT-Tastatur generieren",
        "Progstart Ende",
    };
    return lines;
}

// The database is closed first, since an open file cannot be deleted on every platform. The log is
// left read-only, so each file gets its write bit back before removal. Only files go; subfolders
// stay.
void removeDataFiles()
{
    Database::close();
    QDir dir(Database::dataDirectory());
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile::setPermissions(dir.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(dir.filePath(name));
    }
}

} // namespace

// Stands in for the desktop's file viewer. QDesktopServices calls the handler by slot name, so
// open() has to stay a slot with a QUrl parameter.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

class tst_frmhaupt : public QObject {
    Q_OBJECT
    std::unique_ptr<ScopedDialogs> m_boxes;

private Q_SLOTS:
    // The folder is emptied before a test as well as after it, so files left by an aborted run
    // cannot turn a first start into a later one. The dialog object collects the message texts and
    // gives the queued answers, so no box waits for a user.
    void init()
    {
        removeDataFiles();
        m_boxes = std::make_unique<ScopedDialogs>();
    }
    void cleanup()
    {
        m_boxes.reset();
        removeDataFiles();
    }

    void logFollowsTheSwitch_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("written");
        QTest::newRow("test") << "test" << true;
        QTest::newRow("mytest") << "mytest" << true;
        QTest::newRow("TEST") << "TEST" << false;
        QTest::newRow("none") << "" << false;
    }
    void logFollowsTheSwitch()
    {
        QFETCH(QString, argument);
        QFETCH(bool, written);
        QStringList args{"varnu"};
        if (!argument.isEmpty())
            args << argument;
        {
            // Building the window runs the whole load; it need not be shown. The block ends its
            // life before the log is read.
            frmhaupt w(args);
        }
        QCOMPARE(QFile::exists(logPath()), written);
        if (written)
            QCOMPARE(logTexts(), startupLines()); // every step in order, and no failure on a fresh database
        QCOMPARE(m_boxes->texts(), QStringList());
    }

    void twoRunsAppend()
    {
        {
            frmhaupt w({"varnu", "test"});
        }
        {
            frmhaupt w({"varnu", "test"});
        }
        // The second start must add to the log of the first and not replace it, even though the
        // first left the file read-only.
        QCOMPARE(logTexts(), startupLines() + startupLines());
    }

    void firstRunFlipsOnce()
    {
        QList<int> first;
        {
            frmhaupt w({"varnu"});
            first = w.pageHistory();
            QCOMPARE(w.rsOptionen()->Field("FirstRun").toInt(), 0);
            QCOMPARE(w.cmdTab->currentIndex(), 0);
        }
        // The first start on a fresh database goes to page 8 and back to page 0, and stores
        // FirstRun as 0.
        QCOMPARE(first, (QList<int>{8, 0}));
        // The second window finds the stored 0 in the same data folder and changes no page.
        frmhaupt again({"varnu"});
        QCOMPARE(again.pageHistory(), QList<int>());
    }

    // Start-up binds through what the pages provide; nothing it needs may be missing quietly.
    void startupFindsEveryHookAndDataControl()
    {
        frmhaupt w({"varnu"});
        QCOMPARE(w.startupMissing(), QStringList());
    }

    void windowPagesMenusAndToolbar()
    {
        frmhaupt w({"varnu"});
        QCOMPARE(w.objectName(), QString("frmhaupt"));
        QCOMPARE(w.windowTitle(), QString("Varnu-32"));
        // The size is given in twips, so the expected pixels depend on the screen: at 96 dpi it is
        // 707 by 467. Asking the window for its dpi keeps the check valid on other screens.
        QCOMPARE(w.width(), twipsToPixels(10600, w.logicalDpiX()));
        QCOMPARE(w.height(), twipsToPixels(7000, w.logicalDpiY()));

        QStringList captions;
        for (int i = 0; i < w.cmdTab->count(); ++i)
            captions << w.cmdTab->tabText(i);
        QCOMPARE(captions,
                 (QStringList{"Zeichnen", "Schnittstelle", "Text", "Speicher", "Sonstiges", "AT-Tastatur",
                              "Matrix-Tastatur", " Makro ", "Allgemein"}));

        const QList<QPair<QString, QString>> items{
            {"mnuDateiNeu", "neuer Eintrag"},
            {"mnuDateiLoad", "Grafik Laden"},
            {"mnuDateisave", "Grafik Speichern"},
            {"mnuDateisaveas", "Grafik speichern als.."},
            {"mnuDateiSaveAsMakro", "Grafik als Makro Speichern"},
            {"mnuDateiUebertragen", QString::fromUtf8("übertragen")},
            {"mnuDateiEnd", "Beenden"},
            {"mnuBearbeitenSend", QString::fromUtf8("übertragen")},
            {"mnuBearbeitenloeschen", QString::fromUtf8("Löschen")},
            {"mnuBearbeitenInsert", QString::fromUtf8("Einfügen")},
            {"mnuOptionenZoom", "Fenster bei Zoom anpassen"},
            {"mnuOptionenSofortSenden", "Zeichnung sofort senden"},
            {"mnuHilfe_Inhalt", "Handbuch"},
            {"mnuHilfe_about", QString::fromUtf8("Über...")},
        };
        for (const auto& [name, caption] : items) {
            QAction* a = w.menuAction(name);
            QVERIFY2(a, qPrintable(name));
            QCOMPARE(a->text(), caption);
        }
        QVERIFY(w.menuAction("mnuSpace")->isSeparator());
        QStringList menus;
        for (QAction* a : w.menuBar()->actions())
            menus << a->objectName() + "=" + a->text();
        QCOMPARE(menus,
                 (QStringList{"mnuDatei=Datei", "mnuBearbeiten=Bearbeiten", "mnuOptionen=Optionen", "mnuHilfe=Info"}));
        // Check marks from the delivered options: zoom on, immediate sending off.
        QVERIFY(w.menuAction("mnuOptionenZoom")->isChecked());
        QVERIFY(!w.menuAction("mnuOptionenSofortSenden")->isChecked());

        for (int i : frmhaupt::kToolbarIndexes)
            QVERIFY(w.findChild<QToolButton*>(QString("cmdToolbar(%1)").arg(i)));
        QCOMPARE(w.toolbarButton(0)->text(), QString("Reset"));
        QCOMPARE(w.toolbarButton(10)->text(), QString("Send"));
        QCOMPARE(w.toolbarButton(10)->toolTip(), QString("an Display senden"));
        QCOMPARE(w.toolbarButton(6)->toolTip(), QString("neu"));
        QCOMPARE(w.toolbarButton(7)->toolTip(), QString("Zeichnung laden"));
        QCOMPARE(w.toolbarButton(8)->toolTip(), QString("Zeichnung speichern"));
        QCOMPARE(w.toolbarButton(9)->toolTip(), QString("drucken"));
        QCOMPARE(w.toolbarButton(11)->toolTip(), QString("als Makro speichern"));
        QCOMPARE(w.toolbarButton(12)->toolTip(), QString::fromUtf8("löschen"));
        QVERIFY(!w.ctlSendIndicator->isVisible());
    }

    void generatedControls()
    {
        frmhaupt w({"varnu"});
        // The generated fields have no member to reach them by, only an object name with the index
        // in brackets, such as "txtTastMatrix(9)".
        const auto field = [&](int i) {
            return w.findChild<QLineEdit*>(QString("txtTastMatrix(%1)").arg(i));
        };
        for (int i = 0; i < 64; ++i)
            QVERIFY(field(i));
        const QPoint origin = field(0)->pos();
        const int dx = twipsToPixels(600, w.logicalDpiX());
        const int dy = twipsToPixels(360, w.logicalDpiY());
        // The index runs down the columns, eight fields each: column = i / 8 and row = i % 8.
        // Field 9 is therefore one step right and one down, field 7 ends the first column and
        // field 63 is the far corner.
        QCOMPARE(field(9)->pos(), origin + QPoint(dx, dy));    // second column, second row
        QCOMPARE(field(7)->pos(), origin + QPoint(0, 7 * dy)); // first column, last row
        QCOMPARE(field(63)->pos(), origin + QPoint(7 * dx, 7 * dy));
        // The window is not shown here, so isVisible() would be false for any field; isHidden()
        // tells whether the field itself was hidden.
        QVERIFY(!field(63)->isHidden());

        auto* grid = w.findChild<QTableWidget*>("ctlATTabListe");
        QVERIFY(grid);
        QStringList header;
        for (int c = 0; c < grid->columnCount(); ++c)
            header << grid->horizontalHeaderItem(c)->text();
        QCOMPARE(header, (QStringList{"Taste", "ASCII-Code", "Taste", "ASCII-Code"}));
        QCOMPARE(grid->columnWidth(2), twipsToPixels(1100, w.logicalDpiX()));
        QCOMPARE(grid->currentRow(), 0);

        QCOMPARE(w.findChild<QLineEdit*>("txtDisplayX")->text(), QString("240"));
        QCOMPARE(w.findChild<QLineEdit*>("txtDisplayY")->text(), QString("64"));
        QCOMPARE(Link::instance().tmrRS485().interval(), 300);
        QVERIFY(Link::instance().tmrRS485().isActive());
    }

    void storedTablesFillTheListsAndTheFirstPaintingSelects()
    {
        // Two keyboard tables stored before the start.
        Database::open();
        {
            Recordset rs("Makro");
            // The Typ value decides which list an entry goes to: two "MatrixTab" rows fill one
            // box, the "ATTab" row the other, and the "Makro" row must appear in neither.
            for (const auto& [name, typ] : QList<QPair<QString, QString>>{
                     {"Kasse", "MatrixTab"}, {"Pult", "MatrixTab"}, {"Deutsch", "ATTab"}, {"Hallo", "Makro"}}) {
                rs.AddNew();
                rs.setField("Bezeichnung", name);
                rs.setField("Typ", typ);
                rs.setField("Nr_im_Display", 3);
                rs.Update();
            }
        }
        // Closed again so that the window opens the database itself and meets the rows as stored
        // data, as in a normal start.
        Database::close();

        frmhaupt w({"varnu"});
        auto* matrix = w.findChild<QComboBox*>("cboTastTabBez");
        auto* at = w.findChild<QComboBox*>("cboATTabBez");
        QCOMPARE(matrix->count(), 2);
        QCOMPARE(at->count(), 1);
        // The selection is taken away here, so the names found after show() must have been set by
        // the first painting and not while the lists were filled.
        matrix->setCurrentIndex(-1);
        at->setCurrentIndex(-1);
        QVERIFY(Variablen::bProgInit);
        w.show();
        QTRY_VERIFY(!Variablen::bProgInit);
        QCOMPARE(matrix->currentText(), QString("Kasse"));
        QCOMPARE(at->currentText(), QString("Deutsch"));
    }

    void pageChangeRunsThePageActions()
    {
        frmhaupt w({"varnu"});
        int hidden = 0;
        QList<bool> immediate;
        // The hooks are replaced after the window is built, so calls made during start-up are not
        // counted. From here on the real editor is not reached through them.
        w.editor().hide = [&] {
            ++hidden;
        };
        w.editor().setImmediateSending = [&](bool on) {
            immediate << on;
        };

        auto* klartext = w.findChild<QLabel*>("lblATKlartext");
        // An old text, so that the empty label below shows that entering page 5 cleared it.
        klartext->setText("A");
        w.cmdTab->setCurrentIndex(5);
        QCOMPARE(Link::instance().currentPage(), w.cmdTab->widget(5));
        QCOMPARE(klartext->text(), QString());
        QCOMPARE(hidden, 1); // leaving "Zeichnen" hides the editor and stops its timer
        QCOMPARE(immediate, QList<bool>{false});

        // Stopped by hand first; otherwise a timer still running from earlier would satisfy the
        // check without the page change.
        Link::instance().tmrTimeout().stop();
        w.cmdTab->setCurrentIndex(6);
        QVERIFY(Link::instance().tmrTimeout().isActive());
        // Going from page 5 to 6 does not leave the drawing page, so the count stays at 1.
        QCOMPARE(hidden, 1);

        w.menuAction("mnuOptionenSofortSenden")->trigger(); // on, stored in Optionen
        QCOMPARE(w.rsOptionen()->Field("sofortsenden").toInt(), 1);
        // The menu action may have called the hook itself. With the list emptied, the one entry
        // below comes from entering page 0.
        immediate.clear();
        w.cmdTab->setCurrentIndex(0);
        QCOMPARE(immediate, QList<bool>{true});
        // The first two entries are the 8 and 0 of the first start and are cut off.
        QCOMPARE(w.pageHistory().mid(2), (QList<int>{5, 6, 0}));
    }

    void drawingEditorFollowsThePages()
    {
        frmhaupt w({"varnu"});
        w.show();
        QTRY_VERIFY(!Variablen::bProgInit);
        auto* grafik = w.findChild<graphics::frmGrafik*>("frmGrafik");
        QVERIFY(grafik);
        QVERIFY(!grafik->isVisible()); // hidden at the first painting
        w.cmdTab->setCurrentIndex(0);
        QTabBar* strip = w.cmdTab->tabBar();
        // Page 0 is already current, so this click changes no page; the click on the tab is itself
        // what brings the editor up.
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
        QVERIFY(grafik->isVisible());

        w.menuAction("mnuOptionenSofortSenden")->trigger();
        QVERIFY(grafik->tmrDisplayChange().isActive());
        w.cmdTab->setCurrentIndex(8); // leaving "Zeichnen": hidden, timer stopped
        QVERIFY(!grafik->isVisible());
        QVERIFY(!grafik->tmrDisplayChange().isActive());
        w.cmdTab->setCurrentIndex(0);
        // Sending was left on, so coming back to the drawing page starts the timer again without
        // another menu call.
        QVERIFY(grafik->tmrDisplayChange().isActive());
        w.menuAction("mnuOptionenSofortSenden")->trigger();
        QVERIFY(!grafik->tmrDisplayChange().isActive());

        // The touch key dialogs belong to the editor window and go with it.
        QPointer<QDialog> touch(grafik->touchDialogs().touchbutton());
        QPointer<QDialog> touchSettings(grafik->touchDialogs().touchEigenschaften());
        QCOMPARE(touch->parentWidget(), grafik);
        QCOMPARE(touchSettings->parentWidget(), grafik);

        // A QPointer turns null when its object is destroyed, so it can be asked safely after the
        // close.
        QPointer<graphics::frmGrafik> gone(grafik);
        // No event loop turn lies between this call and the checks, so the editor and both dialogs
        // have to be destroyed within close() and not by a later deferred delete.
        w.close();
        QVERIFY(!gone); // unloaded with the main window
        QVERIFY(!touch);
        QVERIFY(!touchSettings);
    }

    void editorFollowsTheMainWindowAndComesBackAfterTheAboutBox()
    {
        frmhaupt w({"varnu"});
        w.show();
        QTRY_VERIFY(!Variablen::bProgInit);
        w.cmdTab->setCurrentIndex(0);
        QTabBar* strip = w.cmdTab->tabBar();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
        auto* grafik = w.findChild<graphics::frmGrafik*>("frmGrafik");
        QVERIFY(grafik->isVisible());
        // The global position just below the tab strip, where the page area begins. It is a lambda
        // because the value has to be worked out anew after each move.
        const auto pageTop = [&] {
            return w.cmdTab->mapToGlobal(QPoint(0, strip->y() + strip->height()));
        };

        w.move(w.pos() + QPoint(40, 30));
        // Move and resize events may reach the window later, so the position is waited for.
        QTRY_COMPARE(grafik->geometry().topLeft(), pageTop());
        w.resize(w.width() + 120, w.height() + 60);
        QTRY_COMPARE(grafik->width(), w.cmdTab->width());
        // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the tab
        // widget's last row is height() - 1 as well.
        QCOMPARE(grafik->geometry().bottom(), w.cmdTab->mapToGlobal(QPoint(0, w.cmdTab->height() - 1)).y());

        w.menuAction("mnuHilfe_about")->trigger();
        QVERIFY(!grafik->isVisible());
        w.aboutBox()->close();
        // The editor comes back only after the box has gone, which may take an event loop turn.
        QTRY_VERIFY(grafik->isVisible());
        QCOMPARE(grafik->geometry().topLeft(), pageTop());
    }

    void editorWindowShownBelowTheTabStripAndHiddenByTheWindow()
    {
        frmhaupt w({"varnu"});
        w.show();
        QTRY_VERIFY(!Variablen::bProgInit);
        w.cmdTab->setCurrentIndex(0);
        QList<QRect> shownAt;
        int hidden = 0;
        // The hook gets the rectangle in global coordinates, because the editor is a window of its
        // own and not a child placed inside the page.
        w.editor().show = [&](const QRect& r) {
            shownAt << r;
        };
        w.editor().hide = [&] {
            ++hidden;
        };

        QTabBar* strip = w.cmdTab->tabBar();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
        QCOMPARE(shownAt.size(), 1);
        QCOMPARE(shownAt.first().topLeft(), w.cmdTab->mapToGlobal(QPoint(0, strip->y() + strip->height())));
        QCOMPARE(shownAt.first().width(), w.cmdTab->width());
        QCOMPARE(shownAt.first().bottom(), w.cmdTab->mapToGlobal(QPoint(0, w.cmdTab->height() - 1)).y());

        // The click is sent to the main window itself, not to the tab widget, and must hide the
        // editor.
        QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(w.width() - 2, w.height() - 2));
        QCOMPARE(hidden, 1);
        w.menuAction("mnuHilfe_about")->trigger(); // "Über..." hides it too
        QCOMPARE(hidden, 2);
        w.aboutBox()->close();

        // This click does change the page, but only the tab of page 0 may show the editor, so the
        // count stays at 1.
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(3).center()); // not on page 0
        QCOMPARE(shownAt.size(), 1);
    }

    void resetOnAnyPage()
    {
        frmhaupt w({"varnu"});
        auto* port = new MemoryPort;
        // The test's port is put in after the window is built, so what start-up sends does not
        // reach it.
        Link::instance().setCom1(port);
        port->setPortOpen(true);
        w.cmdTab->setCurrentIndex(3);
        // A value that Reset does not leave behind, so the 2 found below must have been written by
        // the click.
        Variablen::iFlashStatus = -1;
        // Changing the page may have sent something. The comparison below is for the whole output,
        // so only the bytes of Reset may be in it.
        port->clearWritten();
        w.toolbarButton(0)->click();
        QCOMPARE(port->written(), QByteArray(";\x03\x04\x1b!A255;\x1bR"));
        QCOMPARE(Variablen::iFlashStatus, 2);
        Link::instance().setCom1(nullptr);
    }

    void manualIsTheFirstMatch()
    {
        QTemporaryDir dir;
        QCOMPARE(frmhaupt::findManual(dir.path()), QString());
        // Only "um_en.pdf" and "um_de.pdf" fit: "xum_de.pdf" has a letter too many in front and
        // "um_fr.txt" has the wrong ending. Of the two the first by name wins, although
        // "um_en.pdf" is created earlier. The files stay empty because only their names count.
        for (const char* name : {"xum_de.pdf", "um_en.pdf", "um_de.pdf", "um_fr.txt"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(frmhaupt::findManual(dir.path()), dir.filePath("um_de.pdf"));
    }

    void manualMessagesAndOpening()
    {
        frmhaupt w({"varnu"});
        QTemporaryDir dir;
        w.setManualDirectory(dir.path());
        w.menuAction("mnuHilfe_Inhalt")->trigger();
        QCOMPARE(m_boxes->texts(), QStringList{"kein Handbuch ('um_xxx.pdf') gefunden"});

        QFile f(dir.filePath("um_zebu.pdf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        UrlCatcher catcher;
        // The handler holds for the whole process, so it is removed right after the call; left in
        // place it would point to a local object that is gone when the test ends.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        w.menuAction("mnuHilfe_Inhalt")->trigger();
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(dir.filePath("um_zebu.pdf"))});
        // Still the one message from the first call: opening a manual that was found shows no box.
        QCOMPARE(m_boxes->texts().size(), 1);
    }

    // The about box used to outlive the window's own part and call into it (ASan/UBSan).
    void windowGoesWhileTheAboutBoxShows()
    {
        QPointer<About> box;
        {
            // The window is destroyed while the box is still open, and the box has to go with it.
            frmhaupt w({"varnu"});
            w.menuAction("mnuHilfe_about")->trigger();
            box = w.aboutBox();
            QVERIFY(box);
        }
        QVERIFY(!box);
    }

    void aboutBoxClosesByItself()
    {
        frmhaupt w({"varnu"});
        w.menuAction("mnuHilfe_about")->trigger();
        QPointer<About> box = w.aboutBox();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QString::fromUtf8("Über"));
        QCOMPARE(box->lbl_progname->text(), QString("Varnu-32"));
        QCOMPARE(box->lbl_version->text(), QString("1.4.7"));
        QVERIFY(box->about_timer->isActive());
        QCOMPARE(box->about_timer->interval(), 5000);
        // Setting the interval on a running timer starts it again with the new value. The real
        // 5000 ms would be as long as the default wait of QTRY_VERIFY.
        box->about_timer->setInterval(50); // this box only
        QTRY_VERIFY(!box);

        w.menuAction("mnuHilfe_about")->trigger();
        box = w.aboutBox();
        // A click on the logo is the other way to close the box.
        QTest::mouseClick(box->picLogo, Qt::LeftButton);
        QTRY_VERIFY(!box);
    }

    void shutDownClosesAndUnloadsInOrder()
    {
        // Made on the heap so that the test decides when the window goes: the state after
        // "Beenden" is looked at first, then the window is deleted, and only then is the port
        // taken out of the Link.
        auto* w = new frmhaupt({"varnu"});
        auto* port = new MemoryPort;
        Link::instance().setCom1(port);
        port->setPortOpen(true);
        QStringList order;
        w->editor().unload = [&] {
            order << "frmGrafik";
        };
        // Registered on purpose in another order than the one expected below, which shows that the
        // program's own order counts and not that of registration. The name is captured by value
        // because the loop variable is gone by the time the callback runs.
        for (const char* name : {"frmTouchEigenschaften", "frmZebu", "frmTouchbutton"})
            w->registerWindow(name, [&order, name] { order << name; });
        w->menuAction("mnuDateiEnd")->trigger(); // "Beenden"
        QVERIFY(!port->PortOpen());
        QVERIFY(!Database::isOpen());
        QCOMPARE(order, (QStringList{"frmGrafik", "frmZebu", "frmTouchbutton", "frmTouchEigenschaften"}));
        delete w;
        Link::instance().setCom1(nullptr);
    }

    void absentPortLeavesTheWindowUsableOnSchnittstelle()
    {
        // No device has this path, so opening the port fails. The variable has to stand before the
        // window is built and is taken away once the load is over.
        qputenv("VARNU_COM1", "/nonexistent/ttyVARNU");
        frmhaupt w({"varnu"});
        w.show();
        QTRY_VERIFY(!Variablen::bProgInit);
        qunsetenv("VARNU_COM1");
        QVERIFY(m_boxes->texts().contains("Schnittstelle nicht vorhanden"));
        QCOMPARE(w.cmdTab->currentIndex(), 1);
        QCOMPARE(w.findChild<QComboBox*>("cboCom(13)")->currentText(), QString("(keine)"));
        QVERIFY(!Main::PortOpen());
        w.cmdTab->setCurrentIndex(8); // still usable: the page actions fail quietly
        QCOMPARE(Link::instance().currentPage(), w.cmdTab->widget(8));
    }

    void splashShowsTheMainWindowAndGoesAtTheFirstPainting()
    {
        // The splash builds the main window only when the event loop runs, so the pointer is
        // waited for. It is kept in a QPointer because the main window deletes itself after
        // closing.
        frmStart start({"varnu"});
        QCOMPARE(start.windowTitle(), QString("Programm wird geladen"));
        QCOMPARE(start.Label1->text(), QString("Moment bitte ..."));
        start.show();
        QTRY_VERIFY(start.mainWindow());
        QPointer<frmhaupt> main = start.mainWindow();
        QTRY_VERIFY(!Variablen::bProgInit);
        QVERIFY(main->isVisible());
        QVERIFY(!start.isVisible());
        main->close();
        QTRY_VERIFY(!main); // deleted on close
    }

    // A broken varnu.db gives one question: set it aside and start afresh, or quit.
    void brokenDatabaseGivesOneQuestion_data()
    {
        QTest::addColumn<bool>("setAside");
        QTest::newRow("set aside, fresh database") << true;
        QTest::newRow("quit") << false;
    }
    void brokenDatabaseGivesOneQuestion()
    {
        QFETCH(bool, setAside);
        const QDir home(Database::dataDirectory());
        // Bytes that are no database. They are kept for comparing later that the file was renamed
        // or left alone, but not altered.
        const QByteArray broken(4096, 'x');
        {
            // The block closes the file, so that all bytes are on disk before the window tries to
            // open it.
            QFile f(home.filePath("varnu.db"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(broken);
        }
        // The question comes up inside the constructor, so the answer has to be waiting before the
        // window is built.
        m_boxes->queue(setAside ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        frmhaupt w({"varnu", "test"});
        QCOMPARE(m_boxes->texts().size(), 1);
        const QString question = m_boxes->texts().first();
        QVERIFY2(question.contains(QDir::toNativeSeparators(home.filePath("varnu.db"))), qPrintable(question));
        QVERIFY2(question.contains(QString::fromUtf8("beschädigt")), qPrintable(question));
        QCOMPARE(m_boxes->requests().first().buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(w.quitAtStart(), !setAside);

        // The new name has a varying part, so it is looked for by pattern; the question must have
        // told the user the same name.
        const QStringList aside = home.entryList({"varnu-defekt-*.db"}, QDir::Files);
        const auto bytesOf = [&home](const QString& name) {
            QFile f(home.filePath(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QStringList log = logTexts();
        if (setAside) {
            // The broken file is kept under its new name; the program works on a fresh one.
            QCOMPARE(aside.size(), 1);
            QVERIFY2(question.contains(aside.first()), qPrintable(question));
            QCOMPARE(bytesOf(aside.first()), broken);
            QVERIFY(Database::isOpen());
            // The display width of 240 is a value a fresh database is delivered with, so the new
            // file was filled and not just created.
            QCOMPARE(Recordset("Default").Field("displayx").toString(), QString("240"));
            QCOMPARE(log.last(), QString("Progstart Ende"));
        } else {
            QVERIFY(aside.isEmpty());
            QCOMPARE(bytesOf("varnu.db"), broken);
            QVERIFY(!Database::isOpen());
            QVERIFY(!log.contains("Tabelle default")); // the load ended at the open
        }
        QCOMPARE(m_boxes->texts().size(), 1);
    }

    // Quitting at the question: the main window never shows and goes away.
    void splashEndsWhenTheUserQuitsAtTheQuestion()
    {
        {
            QFile f(QDir(Database::dataDirectory()).filePath("varnu.db"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        m_boxes->queue(Dialogs::Answer::No);
        frmStart start({"varnu"});
        start.show();
        QTRY_COMPARE(m_boxes->texts().size(), 1);
        // The splash hands out no main window after a refusal.
        QVERIFY(!start.mainWindow());
        // With no pointer to the refused window, the test counts the main windows among all
        // top-level widgets. The window goes away in a later event loop turn, so zero is waited
        // for.
        const auto mainWindows = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += qobject_cast<frmhaupt*>(w) ? 1 : 0;
            return n;
        };
        QTRY_COMPARE(mainWindows(), 0);
        QVERIFY(!Database::isOpen());
    }

    // A Jet file that comes over only in part is one question naming each table.
    void incompleteCarryOverIsOneQuestion_data()
    {
        QTest::addColumn<bool>("take");
        QTest::newRow("go on with what came over") << true;
        QTest::newRow("quit") << false;
    }
    void incompleteCarryOverIsOneQuestion()
    {
        QFETCH(bool, take);
        const QDir home(Database::dataDirectory());
        // The old file lies in the data folder without a varnu.db beside it, which makes start-up
        // carry its tables over. The macro is a string literal and is joined to the file name at
        // compile time.
        QVERIFY(QFile::copy(VARNU_TEST_FIXTURES "/damaged-varnu.mdb", home.filePath("varnu.mdb")));
        m_boxes->queue(take ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        frmhaupt w({"varnu"});
        QCOMPARE(m_boxes->texts().size(), 1);
        const QString question = m_boxes->texts().first();
        // One table for each kind of loss: rows that did not come over, a table that is absent and
        // one that cannot be read.
        for (const char* table : {"„Makro“: 0 von 8", "„ZEBU“ fehlt", "„Default“ ist nicht lesbar"})
            QVERIFY2(question.contains(QString::fromUtf8(table)), qPrintable(question));
        QCOMPARE(m_boxes->requests().first().buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(w.quitAtStart(), !take);
        // The new database file exists only if the user accepts; after a refusal none may be left
        // in the folder.
        QCOMPARE(QFile::exists(home.filePath("varnu.db")), take);
        if (take) {
            // The damaged table is there but empty, and the program can work with it, while a
            // table that came over keeps its two rows.
            QCOMPARE(w.rsMakro()->RecordCount(), 0);
            QCOMPARE(Recordset("Schnittstelle").RecordCount(), 2);
        }
    }

    // A data folder that cannot take a database is told once, as what it is.
    void unusableDataFolderIsToldOnce_data()
    {
        QTest::addColumn<bool>("isFile");
        QTest::addColumn<QString>("told");
        QTest::newRow("read-only folder") << false << QString::fromUtf8("ist schreibgeschützt");
        QTest::newRow("a file") << true << QString::fromUtf8("ist eine Datei");
    }
    void unusableDataFolderIsToldOnce()
    {
        QFETCH(bool, isFile);
        QFETCH(QString, told);
        QTemporaryDir outer;
        // The data folder is a name inside the temporary directory, so it can be made either as a
        // folder or as a plain file.
        const QString folder = outer.filePath("daten");
        if (isFile) {
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(folder));
            // The folder can be entered and listed, but no file can be created in it.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const QByteArray home = qgetenv("VARNU_HOME");
        qputenv("VARNU_HOME", folder.toUtf8());
        {
            frmhaupt w({"varnu"});
            // Put back as soon as the window is built. A failing check leaves the function at
            // once, and the tests after it, as well as cleanup(), would otherwise work on the
            // unusable folder.
            qputenv("VARNU_HOME", home);
            QCOMPARE(m_boxes->texts().size(), 1);
            const QString text = m_boxes->texts().first();
            QVERIFY2(text.contains(told) && text.contains(QDir::toNativeSeparators(folder)), qPrintable(text));
            // The message has to speak of the folder the user can do something about, not of a
            // working file the program tried to create there.
            QVERIFY2(!text.contains("varnu.db.neu"), qPrintable(text));
            // Even without a database the window is built with all nine pages.
            QCOMPARE(w.cmdTab->count(), 9);
            QVERIFY(!Database::isOpen());
        }
        // The write permission comes back before the temporary directory removes itself and this
        // folder with it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

QTEST_MAIN(tst_frmhaupt)
#include "tst_frmhaupt.moc"
