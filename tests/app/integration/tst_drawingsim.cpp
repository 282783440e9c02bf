// A drawing from the real window to the virtual terminal: "neu", drawing with the mouse, "Send",
// files, command text, macro and immediate sending, with the bytes on the line and the
// terminal's display as the user and the terminal see them.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "link/main.h"
#include "link/portcalls.h"
#include "tests/app/integration/simwindowtest.h"
#include "app/ui/frmhaupt.h"
#include "graphics/drawing.h"
#include "graphics/ui/display.h"
#include "graphics/ui/frmgrafik.h"
#include "link/link.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "platform/serialport.h"
#include "sim/zebusim.h"
#include "tests/support/pixels.h"
#include "tests/support/scopeddialogs.h"

namespace {
// A file that can't be opened gives an empty array, which makes the comparison with the expected
// text fail.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The tests work the real window through its toolbar, menus and mouse and compare what the editor
// produces with what reaches one virtual terminal. CreateMakrosequenz() gives the expected text
// with <ESC> spelled out, and sendAndCapture() turns it into the bytes of the line. Dialogs are
// answered from a queue, so an answer must be queued before the click that opens its dialog.
class tst_drawingsim : public SimWindowTest {
    Q_OBJECT
    QTemporaryDir dir;

    graphics::Display* display() const { return grafik->display(); }
    graphics::Drawing& drawing() const { return grafik->display()->drawing(); }

    // A filled rectangle, an ellipse and a line, drawn with the mouse.
    void drawWithTheMouse()
    {
        grafik->toolbarButton(3)->trigger();
        drag({10, 5}, {50, 30});
        grafik->toolbarButton(4)->trigger();
        drag({120, 2}, {160, 40});
        grafik->toolbarButton(6)->trigger();
        drag({60, 0}, {100, 63});
    }
    // "Send", until the terminal has taken the whole text.
    void sendAndCapture()
    {
        // The sequence is taken from the editor before the click; each <ESC> becomes the byte 1B
        // and a clearing GC goes in front. The log is emptied first because the whole of it is
        // compared, which succeeds only when the last byte is in.
        const QByteArray expected = "\x1bGC" + grafik->CreateMakrosequenz().replace("<ESC>", "\x1b");
        sim->clearReceived();
        w->toolbarButton(10)->click();
        QTRY_COMPARE(sim->received(), expected);
    }

private Q_SLOTS:
    void init()
    {
        zebu::SimConfig config;
        config.baudPace = true; // the line takes its time, as a real one does
        startWindow(config);
    }
    void cleanup()
    {
        // Removes the macro that commandTextAndMacroHoldTheSentSequence() stores, so a later run
        // starts without it. A test that closed the program may have closed the database too.
        if (Database::connection().isOpen())
            QSqlQuery(Database::connection()).exec(QStringLiteral("DELETE FROM Makro WHERE Typ = 'Grafik'"));
        stopWindow();
    }

    void drawnWithTheMouseSentWithSendShownOnTheTerminal()
    {
        drawWithTheMouse();
        QCOMPARE(drawing().objects().size(), 3);
        const QByteArray sequence = grafik->CreateMakrosequenz();
        // The canvas counts y from the top, the terminal from the bottom of 64 rows: the drag from
        // (10, 5) to (50, 30) gives y = 63 - 5 = 58 and 63 - 30 = 33.
        QVERIFY(sequence.startsWith("<ESC>GP 50, 33;<ESC>GfR 10, 58;"));
        sendAndCapture();

        // The picture the editor saves of the drawing is what the terminal shows.
        const QString bmp = dir.filePath("bild.BMP");
        boxes->queue(Dialogs::Answer::Ok, bmp, 2);
        w->toolbarButton(8)->click();
        const QImage saved(bmp, "BMP");
        // A missing or unreadable file gives a null image of size 0 x 0 and fails here.
        QCOMPARE(saved.size(), QSize(240, 64));
        // Two blank pictures would be equal as well.
        QVERIFY(blackPixels(saved) > 500);
        QTRY_COMPARE(differingPixels(sim->display(), saved), 0);
    }

