// The drawing editor window with simulated pointer and keys: every tool, selection, move and
// resize, undo and redo, zoom, the controls bound to the editor (buttons, font controls, boxes,
// timer) and the position labels following the drawing.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "graphics/drawing.h"
#include "graphics/grafikvariablen.h"
#include "graphics/ui/display.h"
#include "graphics/ui/frmgrafik.h"
#include "link/variablen.h"
#include "platform/ui/dialogs.h"
#include "../support/fakegraphicsterminal.h"
#include "../support/modaldialog.h"

using namespace graphics;

// Each test starts with a new window, a new terminal and empty answer lists. Input goes through
// the viewport or the actions, and results are read from the drawing, the captions, the dialog
// history or what the terminal received.
class tst_frmgrafik : public QObject {
    Q_OBJECT
    frmGrafik* m_form = nullptr;
    FakeGraphicsTerminal* m_terminal = nullptr;
    QStringList m_answers; // input box answers in order
    // Answers for message boxes, kept apart from the texts because one action may show both kinds
    // of box. When the list is empty, the box is answered with Ok.
    QList<Dialogs::Answer> m_buttons;

    graphics::Display* display() { return m_form->display(); }
    Drawing& drawing() { return m_form->display()->drawing(); }
    // Turns a drawing pixel into a viewport position, which keeps the coordinates in the tests
    // independent of zoom and window size. In the drawing y grows upwards.
    QPoint at(int x, int y) { return display()->viewportPointOf(QPoint(x, y)); }
    // The pointer passes through the middle before it reaches the end, so the editor sees a real
    // movement and not just a press and a release. With equal points it is a press and release on
    // one spot.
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
    // In the order x, y, width, height, so that one comparison covers the four captions.
    QStringList labels() { return {caption("lblXPos"), caption("lblYpos"), caption("lblBreite"), caption("lblHoehe")}; }

private Q_SLOTS:
    void init()
    {
        m_terminal = new FakeGraphicsTerminal;
        m_answers.clear();
        m_buttons.clear();
        // The history is kept by Dialogs itself and would still hold the boxes of the previous
        // test.
        Dialogs::clearHistory();
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            Dialogs::Reply reply;
            if (r.kind == Dialogs::Kind::Message)
                reply.answer = m_buttons.isEmpty() ? Dialogs::Answer::Ok : m_buttons.takeFirst();
            else
                reply.text = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
            return reply;
        });
        // These values are static and outlive a window. They are set for each test and before the
        // window is made, so that its constructor already finds them.
        Variablen::bGefuellt = true;
        Variablen::dFirmwareVersion = 10800;
        m_form = new frmGrafik;
        m_form->resize(900, 400);
        m_form->show();
        // The visibility checks and the simulated pointer need a window that is really on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    // The window is deleted while the terminal still exists, the reverse of the order in init().
    // The responder captures this object, so it must not stay registered.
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
        // A new window has the load values for 240 x 64, 37 of 137. The applied ones, 38 of 136,
        // come with ApplyResolution.
        QCOMPARE(zoom->value(), 37);
        QCOMPARE(zoom->maximum(), 137);
        // The width is the highest x times the zoom, 239 * 37 = 8843. The LL suffix matches the
        // type of ViewWidth(), since QCOMPARE wants the same type on both sides.
        QCOMPARE(display()->ViewWidth(), 239LL * 37);
        QCOMPARE(display()->Tool(), ToolCode::Select);
        QCOMPARE(m_form->tmrDisplayChange().interval(), 1000);
    }

    void applyResolution()
    {
        // Going to another resolution first makes the return to 240 x 64 a visible change: the
        // maximum falls to 51 and then rises to 136.
        m_form->ApplyResolution(640, 64);
        auto* zoom = m_form->findChild<QScrollBar*>("ctlZoom");
        QCOMPARE(zoom->maximum(), 51);
        m_form->ApplyResolution(240, 64);
        QCOMPARE(zoom->maximum(), 136);
        QCOMPARE(zoom->value(), 38);
        // MaxX and MaxY are the last valid coordinates, one less than the resolution.
        QCOMPARE(display()->MaxX(), 239);
        QCOMPARE(display()->MaxY(), 63);
        // Without the zoom-window option the zoom changes the shown size, not the window.
        const QSize windowSize = m_form->size();
        zoom->setValue(60);
        QCOMPARE(display()->ViewWidth(), 239LL * 60);
        QCOMPARE(m_form->size(), windowSize);
        // A tall display stays usable: the zoom is kept at its lower end.
        m_form->ApplyResolution(640, 480);
        // The computed zoom for 640 x 480 is -8, and the scroll bar holds it at its minimum.
        QCOMPARE(zoom->value(), zoom->minimum());
        QCOMPARE(display()->PixelHeight(), 480);
    }

    // The fill value of the line row is not compared; a line is checked by its points instead.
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
        // Lowered just before the drag, so that the check further down sees the drawing itself
        // raise it.
        Variablen::bZeichnungGeaendert = false;
        drag({10, 5}, {50, 30});
        QCOMPARE(drawing().objects().size(), 1);
        const DrawObject& o = drawing().objects().first();
        QCOMPARE(o.kind, kind);
        // Both end points belong to the object, which is why QRect is built from two points and
        // not from a width and a height.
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
        // The terminal counts y from the top, the drawing from the bottom: the upper edge at 30
        // becomes 63 - 30 = 33. Width and height include both edges, 50 - 10 + 1 = 41 and 30 - 5 +
        // 1 = 26.
        QCOMPARE(caption("lblYpos"), QStringLiteral("33"));
        QCOMPARE(caption("lblBreite"), QStringLiteral("41"));
        QCOMPARE(caption("lblHoehe"), QStringLiteral("26"));
        // The macro is checked for the filled rectangle. Its corners are mirrored in the same way:
        // (50, 30) is sent as 50, 33 and (10, 5) as 10, 58.
        if (button == 3)
            QCOMPARE(m_form->CreateMakrosequenz(), QByteArray("<ESC>GP 50, 33;<ESC>GfR 10, 58;"));
    }

    // A press and release on the same pixel must not leave an object of one pixel behind.
    void clickWithoutDragDrawsNothing()
    {
        click(2);
        drag({10, 10}, {10, 10});
        QVERIFY(drawing().objects().isEmpty());
    }

    // Unlike the other shapes a polyline grows by clicks, and nothing enters the drawing until a
    // double click ends it.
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
        // The double click falls on the point just set. It ends the polyline without storing (40,
        // 0) a second time.
        QTest::mouseDClick(vp, Qt::LeftButton, {}, at(40, 0));
        QCOMPARE(drawing().objects().size(), 1);
        QCOMPARE(drawing().objects().first().kind, ObjKindCode::Polyline);
        QCOMPARE(drawing().objects().first().points, QList<QPoint>({{0, 0}, {20, 30}, {40, 0}}));
        QCOMPARE(display()->Tool(), ToolCode::Select);
        // Escape drops a polyline in progress.
        click(7);
        QTest::mouseClick(vp, Qt::LeftButton, {}, at(5, 5));
        QTest::mouseClick(vp, Qt::LeftButton, {}, at(9, 9));
        // The count stays at the one finished polyline. The tool remains chosen, which is why the
        // next click can start a new one without pressing the button.
        QTest::keyClick(display(), Qt::Key_Escape);
        QCOMPARE(drawing().objects().size(), 1);
        // So does choosing the tool again.
        QTest::mouseClick(vp, Qt::LeftButton, {}, at(5, 5));
        QVERIFY(display()->isDrawing());
        click(7);
        QVERIFY(!display()->isDrawing());
    }

    // The steps build on each other: the undo part relies on the move and the resize being the
    // last two steps, and the arrow keys rely on both objects being selected.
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
        // The drag is (+5, -8), which takes the corners (10, 10) and (40, 30) to (15, 2) and (45,
        // 22).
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
        // One redo brings back the move but not the resize, which stays on the stack as an undone
        // step.
        QTest::keyClick(display(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(drawing().objects().at(0).box(), QRect(QPoint(15, 2), QPoint(45, 22)));
        // A rubber band around both selects both; arrows move them by a pixel.
        drag({0, 0}, {200, 60});
        QCOMPARE(drawing().ObjCount(2), 2);
        // The index is compared, not the count. The undone resize is still on the stack and the
        // first key move replaces it, so the count would stay the same while the index rises by
        // one.
        const int before = m_form->undoStack().index();
        QTest::keyClick(display(), Qt::Key_Right);
        QTest::keyClick(display(), Qt::Key_Right);
        QTest::keyClick(display(), Qt::Key_Up, Qt::ShiftModifier);
        // Two presses of Right take x from 100 to 102. Up with Shift moves ten pixels at once,
        // from 10 to 20.
        QCOMPARE(drawing().objects().at(1).points.first(), QPoint(102, 20));
        QCOMPARE(m_form->undoStack().index(), before + 1); // key moves in a row are one step
        // Delete removes the selection; undo brings it back.
        QTest::keyClick(display(), Qt::Key_Delete);
        QVERIFY(drawing().objects().isEmpty());
        // Both objects were deleted in one step, so one undo is enough.
        m_form->undoStack().undo();
        QCOMPARE(drawing().objects().size(), 2);
    }

    void toolbarButtonsReachTheEditor()
    {
        click(2);
        drag({0, 0}, {9, 9});
        click(4);
        drag({20, 0}, {29, 9});
        // The ellipse is still selected from being drawn, and Shift adds the rectangle to it. The
        // rectangle has no fill, so the click goes to its left edge at x = 0.
        QTest::mouseClick(display()->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(0, 5));
        QCOMPARE(drawing().ObjCount(2), 2);
        // Grouping replaces the two selected objects by a single one.
        click(15);
        QCOMPARE(drawing().objects().size(), 1);
        QCOMPARE(drawing().objects().first().kind, ObjKindCode::Group);
        // "Zeichenmodus": down with its own image, new objects in the alternate mode.
        QAction* mode = m_form->toolbarButton(19);
        // The cache key identifies the image of an icon, so two different keys show that the
        // button has changed its picture.
        const qint64 upImage = mode->icon().cacheKey();
        click(19);
        QVERIFY(mode->isChecked());
        QVERIFY(mode->icon().cacheKey() != upImage);
        click(6);
        drag({0, 40}, {9, 40});
        QCOMPARE(drawing().objects().last().drawMode, DrawModeCode::Alternate);
        // Pressing on a shape shows its mode on the button.
        click(19);
        QVERIFY(!mode->isChecked());
        QTest::mouseClick(display()->viewport(), Qt::LeftButton, {}, at(5, 40));
        QVERIFY(mode->isChecked());
    }

    // A double click on a touch key emits the signal with the key's tag and opens the dialog. Both
    // are checked for the key, and the signal alone for an ordinary rectangle.
    void touchKeyAndDoubleClick()
    {
        QSignalSpy spy(m_form, &frmGrafik::touchKeyDoubleClicked);
        // The touch key button places its object at once, without a drag, and with a question mark
        // where the key code will stand.
        click(10);
        QCOMPARE(drawing().objects().size(), 1);
        QCOMPARE(drawing().objects().first().tag, QStringLiteral("0/1/?"));
        // The dialog runs inside the double click, so its handler has to be in place before.
        // Without it the call would wait for a user.
        ModalDialog touch("frmTouchbutton", [](QWidget* w) { ModalDialog::click(w, "cmdCancel"); });
        QTest::mouseDClick(display()->viewport(), Qt::LeftButton, {}, at(60, 60));
        QVERIFY(touch.ran());
        QCOMPARE(spy.count(), 1);
        // The signal carries the tag of the key, which is unchanged here because the dialog is
        // cancelled.
        QCOMPARE(spy.first().first().toString(), QStringLiteral("0/1/?"));
        // On an ordinary rectangle a double click does nothing.
        click(2);
        drag({10, 10}, {30, 30});
        // The point lies inside the second rectangle and away from the key.
        QTest::mouseDClick(display()->viewport(), Qt::LeftButton, {}, at(20, 20));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(drawing().objects().size(), 2);
    }

    // Values go both ways: a new text takes its font from the controls, and a selected text writes
    // its own font back into them.
    void fontControlsInStep()
    {
        auto* fontName = m_form->findChild<QComboBox*>("cboFontName");
        auto* fontSize = m_form->findChild<QComboBox*>("cboFontSize");
        auto* textStyle = m_form->findChild<QComboBox*>("cboTextStyle(3)");
        QAction* bold = m_form->findChild<QAction*>("ctlToolbarFont(2)");
        QAction* inverted = m_form->findChild<QAction*>("ctlToolbarFont(5)");
        QVERIFY(fontName->count() > 0);
        // The text tool takes the system font from the controls.
        m_form->findChild<QAction*>("ctlToolbarFont(1)")->trigger();
        QVERIFY(fontName->isVisible() && !textStyle->isVisible());
        // The box counts in tenths, so 8 becomes the font size 0.8 compared below.
        fontSize->setCurrentText("8");
        bold->setChecked(true);
        m_answers << QStringLiteral("Hallo");
        click(8);
        QCOMPARE(drawing().objects().size(), 1);
        const DrawObject& t = drawing().objects().first();
        QCOMPARE(t.kind, ObjKindCode::Text);
        QCOMPARE(t.fontName, fontName->currentText());
        QCOMPARE(t.fontSize, 0.8);
        QVERIFY(t.fontBold);
        QVERIFY(m_form->CreateMakrosequenz().startsWith("<ESC>GB10,"));
        // After the text is inserted the focus is back on the drawing, so that the next keys go to
        // the editor and not to a font box.
        QCOMPARE(m_form->focusWidget(), display());
        // Pressing on a text shows its font.
        drawing().setCurrentTopLevel(0);
        drawing().setFontSize(1.2);
        drawing().setFontBold(false);
        fontSize->setCurrentText("6");
        bold->setChecked(true);
        QTest::mouseClick(display()->viewport(), Qt::LeftButton, {}, at(12, 12));
        QCOMPARE(fontSize->currentText(), QStringLiteral("12"));
        QVERIFY(!bold->isChecked());
        // The flag has to be down again once the controls are loaded.
        QVERIFY(!Variablen::bFontSync);
        // A terminal-font text shows the terminal controls with its tag.
        QImage preview(40, 10, QImage::Format_RGB32);
        preview.fill(Qt::white);
        // AddObject receives just corners and a kind, so the image is handed over through
        // NewPicture beforehand.
        drawing().NewPicture = preview;
        drawing().AddObject("100 20 139 29", AddKindCode::Picture);
        // The tag reads as font 3, width zoom 2, height zoom 1 and inverted, which are the values
        // the controls must show below.
        drawing().setObjTag("1/321010Hallo");
        // Returning to select mode is enough to bring the controls in line with the current
        // object; no click is needed.
        m_form->SetSelectMode();
        QVERIFY(textStyle->isVisible() && !fontName->isVisible());
        QCOMPARE(textStyle->currentIndex(), 3);
        QCOMPARE(caption("lblTextZoom(2)"), QStringLiteral("2"));
        QCOMPARE(caption("lblTextZoom(3)"), QStringLiteral("1"));
        QVERIFY(inverted->isChecked());
        QVERIFY(!bold->isChecked());
        QCOMPARE(display()->Interaction(), InteractionCode::TerminalText);
    }

    void pasteInserts()
    {
        m_form->findChild<QComboBox*>("cboFontSize")->setCurrentText("10");
        // The text is passed in directly, so no input box appears. The empty history at the end
        // confirms it.
        m_form->insertSystemFontText(QStringLiteral("Hallo"));
        QCOMPARE(drawing().objects().size(), 1);
        QCOMPARE(drawing().objects().first().text, QStringLiteral("Hallo"));
        QCOMPARE(drawing().objects().first().fontSize, 1.0);
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::black);
        // A drawing tool is chosen first, to show that inserting a picture returns to the select
        // tool.
        click(2);
        m_form->insertPicture(picture);
        // The picture lands at the origin with one drawing pixel for each image pixel, 30 x 20.
        QCOMPARE(drawing().objects().last().box(), QRect(0, 0, 30, 20));
        QCOMPARE(display()->Tool(), ToolCode::Select);
        QVERIFY(m_form->toolbarButton(1)->isChecked());
        QCOMPARE(m_form->undoStack().count(), 2);
        QVERIFY(Dialogs::history().isEmpty());
    }

    void boxesAnswerTheEditor()
    {
        QTemporaryDir dir;
        QFile junk(dir.filePath("kaputt.bmp"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("kein Bild");
        // Closing writes out the buffered text, so the editor finds the unreadable content when it
        // opens the file.
        junk.close();
        // The open box takes its path from the same list as the input boxes.
        m_answers << dir.filePath("kaputt.bmp");
        click(9);
        QCOMPARE(Dialogs::history().first().kind, Dialogs::Kind::OpenFile);
        QCOMPARE(Dialogs::history().first().title, QStringLiteral("Bild laden"));
        QCOMPARE(Dialogs::history().last().text, QStringLiteral("Die Datei ist kein lesbares Bild."));
        QVERIFY(drawing().objects().isEmpty());

        // The EEPROM store: its question, prompt and message boxes, and the window's timer.
        QImage img(100, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        drawing().NewPicture = img;
        drawing().AddObject("0 0 99 99", AddKindCode::Picture);
        m_form->startDisplayChange();
        Dialogs::clearHistory();
        // No ends the action after the question: one box in the history and nothing sent.
        m_buttons << Dialogs::Answer::No;
        m_form->SaveBMPinEEProm();
        QCOMPARE(Dialogs::history().size(), 1);
        QCOMPARE(Dialogs::history().first().buttons, Dialogs::Buttons::YesNo);
        QVERIFY(m_terminal->sent.isEmpty());
        m_buttons << Dialogs::Answer::Yes;
        // 300 is above the highest number, 255, so the prompt is followed by a message.
        m_answers << "300";
        m_form->SaveBMPinEEProm();
        // The history still holds the question answered with No at 0. The second question is at 1
        // and the prompt at 2.
        QCOMPARE(Dialogs::history().at(2).kind, Dialogs::Kind::Input);
        QCOMPARE(Dialogs::history().at(2).text, QStringLiteral("Nr dieser Bitmap im EEProm :"));
        QCOMPARE(Dialogs::history().at(2).defaultText, QStringLiteral("1"));
        QCOMPARE(Dialogs::history().last().text, QStringLiteral("nur Ziffern von 0 bis 255 erlaubt"));
        // The refused number must not leave the timer stopped.
        QVERIFY(m_form->tmrDisplayChange().isActive()); // restarted
        m_form->stopDisplayChange();
        m_buttons << Dialogs::Answer::Yes;
        m_answers << "4";
        m_form->SaveBMPinEEProm();
        QCOMPARE(m_terminal->sent.size(), 1);
        // The first number after the command is the 4 typed into the prompt.
        QVERIFY(m_terminal->sent.first().startsWith("<ESC>EWB4,13,100,"));
        QVERIFY(!m_form->tmrDisplayChange().isActive()); // off before, off after
    }

    // The timer's handler is called directly, which spares the test the wait of a second. A
    // changed drawing is sent once and then counts as unchanged.
    void immediateSendThroughTheWindow()
    {
        int sends = 0;
        m_form->setImmediateSend([&] { ++sends; });
        Variablen::bZeichnungGeaendert = true;
        m_form->tmrDisplayChange_Timer();
        QCOMPARE(sends, 1);
        QVERIFY(!Variablen::bZeichnungGeaendert);
    }

    void positionLabelsFollowTheDrawing()
    {
        click(2);
        drag({10, 5}, {50, 30});
        // The upper edge at 30 is shown as 63 - 30 = 33, counted from the top.
        const QStringList drawn{"10", "33", "41", "26"};
        QCOMPARE(labels(), drawn);
        // The rectangle has no fill but is still selected, so it can be dragged from its inside.
        // Its upper edge falls from 30 to 22, and the y label rises to 63 - 22 = 41.
        drag({20, 20}, {25, 12}); // moved by (5, -8)
        const QStringList moved{"15", "41", "41", "26"};
        QCOMPARE(labels(), moved);
        // Undo changes the drawing without any pointer action, and the labels have to follow all
        // the same.
        QTest::keyClick(display(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(labels(), drawn);
        QTest::keyClick(display(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(labels(), moved);
        QTest::keyClick(display(), Qt::Key_Right);
        QTest::keyClick(display(), Qt::Key_Up, Qt::ShiftModifier);
        // Right adds one to x, and Up with Shift raises the upper edge by ten to 32, which is
        // shown as 63 - 32 = 31.
        QCOMPARE(labels(), (QStringList{"16", "31", "41", "26"}));
        // Undoing the drawing leaves nothing to show.
        m_form->undoStack().setIndex(0);
        QCOMPARE(labels(), (QStringList{"(X)", "(Y)", "(Br)", "(H)"}));
    }
};

// The window and its controls need a full QApplication, which this macro creates.
QTEST_MAIN(tst_frmgrafik)
#include "tst_frmgrafik.moc"
