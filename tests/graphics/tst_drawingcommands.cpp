// The main window's drawing commands: new drawing, files, command text, macro, delete, paste and
// send, with a scripted host and terminal.
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include "graphics/drawing.h"
#include "graphics/drawingcommands.h"
#include "link/variablen.h"
#include "macros/makrostore.h"
#include "support/fakegraphicsterminal.h"

using namespace graphics;

namespace {
// The tilde stands for the placeholder <ESC>, which the fake terminal records as it was sent. Real
// escape bytes are expected in the text file alone.
QByteArray e(const char* text) { return QByteArray(text).replace("~", "<ESC>"); }

// Replaces the main window: questions are answered from prepared values and calls are written
// down, so no dialog opens during a test. Set the answers before the command runs.
class ScriptedHost final : public DrawingCommandsHost {
public:
    QStringList asked; // "open|<title>|<filter>", "save|<title>|<filter>"
    QStringList told;
    QStringList calls; // everything else, in order
    // Used up from the front, one per dialog. When the list is empty the default choice is
    // returned, which the commands treat as cancelled.
    QList<DrawingSaveChoice> saveAnswers;
    QString openAnswer;
    // A fixed text that does not depend on the drawing, so these tests do not rest on the
    // conversion.
    QByteArray sequence = "<ESC>GP 0, 63;<ESC>GL 239, 0;";
    // The dash means that no name has been shown yet, which an empty string could not tell apart
    // from an empty name.
    QString shownFile = QStringLiteral("-");
    QList<bool> indicator;