    void newClearsTheTerminalAndTheCanvas()
    {
        drawWithTheMouse();
        sendAndCapture();
        QTRY_VERIFY(blackPixels(sim->display()) > 0);
        sim->clearReceived();
        w->toolbarButton(6)->click();
        QTRY_COMPARE(sim->received(), QByteArray("\x1bGC\x1b!C0;"));
        QCOMPARE(drawing().objects().size(), 0);
        QTRY_COMPARE(blackPixels(sim->display()), 0);
    }

    void savedLoadedAndSentGivesTheSameBytes()
    {
        drawWithTheMouse();
        // Makes a fourth object besides the three drawn with the mouse; the sequence then ends
        // with PH1.
        grafik->CreateTouchbutton();
        sendAndCapture();
        const QByteArray sentBefore = sim->received();
        QVERIFY(sentBefore.endsWith("\x1bPH1;"));

        const QString path = dir.filePath("zeichnung.wmf");
        boxes->queue(Dialogs::Answer::Ok, path, 1);
        w->menuAction("mnuDateisave")->trigger();
        auto* name = grafik->findChild<QLabel*>("lblGrafikfilename");
        QCOMPARE(name->text(), QStringLiteral("zeichnung.wmf"));
        QCOMPARE(name->property("tag").toString(), path);

        w->toolbarButton(6)->click();
        QTRY_VERIFY(sim->received().endsWith("\x1bGC\x1b!C0;"));
        // The canvas is empty before loading, so the four objects below can come only from the
        // file.
        QCOMPARE(drawing().objects().size(), 0);
        boxes->queue(Dialogs::Answer::Ok, path);
        w->toolbarButton(7)->click();
        QCOMPARE(drawing().objects().size(), 4);
        sendAndCapture();
        QCOMPARE(sim->received(), sentBefore);

        // Saving again goes to the known file without a dialog; "speichern als" always asks.
        const int asked = int(boxes->requests().size());
        w->toolbarButton(8)->click();
        QCOMPARE(int(boxes->requests().size()), asked);
        w->menuAction("mnuDateisaveas")->trigger(); // cancelled: nothing written
        QCOMPARE(int(boxes->requests().size()), asked + 1);
    }

    void commandTextAndMacroHoldTheSentSequence()
    {
        drawWithTheMouse();
        const QByteArray sequence = grafik->CreateMakrosequenz();
        const QString text = dir.filePath("befehle.txt");
        boxes->queue(Dialogs::Answer::Ok, text);
        w->toolbarButton(2)->click();
        // The text file gets real escape bytes and a line end, whereas the macro below keeps the
        // <ESC> spelling.
        QCOMPARE(fileBytes(text), QByteArray(sequence).replace("<ESC>", "\x1b") + "\r\n");

        boxes->queue(Dialogs::Answer::Ok, QStringLiteral("Startbild"));
        w->toolbarButton(11)->click();
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec(QStringLiteral("SELECT Typ, Nr_im_Display, Wert FROM Makro WHERE Bezeichnung = 'Startbild'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Grafik"));
        QCOMPARE(q.value(1).toInt(), -1);
        QCOMPARE(q.value(2).toString(), QString::fromLatin1(sequence));
    }

