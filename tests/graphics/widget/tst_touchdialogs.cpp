// The touch key dialogs operated as a user does: a double click on a touch key in the editor
// opens frmTouchbutton, its settings button frmTouchEigenschaften, and what they leave behind
// shows in the drawing's command sequence.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUndoStack>

#include "graphics/drawing.h"
#include "graphics/ui/display.h"
#include "graphics/ui/frmgrafik.h"
#include "graphics/ui/frmtouchbutton.h"
#include "graphics/ui/frmtoucheigenschaften.h"
#include "link/variablen.h"
#include "../../support/scopeddialogs.h"
#include "../support/modaldialog.h"

using namespace graphics;

// Each test drives a real frmGrafik window: a toolbar action places a touch key, a double click
// opens the modal key dialog, and a ModalDialog handler registered beforehand operates the
// controls while that dialog is open. The handler has to exist before the double click, because
// the checks after the click already expect it to have run. Results are read from the key's tag,
// the undo stack, the Variablen globals and the command sequence. Since the globals outlive a
// form, init() sets them again and builds a new form for each test and each data row.
class tst_touchdialogs : public QObject {
    Q_OBJECT
    frmGrafik* m_form = nullptr;
    // Gathers the texts of the message boxes a test provokes, so they can be compared in order or
    // shown to be absent.
    ScopedDialogs* m_boxes = nullptr;

