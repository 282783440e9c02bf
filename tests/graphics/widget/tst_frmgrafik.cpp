// The drawing editor with simulated pointer and keys: every tool, selection, move and resize,
// the toolbar operations, undo and redo, pictures, zoom and the EEPROM bitmap store.
#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "graphics/createpic.h"
#include "graphics/drawing.h"
#include "graphics/ui/display.h"
#include "graphics/ui/frmgrafik.h"
#include "link/variablen.h"
#include "platform/ui/dialogs.h"
#include "../support/fakegraphicsterminal.h"

using namespace graphics;

class tst_frmgrafik : public QObject {
    Q_OBJECT
    frmGrafik* m_form = nullptr;
    FakeGraphicsTerminal* m_terminal = nullptr;
    QStringList m_answers; // input box answers in order
    QList<Dialogs::Answer> m_buttons;

    graphics::Display* display() { return m_form->display(); }
    Drawing& drawing() { return m_form->display()->drawing(); }
    QPoint at(int x, int y) { return display()->viewportPointOf(QPoint(x, y)); }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        QWidget* vp = display()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, mods, at(from.x(), from.y()));
        const QPoint mid((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        QTest::mouseMove(vp, at(mid.x(), mid.y()));
        QTest::mouseMove(vp, at(to.x(), to.y()));
        QTest::mouseRelease(vp, Qt::LeftButton, mods, at(to.x(), to.y()));
    }
    void click(int button) { m_form->toolbarButton(button)->trigger(); }
    QString caption(const char* name) { return m_form->findChild<QLabel*>(name)->text(); }

private Q_SLOTS:
    void init()
    {
        m_terminal = new FakeGraphicsTerminal;
        m_answers.clear();
        m_buttons.clear();
        Dialogs::clearHistory();
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            Dialogs::Reply reply;
            if (r.kind == Dialogs::Kind::Message)
                reply.answer = m_buttons.isEmpty() ? Dialogs::Answer::Ok : m_buttons.takeFirst();
            else
                reply.text = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
            return reply;
        });
        Variablen::bGefuellt = true;
        Variablen::dFirmwareVersion = 10800;
        m_form = new frmGrafik;
        m_form->resize(900, 400);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void cleanup()
    {
        delete m_form;
        Dialogs::clearResponder();
        delete m_terminal;
    }

    void controlsAtLoad()
    {
        QCOMPARE(m_form->objectName(), QStringLiteral("frmGrafik"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Zeichnen"));
        QCOMPARE(m_form->toolbarButton(1)->toolTip(), QStringLiteral("Objekte auswählen"));
        QCOMPARE(m_form->toolbarButton(10)->toolTip(), QStringLiteral("TouchTaste "));
        QCOMPARE(m_form->toolbarButton(19)->toolTip(), QStringLiteral("Zeichenmodus"));
        QVERIFY(m_form->toolbarButton(11)->isSeparator());
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19})
            QVERIFY2(!m_form->toolbarButton(i)->icon().isNull(), qPrintable(QString::number(i)));
        QCOMPARE(caption("lblXPos"), QStringLiteral("(X)"));
        QCOMPARE(caption("lblGrafikfilename"), QStringLiteral("(unbenannt)"));
        auto* zoom = m_form->findChild<QScrollBar*>("ctlZoom");
        QCOMPARE(zoom->toolTip(), QStringLiteral("zoomen"));
        QCOMPARE(zoom->value(), 37);
        QCOMPARE(zoom->maximum(), 137);
        QCOMPARE(display()->ViewWidth(), 239LL * 37);
        QCOMPARE(display()->Tool(), ToolCode::Select);
        QCOMPARE(m_form->tmrDisplayChange().interval(), 1000);
    }

    void applyResolution()
    {
        m_form->ApplyResolution(640, 64);
        auto* zoom = m_form->findChild<QScrollBar*>("ctlZoom");
        QCOMPARE(zoom->maximum(), 51);
        m_form->ApplyResolution(240, 64);
        QCOMPARE(zoom->maximum(), 136);
        QCOMPARE(zoom->value(), 38);
        QCOMPARE(display()->MaxX(), 239);
        QCOMPARE(display()->MaxY(), 63);
        // Without the zoom-window option the zoom changes the shown size, not the window.
        const QSize windowSize = m_form->size();
        zoom->setValue(60);
        QCOMPARE(display()->ViewWidth(), 239LL * 60);
        QCOMPARE(m_form->size(), windowSize);
        // A tall display stays usable: the zoom is kept at its lower end.
        m_form->ApplyResolution(640, 480);
        QCOMPARE(zoom->value(), zoom->minimum());
        QCOMPARE(display()->PixelHeight(), 480);
    }

    void drawEachTool_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<ObjKindCode>("kind");
        QTest::addColumn<int>("fill");
        QTest::newRow("rectangle") << 2 << ObjKindCode::Rectangle << FillNone;
        QTest::newRow("filled rectangle") << 3 << ObjKindCode::Rectangle << FillSolid;
        QTest::newRow("ellipse") << 4 << ObjKindCode::Ellipse << FillNone;
        QTest::newRow("filled ellipse") << 5 << ObjKindCode::Ellipse << FillSolid;
        QTest::newRow("line") << 6 << ObjKindCode::Line << FillSolid;
    }
    void drawEachTool()
    {
        QFETCH(int, button);
        QFETCH(ObjKindCode, kind);
        QFETCH(int, fill);
        click(button);
        QVERIFY(display()->Tool() != ToolCode::Select);
        Variablen::bZeichnungGeaendert = false;
        drag({10, 5}, {50, 30});
        QCOMPARE(drawing().objects().size(), 1);
        const DrawObject& o = drawing().objects().first();
        QCOMPARE(o.kind, kind);
        QCOMPARE(o.box(), QRect(QPoint(10, 5), QPoint(50, 30)));
        if (kind != ObjKindCode::Line)
            QCOMPARE(o.fillStyle, fill);
        else
            QCOMPARE(o.points, QList<QPoint>({{10, 5}, {50, 30}}));
        QVERIFY(o.selected);
        // Back to the select tool, the drawing marked as changed, the labels in terminal pixels.
        QCOMPARE(display()->Tool(), ToolCode::Select);
        QVERIFY(m_form->toolbarButton(1)->isChecked());
        QVERIFY(Variablen::bZeichnungGeaendert);
        QCOMPARE(caption("lblXPos"), QStringLiteral("10"));
        QCOMPARE(caption("lblYpos"), QStringLiteral("33"));
        QCOMPARE(caption("lblBreite"), QStringLiteral("41"));
        QCOMPARE(caption("lblHoehe"), QStringLiteral("26"));
        if (button == 3)
            QCOMPARE(m_form->CreateMakrosequenz(), QByteArray("<ESC>GP 50, 33;<ESC>GfR 10, 58;"));
    }

    void clickWithoutDragDrawsNothing()
    {
        click(2);
        drag({10, 10}, {10, 10});
        QVERIFY(drawing().objects().isEmpty());
    }

    void polylineByClicks()
    {
        click(7);
        QWidget* vp = display()->viewport();
        QTest::mouseClick(vp, Qt::LeftButton, {}, at(0, 0));
        QTest::mouseMove(vp, at(20, 30));
        QTest::mouseClick(vp, Qt::LeftButton, {}, at(20, 30));
        QVERIFY(drawing().objects().isEmpty()); // still drawing
        QCOMPARE(display()->Tool(), ToolCode::Polyline);
        QTest::mouseClick(vp, Qt::LeftButton, {}, at(40, 0));
        QTest::mouseDClick(vp, Qt::LeftButton, {}, at(40, 0));
        QCOMPARE(drawing().objects().size(), 1);
        QCOMPARE(drawing().objects().first().kind, ObjKindCode::Polyline);
        QCOMPARE(drawing().objects().first().points, QList<QPoint>({{0, 0}, {20, 30}, {40, 0}}));
        QCOMPARE(display()->Tool(), ToolCode::Select);
        // Escape drops a polyline in progress.
        click(7);
        QTest::mouseClick(vp, Qt::LeftButton, {}, at(5, 5));
        QTest::mouseClick(vp, Qt::LeftButton, {}, at(9, 9));
        QTest::keyClick(display(), Qt::Key_Escape);
        QCOMPARE(drawing().objects().size(), 1);
    }

    void selectMoveResizeAndUndo()
    {
        click(3);
        drag({10, 10}, {40, 30});
        click(6);
        drag({100, 10}, {140, 40});
        QCOMPARE(drawing().objects().size(), 2);
        // Click on the rectangle selects it alone; dragging moves it in whole pixels.
        QTest::mouseClick(display()->viewport(), Qt::LeftButton, {}, at(20, 20));
        QCOMPARE(drawing().selectedIndexes(), QList<int>{0});
        const int steps = m_form->undoStack().count();
        drag({20, 20}, {25, 12});
        QCOMPARE(drawing().objects().at(0).box(), QRect(QPoint(15, 2), QPoint(45, 22)));
        QCOMPARE(m_form->undoStack().count(), steps + 1); // the drag is one step
        // The top-right handle resizes.
        drag({45, 22}, {60, 40});
        QCOMPARE(drawing().objects().at(0).box(), QRect(QPoint(15, 2), QPoint(60, 40)));
        // Ctrl+Z twice: back to the drawn rectangle; Ctrl+Y again.
        QTest::keyClick(display(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(display(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(drawing().objects().at(0).box(), QRect(QPoint(10, 10), QPoint(40, 30)));
        QTest::keyClick(display(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(drawing().objects().at(0).box(), QRect(QPoint(15, 2), QPoint(45, 22)));
        // A rubber band around both selects both; arrows move them by a pixel.
        drag({0, 0}, {200, 60});
        QCOMPARE(drawing().ObjCount(2), 2);
        const int before = m_form->undoStack().index();
        QTest::keyClick(display(), Qt::Key_Right);
        QTest::keyClick(display(), Qt::Key_Right);
        QTest::keyClick(display(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(drawing().objects().at(1).points.first(), QPoint(102, 20));
        QCOMPARE(m_form->undoStack().index(), before + 1); // key moves in a row are one step
        // Delete removes the selection; undo brings it back.
        QTest::keyClick(display(), Qt::Key_Delete);
        QVERIFY(drawing().objects().isEmpty());
        m_form->undoStack().undo();
        QCOMPARE(drawing().objects().size(), 2);
    }

    void toolbarOperations()
    {
        click(2);
        drag({0, 0}, {9, 9});
        click(4);
        drag({20, 0}, {29, 9});
        // One selected object: "gruppieren" does nothing.
        click(15);
        QCOMPARE(drawing().objects().size(), 2);
        QTest::mouseClick(display()->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(0, 5));
        QCOMPARE(drawing().ObjCount(2), 2);
        click(15);
        QCOMPARE(drawing().objects().size(), 1);
        QCOMPARE(drawing().objects().first().kind, ObjKindCode::Group);
        click(18); // mirror horizontally: the ellipse comes to the left
        QCOMPARE(drawing().objects().first().members.at(1).x1, 0);
        click(16);
        QCOMPARE(drawing().objects().size(), 2);
        QTest::mouseClick(display()->viewport(), Qt::LeftButton, {}, at(25, 5));
        click(14); // to back
        QCOMPARE(drawing().objects().first().kind, ObjKindCode::Rectangle);
        drawing().clearSelection();
        click(13); // nothing selected: nothing happens
        QCOMPARE(drawing().objects().first().kind, ObjKindCode::Rectangle);
        // Drawing mode button: new objects in mode 14, and CreatePic switches with GM1.
        click(19);
        QVERIFY(m_form->toolbarButton(19)->isChecked());
        click(6);
        drag({0, 40}, {9, 40});
        QCOMPARE(drawing().objects().last().drawMode, DrawModeCode::Alternate);
        QVERIFY(m_form->CreatePic().contains("<ESC>GM1;<ESC>GP 0, 23;<ESC>GL 9, 23;"));
    }

    void touchKeyAndDoubleClick()
    {
        QSignalSpy spy(m_form, &frmGrafik::touchKeyDoubleClicked);
        click(10);
        QCOMPARE(drawing().objects().size(), 1);
        const DrawObject& key = drawing().objects().first();
        QCOMPARE(key.tag, QStringLiteral("0/1/?"));
        QCOMPARE(key.box(), QRect(QPoint(50, 50), QPoint(109, 79)));
        QCOMPARE(key.fillStyle, FillHatched);
        QCOMPARE(key.fillColor, 16711680);
        QCOMPARE(drawing().defaults().fillColor, 0); // defaults restored
        QTest::mouseDClick(display()->viewport(), Qt::LeftButton, {}, at(60, 60));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), QStringLiteral("0/1/?"));
        m_form->undoStack().undo();
        QVERIFY(drawing().objects().isEmpty()); // the touch key is one step
        // On an ordinary rectangle a double click does nothing.
        click(2);
        drag({10, 10}, {30, 30});
        QTest::mouseDClick(display()->viewport(), Qt::LeftButton, {}, at(20, 20));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(drawing().objects().size(), 1);
    }

    void systemFontText()
    {
        m_form->findChild<QAction*>("ctlToolbarFont(1)")->trigger(); // system font
        m_answers << QStringLiteral("Hallo");
        click(8);
        QCOMPARE(drawing().objects().size(), 1);
        const DrawObject& t = drawing().objects().first();
        QCOMPARE(t.kind, ObjKindCode::Text);
        QCOMPARE(t.text, QStringLiteral("Hallo"));
        QCOMPARE(t.fontSize, 0.6);
        QCOMPARE(t.x1, 10);
        QVERIFY(t.width() > 5);
        QCOMPARE(m_form->undoStack().count(), 1);
        const QByteArray seq = m_form->CreateMakrosequenz();
        QVERIFY2(seq.startsWith("<ESC>GB10,"), seq.constData());
        QVERIFY(seq.endsWith(";"));
        // A cancelled box adds nothing.
        click(8);
        QCOMPARE(drawing().objects().size(), 1);
    }

    void pictureFromFile()
    {
        QTemporaryDir dir;
        QImage small(30, 20, QImage::Format_RGB32);
        small.fill(Qt::white);
        QVERIFY(small.save(dir.filePath("klein.bmp")));
        QImage wide(240, 10, QImage::Format_RGB32);
        wide.fill(Qt::black);
        QVERIFY(wide.save(dir.filePath("breit.bmp")));
        QFile junk(dir.filePath("kaputt.bmp"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("kein Bild");
        junk.close();
        m_answers << dir.filePath("klein.bmp") << dir.filePath("breit.bmp") << dir.filePath("kaputt.bmp");
        click(9);
        QCOMPARE(drawing().objects().last().box(), QRect(0, 0, 30, 20));
        QCOMPARE(drawing().objects().last().kind, ObjKindCode::Picture);
        click(9); // as wide as the display: stays at 60 x 60
        QCOMPARE(drawing().objects().last().box(), QRect(0, 0, 61, 61));
        Dialogs::clearHistory();
        click(9);
        QCOMPARE(drawing().objects().size(), 2);
        QCOMPARE(Dialogs::history().last().text, QStringLiteral("Die Datei ist kein lesbares Bild."));
        QCOMPARE(Dialogs::history().first().title, QStringLiteral("Bild laden"));
    }

    void saveBmpInEeprom_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("stored as number 5") << QStringList{"5"} << QString() << QByteArray("<ESC>EWB5,2,2,00000000;");
        QTest::newRow("letters") << QStringList{"abc"} << "nur Ziffern erlaubt" << QByteArray();
        QTest::newRow("cancelled") << QStringList{} << "nur Ziffern erlaubt" << QByteArray();
        QTest::newRow("256") << QStringList{"256"} << "nur Ziffern von 0 bis 255 erlaubt" << QByteArray();
        QTest::newRow("-1") << QStringList{"-1"} << "nur Ziffern von 0 bis 255 erlaubt" << QByteArray();
    }
    void saveBmpInEeprom()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, message);
        QFETCH(QByteArray, sent);
        QImage img(10, 2, QImage::Format_RGB32);
        img.fill(Qt::white);
        drawing().NewPicture = img;
        drawing().AddObject("0 0 9 1", AddKindCode::Picture);
        m_form->startDisplayChange();
        m_answers = answers;
        Dialogs::clearHistory();
        m_form->SaveBMPinEEProm();
        QCOMPARE(m_terminal->sent, sent.isEmpty() ? QByteArrayList{} : QByteArrayList{sent});
        const QString last = Dialogs::history().last().kind == Dialogs::Kind::Message ? Dialogs::history().last().text : QString();
        QCOMPARE(last, message);
        QCOMPARE(Dialogs::history().first().text, QStringLiteral("Nr dieser Bitmap im EEProm :"));
        QVERIFY(m_form->tmrDisplayChange().isActive()); // restarted on every way out
    }

    void saveBmpQuestionsAndFailures()
    {
        QImage img(100, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        drawing().NewPicture = img;
        drawing().AddObject("0 0 99 99", AddKindCode::Picture);
        m_buttons << Dialogs::Answer::No;
        m_form->SaveBMPinEEProm();
        QCOMPARE(Dialogs::history().last().text, QStringLiteral("Bitmap 1250 Zeichen lang, trotzdem übertragen ?"));
        QVERIFY(m_terminal->sent.isEmpty());
        m_terminal->freeEeprom = 1000;
        m_buttons << Dialogs::Answer::Yes;
        m_form->SaveBMPinEEProm();
        QCOMPARE(Dialogs::history().last().text, QStringLiteral("nicht genügend Platz im EEprom"));
        m_terminal->freeEeprom = 5000;
        m_terminal->sendError = "EE/Flash";
        m_buttons << Dialogs::Answer::Yes;
        m_answers << "7";
        m_form->SaveBMPinEEProm();
        QCOMPARE(Dialogs::history().last().text, QStringLiteral("Fehler beim EEPROM"));
        m_terminal->sendError = "keine Reaktion";
        m_buttons << Dialogs::Answer::Yes;
        m_answers << "7";
        m_form->SaveBMPinEEProm();
        QCOMPARE(Dialogs::history().last().text, QStringLiteral("keine Reaktion / cmdSaveBMPinEEprom"));
        drawing().clearSelection();
        m_form->SaveBMPinEEProm();
        QCOMPARE(Dialogs::history().last().text, QStringLiteral("Invalid object handle / cmdSaveBMPinEEprom"));
    }

    void immediateSendTick()
    {
        int sends = 0;
        m_form->setImmediateSend([&] { ++sends; });
        Variablen::bZeichnungGeaendert = true;
        m_terminal->busy = true;
        m_form->tmrDisplayChange_Timer();
        QVERIFY(Variablen::bZeichnungGeaendert); // kept while the transport waits
        m_terminal->busy = false;
        m_form->tmrDisplayChange_Timer();
        QCOMPARE(sends, 1);
        QVERIFY(!Variablen::bZeichnungGeaendert);
        m_form->tmrDisplayChange_Timer();
        QCOMPARE(sends, 1);
    }
};

QTEST_MAIN(tst_frmgrafik)
#include "tst_frmgrafik.moc"