    void sendWithTheLineClosedPointsToTheInterfacePage()
    {
        // With the port closed, the send ends in a message box and the window changes to page 1,
        // where the interface is set.
        Main::ClosePort();
        w->toolbarButton(10)->click();
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("stellen Sie zuerst eine Schnittstelle ein ")});
        QCOMPARE(w->cmdTab->currentIndex(), 1);
    }

    void immediateSendingSendsAChangeOnce()
    {
        w->menuAction("mnuOptionenSofortSenden")->trigger();
        QVERIFY(grafik->tmrDisplayChange().isActive());
        // A change still pending from before would be sent after the log is cleared and be taken
        // for the one drawn below.
        QTRY_VERIFY(!Variablen::bZeichnungGeaendert);
        sim->clearReceived();
        grafik->toolbarButton(2)->trigger();
        drag({100, 10}, {140, 30});
        QTRY_VERIFY_WITH_TIMEOUT(sim->received().startsWith("\x1bGC"), 3000);
        // The drag starts at (100, 10), and 63 - 10 = 53.
        QTRY_VERIFY(sim->received().endsWith("\x1bGR 100, 53;"));
        const QByteArray once = sim->received();
        // No change, nothing more: two further ticks pass without a byte.
        QSignalSpy ticks(&grafik->tmrDisplayChange(), &QTimer::timeout);
        QTRY_COMPARE_WITH_TIMEOUT(ticks.size(), 2, 3000);
        QCOMPARE(sim->received(), once);
        // The action toggles, so this switches immediate sending off again.
        w->menuAction("mnuOptionenSofortSenden")->trigger();
    }

    void selectedPictureStoredAsEepromBitmap()
    {
        QImage picture(10, 2, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // The one black pixel is the top bit of the first byte, 80. A row of 10 pixels takes 2
        // bytes, and 2 rows make the four bytes in the command below.
        picture.setPixel(0, 0, qRgb(0, 0, 0));
        grafik->insertPicture(picture);                         // inserted and selected
        boxes->queue(Dialogs::Answer::Ok, QStringLiteral("5")); // "Nr dieser Bitmap im EEProm :"
        sim->clearReceived();
        w->toolbarButton(1)->click();
        QTRY_VERIFY(sim->terminal().eeprom().contains(zebu::Bitmap, 5));
        QVERIFY(sim->received().endsWith("\x1b"
                                         "EWB5,2,2,80000000;"));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("Nr dieser Bitmap im EEProm :")});
    }

    void closingWhileSendingEndsCleanly()
    {
        QImage noise(200, 60, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, (x * 7 + y * 13) % 3 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        // A row of 200 pixels is 25 bytes and 60 rows are 1500 bytes; two hex digits for each make
        // the 3000.
        grafik->insertPicture(noise);        // some 3000 characters: more than a second on the line
        Variablen::dFirmwareVersion = 10800; // no version query before the bitmap
        // Turns null when the editor is destroyed, which has to happen before the click below
        // returns.
        QPointer<graphics::frmGrafik> editor(grafik);
        // Runs at the first pass of the event loop inside the send.
        QTimer::singleShot(0, w, [this] {
            // A visible indicator shows that the send is still under way. A failure here leaves
            // only the lambda, so the window would then stay open.
            QVERIFY(w->ctlSendIndicator->isVisible());
            w->close();
        });
        w->toolbarButton(10)->click();
        QVERIFY(!editor); // unloaded once the send had returned
        QVERIFY(!w->ctlSendIndicator->isVisible());
        QVERIFY(!Main::PortOpen());
    }

    void pasteAddsTheClipboardText()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("Hallo"));
        w->menuAction("mnuBearbeitenInsert")->trigger();
        QCOMPARE(drawing().objects().size(), 1);
        // The count compared above ends the test on a mismatch, so first() is not called on an
        // empty list.
        const graphics::DrawObject& o = drawing().objects().first();
        QCOMPARE(o.kind, graphics::ObjKindCode::Text);
        QCOMPARE(o.text, QStringLiteral("Hallo"));
        QCOMPARE(QPoint(o.x1, o.y1), QPoint(10, 10));
        QVERIFY(grafik->isVisible());
    }
};

// The class is declared in this source file, so its moc code has to be included after it.
QTEST_MAIN(tst_drawingsim)
#include "tst_drawingsim.moc"