    Drawing& drawing() { return m_form->display()->drawing(); }
    // A new touch key at (50, 50)-(109, 79), double-clicked.
    void addKeyAndDoubleClick()
    {
        // A key placed this way starts with the tag 0/1/?, which means framed and with the code
        // "?".
        m_form->toolbarButton(10)->trigger();
        QWidget* vp = m_form->display()->viewport();
        // The point (60, 60) lies inside the new key. It is given in drawing coordinates and has
        // to be converted, because the mouse event expects viewport coordinates.
        QTest::mouseDClick(vp, Qt::LeftButton, {}, m_form->display()->viewportPointOf(QPoint(60, 60)));
    }
    // Builds the command expected for a key at the standard place. The command counts y from the
    // opposite edge, so top and bottom swap: with MaxY 127 the rows 50 to 79 become 48 to 77,
    // giving "<ESC>PK0,50,48,109,77,1B,1;". The code is passed as two hex digits, and the frame
    // value is 2 for a framed key and 1 for an unframed one.
    QByteArray keyCommand(const char* code, int frame)
    {
        const int h = drawing().MaxY();
        return QStringLiteral("<ESC>PK0,50,%1,109,%2,%3,%4;").arg(h - 79).arg(h - 50).arg(code).arg(frame).toLatin1();
    }
    // The type is part of the search: a control with the right name but another class yields null.
    template <class W> static W* child(QWidget* w, const char* name)
    {
        return w->findChild<W*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void init()
    {
        m_boxes = new ScopedDialogs;
        // These values must be set before the form exists and undo what an earlier test left
        // behind. Mode 1 with the beep on is what puts "<ESC>PE1;<ESC>PH1;" at the end of the
        // expected sequences.
        Variablen::iTouchMode = 1;
        Variablen::bTouchHupe = true;
        // With this version the settings dialog enables the two press modes, as the settings()
        // rows show.
        Variablen::dFirmwareVersion = 10800;
        m_form = new frmGrafik;
        m_form->resize(900, 400);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void cleanup()
    {
        // The form goes first, so that m_boxes is still in place while the form is being
        // destroyed.
        delete m_form;
        delete m_boxes;
    }

    // An empty control name stands for the window title; otherwise the control is looked up by its
    // object name.
    void captions_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        const QString b = QStringLiteral("frmTouchbutton"), e = QStringLiteral("frmTouchEigenschaften");
        QTest::newRow("b caption") << b << QString() << "Eigenschaften Touchbutton";
        QTest::newRow("b Label1") << b << "Label1"
                                  << "Eigenschaften Touchbutton";
        QTest::newRow("b Label2") << b << "Label2"
                                  << "Tastencode";
        // "A" is the content before any key has been loaded. Opened by a double click, the same
        // field shows the key's own code instead.
        QTest::newRow("b txtTouchTastencode") << b << "txtTouchTastencode"
                                              << "A";
        QTest::newRow("b Label3") << b << "Label3"
                                  << "Sonderzeichen als ASCII-Code eingeben z.B. ESC als #27";
        QTest::newRow("b ctlTouchrahmen") << b << "ctlTouchrahmen"
                                          << "hat Rahmen";
        QTest::newRow("b cmdTouchEigenschaften") << b << "cmdTouchEigenschaften"
                                                 << "Einstellung Touchscreen ....";
        QTest::newRow("b cmdOK") << b << "cmdOK"
                                 << "ok";
        QTest::newRow("b cmdCancel") << b << "cmdCancel"
                                     << "abbrechen";
        QTest::newRow("e caption") << e << QString() << "Eigenschaften Touchreen";
        QTest::newRow("e Label1") << e << "Label1"
                                  << "Eigenschaften Touchscreen";
        QTest::newRow("e mode 0") << e << "ctlTouchMode(0)"
                                  << "Touch deaktiviert";
        QTest::newRow("e mode 1") << e << "ctlTouchMode(1)"
                                  << "Tastencode senden beim Loslassen";
        QTest::newRow("e mode 2") << e << "ctlTouchMode(2)"
                                  << "Tastencode senden beim Drücken";
        QTest::newRow("e mode 3") << e << "ctlTouchMode(3)"
                                  << "Tastencode senden bei Drücken und  Loslassen";
        QTest::newRow("e ctlTouchHupe") << e << "ctlTouchHupe"
                                        << "akustische Tastenquittierung";
        QTest::newRow("e cmdOK") << e << "cmdOK"
                                 << "ok";
        QTest::newRow("e cmdCancel") << e << "cmdCancel"
                                     << "abbrechen";
    }
    // Both dialogs are only constructed, not shown, so the texts checked are those set up by
    // construction.
    void captions()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, text);
        frmTouchbutton button(drawing());
        frmTouchEigenschaften settings;
        // The cast gives both branches a common pointer type; the two dialog classes do not
        // convert to each other.
        QWidget* w = window == button.objectName() ? static_cast<QWidget*>(&button) : &settings;
        // A window name that fits neither dialog would fall through to the settings dialog, and
        // this comparison stops it there.
        QCOMPARE(w->objectName(), window);
        if (control.isEmpty()) {
            QCOMPARE(w->windowTitle(), text);
            return;
        }
        QWidget* c = w->findChild<QWidget*>(control);
        QVERIFY2(c, qPrintable(control));
        // QLabel and QLineEdit each have a text() of their own with no shared base for it, while
        // push buttons, check boxes and radio buttons are all covered by QAbstractButton.
        if (auto* l = qobject_cast<QLabel*>(c))
            QCOMPARE(l->text(), text);
        else if (auto* t = qobject_cast<QLineEdit*>(c))
            QCOMPARE(t->text(), text);
        else
            QCOMPARE(qobject_cast<QAbstractButton*>(c)->text(), text);
    }

    // Refused codes keep the dialog open; the confirmed one is written and sent.
    void doubleClickEditsKey()
    {
        // The handler only records, and the checks follow once the dialog is closed. A failing
        // check inside the lambda would merely return from the lambda and leave the dialog
        // waiting.
        QString shownCode, afterTwoChars, afterInvalid;
        bool shownFrame = false, openAfterRefusal = false;
        ModalDialog touch("frmTouchbutton", [&](QWidget* w) {
            auto* code = child<QLineEdit>(w, "txtTouchTastencode");
            auto* frame = child<QCheckBox>(w, "ctlTouchrahmen");
            shownCode = code->text();
            shownFrame = frame->isChecked();
            code->setText("AB");
            ModalDialog::click(w, "cmdOK");
            afterTwoChars = code->text();
            // 256 is one more than a single byte can hold. Unlike the two characters before, which
            // stay in the field, this entry is replaced by the key's former code "?".
            code->setText("#256");
            ModalDialog::click(w, "cmdOK");
            afterInvalid = code->text();
            openAfterRefusal = w->isVisible();
            // The leading zero is dropped on the way: #027 is stored as #27 and sent as hex 1B.
            code->setText("#027");
            frame->setChecked(false);
            ModalDialog::click(w, "cmdOK");
        });
        addKeyAndDoubleClick();
        QVERIFY(touch.ran());
        QVERIFY(touch.wasModal());
        QCOMPARE(shownCode, QStringLiteral("?"));
        QVERIFY(shownFrame);
        // Exactly two messages in this order also show that the third click on cmdOK raised none.
        QCOMPARE(m_boxes->texts(),
                 (QStringList{"Es muss genau 1 Zeichen als Tastencode angegeben werden",
                              QStringLiteral("ungültiger Zeichencode")}));
        QCOMPARE(afterTwoChars, QStringLiteral("AB"));
        QCOMPARE(afterInvalid, QStringLiteral("?"));
        QVERIFY(openAfterRefusal);
        // The dialog is hidden rather than destroyed and remains a child of the form, which is why
        // it can still be found here.
        QVERIFY(!m_form->findChild<QWidget*>("frmTouchbutton")->isVisible());

        const DrawObject& key = drawing().objects().first();
        // The middle part of the tag is the frame flag and the last part the key code.
        QCOMPARE(key.tag, QStringLiteral("0/0/#27"));
        QCOMPARE(key.penWidth, 0.0);
        QCOMPARE(key.penColor, ColourWhite);
        // The key's own command is followed by the global settings, PE with the touch mode and PH
        // for the beep.
        QCOMPARE(m_form->CreateMakrosequenz(), keyCommand("1B", 1) + "<ESC>PE1;<ESC>PH1;");

        // One undo step takes the whole edit back.
        drawing().undoStack().undo();
        // Code and frame were changed together, so a single undo must restore both, in the tag as
        // well as in the command.
        QCOMPARE(drawing().objects().first().tag, QStringLiteral("0/1/?"));
        QCOMPARE(m_form->CreateMakrosequenz(), keyCommand("3F", 2) + "<ESC>PE1;<ESC>PH1;");
    }

    void cancelLeavesKey()
    {
        ModalDialog touch("frmTouchbutton", [](QWidget* w) {
            child<QLineEdit>(w, "txtTouchTastencode")->setText("B");
            child<QCheckBox>(w, "ctlTouchrahmen")->setChecked(false);
            ModalDialog::click(w, "cmdCancel");
        });
        m_form->toolbarButton(10)->trigger();
        // Counted between placing the key and opening the dialog, so the step for adding the key
        // is already included. This is why addKeyAndDoubleClick() does not fit here.
        const int steps = drawing().undoStack().count();
        QTest::mouseDClick(m_form->display()->viewport(), Qt::LeftButton, {},
                           m_form->display()->viewportPointOf(QPoint(60, 60)));
        QVERIFY(touch.ran());
        QCOMPARE(drawing().objects().first().tag, QStringLiteral("0/1/?"));
        QCOMPARE(drawing().undoStack().count(), steps);
        QVERIFY(m_boxes->texts().isEmpty());
    }

    // The reused key dialog shows the tag of the key double-clicked now.
    void secondKeyShowsItsOwnTag()
    {
        QStringList shown;
        // Both values differ from those of a new key, so anything left over in the dialog would
        // show up at the second opening.
        ModalDialog first("frmTouchbutton", [&](QWidget* w) {
            child<QLineEdit>(w, "txtTouchTastencode")->setText("#13");
            child<QCheckBox>(w, "ctlTouchrahmen")->setChecked(false);
            ModalDialog::click(w, "cmdOK");
        });
        addKeyAndDoubleClick();
        QVERIFY(first.ran());
        // Moved by 100 the first key covers x 150 to 209, which leaves only the second key under
        // the point (60, 60).
        drawing().moveSelected(100, 0); // the second key goes where the first was
        ModalDialog second("frmTouchbutton", [&](QWidget* w) {
            shown << child<QLineEdit>(w, "txtTouchTastencode")->text()
                  << (child<QCheckBox>(w, "ctlTouchrahmen")->isChecked() ? "framed" : "unframed");
            ModalDialog::click(w, "cmdCancel");
        });
        addKeyAndDoubleClick();
        QVERIFY(second.ran());
        QCOMPARE(shown, (QStringList{"?", "framed"}));
        // Cancelling the dialog for the second key must not touch the first one, which keeps its
        // place at index 0.
        QCOMPARE(drawing().objects().at(0).tag, QStringLiteral("0/0/#13"));
    }

    // The press modes 2 and 3 are expected to be enabled for firmware 10800 and 90000, and
    // disabled for 0, 10704 and 90001. Modes 0 and 1 are available in every row.
    void settings_data()
    {
        QTest::addColumn<double>("firmware");
        QTest::addColumn<int>("modeBefore");
        QTest::addColumn<int>("choose"); // -1: none
        QTest::addColumn<bool>("hupe");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("pressModes");
        QTest::addColumn<int>("modeAfter");
        QTest::addColumn<bool>("hupeAfter");
        QTest::newRow("ok writes mode and beep") << 10800.0 << 1 << 2 << false << "cmdOK" << true << 2 << false;
        QTest::newRow("ok with mode 3") << 90000.0 << 1 << 3 << true << "cmdOK" << true << 3 << true;
        // Mode 0 is picked and the beep switched off before cancelling, yet both globals must keep
        // their old values.
        QTest::newRow("cancel writes nothing") << 10800.0 << 1 << 0 << false << "cmdCancel" << true << 1 << true;
        QTest::newRow("old firmware: mode 0 chosen") << 0.0 << 1 << 0 << true << "cmdOK" << false << 0 << true;
        // A mode chosen earlier stays selected although the terminal now offers it not.
        QTest::newRow("earlier mode stays") << 90001.0 << 3 << -1 << true << "cmdOK" << false << 3 << true;
        // Clicking a disabled radio button has no effect in Qt, so ok writes back mode 1, which
        // was still selected.
        QTest::newRow("disabled option not taken") << 10704.0 << 1 << 2 << true << "cmdOK" << false << 1 << true;
    }
    void settings()
    {
        QFETCH(double, firmware);
        QFETCH(int, modeBefore);
        QFETCH(int, choose);
        QFETCH(bool, hupe);
        QFETCH(QString, button);
        QFETCH(bool, pressModes);
        QFETCH(int, modeAfter);
        QFETCH(bool, hupeAfter);
        // Set after init() has built the form, so the dialog has to take firmware and mode from
        // the globals when it is opened.
        Variablen::dFirmwareVersion = firmware;
        Variablen::iTouchMode = modeBefore;
        QList<bool> enabled, checked;
        QList<int> tops;
        bool hupeShown = false;
        // The two dialogs nest: the first click opens the settings, whose handler runs to its end
        // before cmdCancel closes the key dialog. That cancel does not take back settings already
        // confirmed with ok.
        ModalDialog touch("frmTouchbutton", [](QWidget* w) {
            ModalDialog::click(w, "cmdTouchEigenschaften");
            ModalDialog::click(w, "cmdCancel");
        });
        ModalDialog settings("frmTouchEigenschaften", [&](QWidget* w) {
            for (int i = 0; i < 4; ++i) {
                auto* option = child<QRadioButton>(w, qPrintable(QStringLiteral("ctlTouchMode(%1)").arg(i)));
                enabled << option->isEnabled();
                checked << option->isChecked();
                tops << option->y();
            }
            auto* beep = child<QCheckBox>(w, "ctlTouchHupe");
            hupeShown = beep->isChecked();
            if (choose >= 0)
                child<QRadioButton>(w, qPrintable(QStringLiteral("ctlTouchMode(%1)").arg(choose)))->click();
            // Sets the state directly instead of clicking, so the result does not depend on what
            // was shown before.
            beep->setChecked(hupe);
            ModalDialog::click(w, qPrintable(button));
        });
        addKeyAndDoubleClick();
        QVERIFY(touch.ran());
        QVERIFY(settings.ran());
        QVERIFY(settings.wasModal());
        QCOMPARE(enabled, (QList<bool>{true, true, pressModes, pressModes}));
        // Exactly one option may be selected, the one whose index equals the mode set beforehand.
        QList<bool> before{false, false, false, false};
        before[modeBefore] = true;
        QCOMPARE(checked, before);
        QVERIFY(hupeShown);
        // The options must stand below one another in the order of their mode numbers.
        QVERIFY(tops[0] < tops[1] && tops[1] < tops[2] && tops[2] < tops[3]);
        QCOMPARE(Variablen::iTouchMode, modeAfter);
        QCOMPARE(Variablen::bTouchHupe, hupeAfter);
        QCOMPARE(drawing().objects().first().tag, QStringLiteral("0/1/?"));
        // With the beep off no PH command is sent at all: mode 2 without beep ends in "<ESC>PE2;"
        // alone.
        const QByteArray tail = "<ESC>PE" + QByteArray::number(modeAfter) + ";" + (hupeAfter ? "<ESC>PH1;" : "");
        QCOMPARE(m_form->CreateMakrosequenz(), keyCommand("3F", 2) + tail);
    }

    // The settings dialog reopened follows the globals, not what was left in it.
    void settingsReopenedShowsGlobals()
    {
        QList<int> shownModes;
        // Notes the selected mode, then picks mode 0 and cancels, leaving a wrong choice in the
        // dialog for the next opening to overcome.
        auto pickThenCancel = [&](QWidget* w) {
            for (int i = 0; i < 4; ++i)
                if (child<QRadioButton>(w, qPrintable(QStringLiteral("ctlTouchMode(%1)").arg(i)))->isChecked())
                    shownModes << i;
            child<QRadioButton>(w, "ctlTouchMode(0)")->click();
            ModalDialog::click(w, "cmdCancel");
        };
        auto openSettings = [](QWidget* w) {
            ModalDialog::click(w, "cmdTouchEigenschaften");
            ModalDialog::click(w, "cmdCancel");
        };
        {
            // The block ends the life of this pair of handlers before the next pair is registered
            // for the same two windows.
            ModalDialog touch("frmTouchbutton", openSettings);
            ModalDialog settings("frmTouchEigenschaften", pickThenCancel);
            addKeyAndDoubleClick();
            QVERIFY(settings.ran());
        }
        {
            ModalDialog touch("frmTouchbutton", openSettings);
            ModalDialog settings("frmTouchEigenschaften", pickThenCancel);
            // Double-clicks the key already there; the helper would place another one on top of
            // it.
            QTest::mouseDClick(m_form->display()->viewport(), Qt::LeftButton, {},
                               m_form->display()->viewportPointOf(QPoint(60, 60)));
            QVERIFY(settings.ran());
        }
        // One entry for each opening. Had the cancelled choice survived, the list would read 1, 0.
        QCOMPARE(shownModes, (QList<int>{1, 1}));
        QCOMPARE(Variablen::iTouchMode, 1);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_touchdialogs)
#include "tst_touchdialogs.moc"