    QString askOpenFile(const QString& filter, const QString& title) override
    {
        asked << "open|" + title + "|" + filter;
        return openAnswer;
    }
    DrawingSaveChoice askSaveFile(const QString& filter, const QString& title) override
    {
        asked << "save|" + title + "|" + filter;
        return saveAnswers.isEmpty() ? DrawingSaveChoice{} : saveAnswers.takeFirst();
    }
    void tell(const QString& text) override { told << text; }
    QByteArray CreateMakrosequenz() override
    {
        calls << "CreateMakrosequenz";
        return sequence;
    }
    void showFileName(const QString& path) override { shownFile = path; }
    void drawingLoaded() override { calls << "ctlZoom_Change"; }
    void showInterfacePage() override { calls << "Schnittstelle"; }
    void setSendIndicator(bool on) override { indicator << on; }
    void insertSystemFontText(const QString& text) override { calls << "text:" + text; }
    void insertPicture(const QImage& picture) override
    {
        calls << QStringLiteral("picture:%1x%2").arg(picture.width()).arg(picture.height());
    }
    void SaveBMPinEEProm() override { calls << "SaveBMPinEEProm"; }
};

// Registers itself as the macro store for as long as it lives and takes itself out again at the
// end, so a test creates it as a local variable before the command that saves.
class RecordingStore final : public MakroStore {
public:
    QStringList saved;
    RecordingStore() { MakroStore::setInstance(this); }
    ~RecordingStore() override { MakroStore::setInstance(nullptr); }
    void SaveMakro(const QString& sName, const QString& sArt, const QString& sText, int iNummer, bool bAnlegen,
                   bool bOhneFrage) override
    {
        // The two flags appear as 1 or 0.
        saved << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(sName, sArt, sText).arg(iNummer).arg(bAnlegen).arg(bOhneFrage);
    }
};

DrawObject rect(int x1, int y1, int x2, int y2)
{
    DrawObject o;
    o.kind = ObjKindCode::Rectangle;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    return o;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives this marker, so it is not mistaken for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

class tst_drawingcommands : public QObject {
    Q_OBJECT
    FakeGraphicsTerminal* m_terminal = nullptr;
    Drawing* m_drawing = nullptr;
    ScriptedHost* m_host = nullptr;
    DrawingCommands* m_commands = nullptr;
    QTemporaryDir* m_dir = nullptr;

private Q_SLOTS:
    void init()
    {
        m_terminal = new FakeGraphicsTerminal;
        m_drawing = new Drawing;
        m_drawing->setObjects({rect(10, 5, 50, 30), rect(60, 5, 70, 30)});
        m_host = new ScriptedHost;
        // The commands work on this drawing and this host and not on copies, so a test can change
        // either of them later. Both must outlive the commands.
        m_commands = new DrawingCommands(*m_drawing, *m_host);
        m_dir = new QTemporaryDir;
        Variablen::sESC = "<ESC>";
        // Has to come after setObjects, so that a flag found set in a test comes from the command
        // under test. The variable is static and would otherwise keep its value from the test
        // before.
        Variablen::bZeichnungGeaendert = false;
    }
    void cleanup()
    {
        // Goes first because it refers to the host and the drawing deleted next.
        delete m_commands;
        delete m_host;
        delete m_drawing;
        delete m_terminal;
        delete m_dir;
    }

    void newDrawingClearsTheTerminalThenTheCanvas()
    {
        m_commands->cmdToolbar_Click(CmdToolbar::Neu);
        // Both commands go out in a single write, and nothing waits for an answer.
        QCOMPARE(m_terminal->sent, QByteArrayList{e("~GC~!C0;")});
        QCOMPARE(m_terminal->waitedForAck, QList<bool>{false});
        QCOMPARE(m_drawing->objects().size(), 0);
        m_drawing->undoStack().undo(); // "neu" is one undo step
        QCOMPARE(m_drawing->objects().size(), 2);
    }

    void newDrawingWithTheLineClosedKeepsTheCanvas()
    {
        m_terminal->portOpen = false;
        m_commands->neu();
        // The canvas is cleared after the terminal, so with the port closed both stay as they are.
        // No message appears, unlike with send.
        QCOMPARE(m_drawing->objects().size(), 2);
        QCOMPARE(m_host->told, QStringList());
    }

    void sendWritesClearAndSequenceWithoutAcknowledgement()
    {
        m_commands->cmdToolbar_Click(CmdToolbar::Senden);
        // The clear command is put in front of the host's sequence, and both go out as one write.
        QCOMPARE(m_terminal->sent, QByteArrayList{e("~GC~GP 0, 63;~GL 239, 0;")});
        QCOMPARE(m_terminal->waitedForAck, QList<bool>{false});
        // Switched on for the transfer and off afterwards.
        QCOMPARE(m_host->indicator, (QList<bool>{true, false}));
        QCOMPARE(Variablen::bLinkFehler, false);
    }

    void sendWithTheLineClosedPointsToTheInterfacePage()
    {
        m_terminal->portOpen = false;
        // With nothing to draw the closed port is still reported. The calls below contain no
        // CreateMakrosequenz, so the port is checked before a sequence is built.
        m_drawing->setObjects({});
        m_commands->send();
        QCOMPARE(m_host->told, QStringList{QStringLiteral("stellen Sie zuerst eine Schnittstelle ein ")});
        QCOMPARE(m_host->calls, QStringList{"Schnittstelle"});
        QCOMPARE(m_host->indicator, QList<bool>());
        QVERIFY(m_terminal->sent.isEmpty());
    }

    void sendWhileAnotherExchangeWaitsDoesNothing()
    {
        // The command gives up before it asks for the sequence, and without a message.
        m_terminal->busy = true;
        m_commands->send();
        QVERIFY(m_terminal->sent.isEmpty());
        QCOMPARE(m_host->calls, QStringList());
    }

    void busHandover_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("withTransmission");
        QTest::addColumn<bool>("toBus");
        // The handover needs both an active bus and a transmission function. If either is missing
        // the sequence goes straight to the terminal.
        QTest::newRow("bus active") << true << true << true;
        QTest::newRow("option on, no bus terminal") << false << true << false;
        QTest::newRow("no transmission yet") << true << false << false;
    }
    void busHandover()
    {
        QFETCH(bool, active);
        QFETCH(bool, withTransmission);
        QFETCH(bool, toBus);
        int handedOver = 0;
        BusHandover bus;
        bus.active = [active] {
            return active;
        };
        // Left out, the function stays empty and must not be called. The lambda counts in a local
        // variable, which is still alive while send runs.
        if (withTransmission)
            bus.Uebertragen = [&] {
                ++handedOver;
            };
        m_commands->setBusHandover(bus);
        m_commands->send();
        QCOMPARE(handedOver, toBus ? 1 : 0);
        QCOMPARE(m_terminal->sent.size(), toBus ? 0 : 1);
        // The indicator behaves the same on both ways.
        QCOMPARE(m_host->indicator, (QList<bool>{true, false}));
    }

    void commandTextHasRealEscapesAndOneLineEnd()
    {
        const QString path = m_dir->filePath("zeichnung");
        QFile old(path + ".txt");
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Longer than the new content, so a file that was overwritten without being cut would
        // still show the old ending.
        old.write("a much longer text that must be replaced entirely");
        old.close();
        // The path has no extension and gets .txt. The file type in the answer makes no difference
        // to this command.
        m_host->saveAnswers << DrawingSaveChoice{path, DrawingFileType::Metafile};
        m_commands->cmdToolbar_Click(CmdToolbar::Befehlstext);
        QCOMPARE(m_host->asked, QStringList{"save|Befehlstext speichern|Text (txt) |*.txt"});
        // Each placeholder has become the byte 27, and the text ends in one CR LF. In these
        // literals the hex escape stops at G, which is no hex digit; a command beginning with A to
        // F would need the string split after the escape.
        QCOMPARE(fileBytes(path + ".txt"), QByteArray("\x1bGP 0, 63;\x1bGL 239, 0;\r\n"));
    }

    void commandTextIntoAMissingFolderIsReported()
    {
        const QString path = m_dir->filePath("fehlt/zeichnung.txt");
        // The error comes back as a text for the caller to show. The missing folder is not
        // created.
        QCOMPARE(SaveasText("<ESC>GC", path).isEmpty(), false);
        QVERIFY(!QFile::exists(path));
    }

    void cancelledDialogsEndSilently()
    {
        // No answers are prepared, so both save dialogs return the default choice and the open
        // dialog an empty path.
        m_commands->befehlstextSpeichern();
        m_commands->speichern();
        m_commands->laden();
        QCOMPARE(m_host->asked.size(), 3);
        QCOMPARE(m_host->told, QStringList());
        QCOMPARE(m_host->shownFile, QStringLiteral("-"));
        QCOMPARE(m_drawing->objects().size(), 2);
    }

    void drawingMacroIsANewGrafikRecord()
    {
        RecordingStore store;
        // The last byte is ä in Latin-1 and would not be valid UTF-8, so the expected text shows
        // how the sequence is decoded.
        m_host->sequence = "<ESC>GP 1, 2;\xe4";
        m_commands->cmdToolbar_Click(CmdToolbar::AlsMakro);
        // The record goes in under a placeholder name with the number -1, the create flag set and
        // the flag for skipping the question off.
        QCOMPARE(store.saved, QStringList{QString::fromUtf8("(neuer Name)|Grafik|<ESC>GP 1, 2;ä|-1|1|0")});
    }

    void deleteNeedsASelection()
    {
        m_drawing->clearSelection();
        // Without a selection the command leaves the drawing alone.
        m_commands->cmdToolbar_Click(CmdToolbar::Loeschen);
        QCOMPARE(m_drawing->objects().size(), 2);
        m_drawing->selectOnly(1);
        m_commands->cmdToolbar_Click(CmdToolbar::Loeschen);
        QCOMPARE(m_drawing->objects().size(), 1);
        // init set this to false, so the deletion has set it.
        QVERIFY(Variablen::bZeichnungGeaendert);
    }

    void buttonsWithoutActionHere()
    {
        // The result tells the caller whether the button was dealt with here. Printing counts as
        // handled although nothing happens; false leaves the button to the main window.
        QVERIFY(m_commands->cmdToolbar_Click(CmdToolbar::Drucken)); // printing does nothing
        QVERIFY(!m_commands->cmdToolbar_Click(CmdToolbar::Reset));  // the main window's own
        QVERIFY(m_commands->cmdToolbar_Click(CmdToolbar::BitmapInsEEprom));
        QCOMPARE(m_host->calls, QStringList{"SaveBMPinEEProm"});
        QVERIFY(m_terminal->sent.isEmpty());
    }

    void paste_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QByteArray>("metafile");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("told");
        QImage picture(12, 7, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QTest::newRow("text only") << "Hallo" << QImage() << QByteArray() << QStringList{"text:Hallo"} << QStringList();
        QTest::newRow("bitmap only") << QString() << picture << QByteArray() << QStringList{"picture:12x7"}
                                     << QStringList();
        // Both formats are inserted, the text first.
        QTest::newRow("text and bitmap") << "Hallo" << picture << QByteArray()
                                         << QStringList{"text:Hallo", "picture:12x7"} << QStringList();
        QTest::newRow("nothing") << QString() << QImage() << QByteArray() << QStringList() << QStringList();
        // The first four bytes are the signature of a placeable header, low byte first, and the
        // rest of the header is missing. The length is given because the string contains a zero
        // byte. A metafile that cannot be read is reported, whereas an empty clipboard stays
        // silent.
        QTest::newRow("broken metafile") << QString() << QImage() << QByteArray("\xd7\xcd\xc6\x9a\x00", 5)
                                         << QStringList() << QStringList{"nix in der Zwischenablage"};
    }
    void paste()
    {
        QFETCH(QString, text);
        QFETCH(QImage, image);
        QFETCH(QByteArray, metafile);
        QMimeData data;
        // Just the filled columns become formats of the clipboard data, so a row without a picture
        // does not offer an empty one.
        if (!text.isEmpty())
            data.setText(text);
        if (!image.isNull())
            data.setImageData(image);
        if (!metafile.isEmpty())
            data.setData("image/x-wmf", metafile);
        m_commands->mnuBearbeitenInsert_Click(&data);
        QTEST(m_host->calls, "calls");
        QTEST(m_host->told, "told");
    }

    void saveAsksOnceThenUsesTheKnownPath()
    {
        const QString path = m_dir->filePath("bild");
        // Without an extension the metafile type adds .wmf, which is also the name shown.
        m_host->saveAnswers << DrawingSaveChoice{path, DrawingFileType::Metafile};
        m_commands->cmdToolbar_Click(CmdToolbar::Speichern);
        QCOMPARE(m_host->asked, QStringList{"save|Datei speichern|Miniterminal(WMF) |*.wmf|Bitmap |*.BMP"});
        QCOMPARE(m_host->told, QStringList());
        QCOMPARE(m_host->shownFile, path + ".wmf");
        // The signature of a placeable metafile header, low byte first.
        QVERIFY(fileBytes(path + ".wmf").startsWith("\xd7\xcd\xc6\x9a"));

        m_drawing->setObjects({});
        m_commands->speichern(); // known path: no dialog
        QCOMPARE(m_host->asked.size(), 1);

        m_commands->speichernAls(); // always the dialog; cancelled keeps the file as it is
        QCOMPARE(m_host->asked.size(), 2);
        // After the cancelled dialog no file name is known any more.
        QCOMPARE(m_commands->fileName(), QString());
    }

    void bitmapEntryWritesTheDisplaySizeAndTheNextSaveAMetafileAgain()
    {
        const QString bmp = m_dir->filePath("bild.BMP");
        m_host->saveAnswers << DrawingSaveChoice{bmp, DrawingFileType::Bitmap};
        m_commands->speichern();
        // The bitmap covers the whole display, 240 x 64, and not just the two rectangles, which
        // end at x 70 and y 30.
        QCOMPARE(QImage(bmp, "BMP").size(), QSize(240, 64));
        const QString wmf = m_dir->filePath("bild.wmf");
        m_host->saveAnswers << DrawingSaveChoice{wmf, DrawingFileType::Metafile};
        // The path is known by now and speichern would not ask, so this call is needed to choose
        // the other type.
        m_commands->speichernAls();
        QVERIFY(fileBytes(wmf).startsWith("\xd7\xcd\xc6\x9a"));
    }

    void loadReplacesTheDrawingAndFailureKeepsIt()
    {
        const QString path = m_dir->filePath("a.wmf");
        m_host->saveAnswers << DrawingSaveChoice{path, DrawingFileType::Metafile};
        m_commands->speichern();
        // One other object in place of the two saved. Finding two after loading shows that the
        // drawing was replaced; adding to it would give three.
        m_drawing->setObjects({rect(0, 0, 5, 5)});

        m_host->openAnswer = path;
        m_commands->cmdToolbar_Click(CmdToolbar::Laden);
        QCOMPARE(m_host->asked.last(), QStringLiteral("open|Datei laden|Miniterminal(WMF) |*.wmf"));
        QCOMPARE(m_drawing->objects().size(), 2);
        // The second rectangle comes back with its exact corners, so writing and reading neither
        // shift nor scale it.
        QCOMPARE(m_drawing->objects().at(1).box(), QRect(QPoint(60, 5), QPoint(70, 30)));
        QCOMPARE(m_host->calls, QStringList{"ctlZoom_Change"});
        QCOMPARE(m_host->shownFile, path);

        QFile broken(m_dir->filePath("kaputt.wmf"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Plain text without a metafile header. The load fails with one message, and the drawing
        // and the shown name remain those of the last successful load.
        broken.write("kein Metafile");
        broken.close();
        m_host->openAnswer = broken.fileName();
        m_commands->laden();
        QCOMPARE(m_host->told.size(), 1);
        QCOMPARE(m_drawing->objects().size(), 2);
        QCOMPARE(m_host->shownFile, path);
    }
};

QTEST_MAIN(tst_drawingcommands)
#include "tst_drawingcommands.moc"
