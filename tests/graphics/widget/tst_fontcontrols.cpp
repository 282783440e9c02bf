// The font controls of the drawing editor window reach the editor: a terminal-font text takes
// the font, zoom and attributes of the controls and follows their changes; a system-font text
// takes the name and size boxes.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include "graphics/drawing.h"
#include "graphics/grafikvariablen.h"
#include "graphics/ui/display.h"
#include "graphics/ui/frmgrafik.h"
#include "link/variablen.h"
#include "platform/ui/dialogs.h"
#include "../support/fakegraphicsterminal.h"
#include "../support/glyphstrip.h"

using namespace graphics;

// Each test gets a new terminal and a new window, while the folder of glyph files is shared by the
// whole run. The tests work the controls by object name and then read the one object in the
// drawing.
class tst_fontcontrols : public QObject {
    Q_OBJECT
    QTemporaryDir m_fonts;
    frmGrafik* m_form = nullptr;
    FakeGraphicsTerminal* m_terminal = nullptr;
    // Answers for the input box, taken from the front. An exhausted list answers with an empty
    // text.
    QStringList m_answers;

    Drawing& drawing() { return m_form->display()->drawing(); }
    // The toolbar buttons carry their index in the object name, as in ctlToolbarFont(4). findChild
    // gives null for an unknown name, so a renamed control breaks the tests here.
    QAction* fontButton(int i) { return m_form->findChild<QAction*>(QStringLiteral("ctlToolbarFont(%1)").arg(i)); }
    QComboBox* combo(const char* name) { return m_form->findChild<QComboBox*>(name); }
    QString zoomCaption(int i) { return m_form->findChild<QLabel*>(QStringLiteral("lblTextZoom(%1)").arg(i))->text(); }
    QWidget* spin(int i) { return m_form->findChild<QWidget*>(QStringLiteral("ctlUpDown(%1)").arg(i)); }
    void spinUp(int i) { spin(i)->findChild<QToolButton*>("up")->click(); }
    // The comparison sits in a lambda because QCOMPARE leaves with a plain return, which a
    // function returning a reference cannot contain.
    const DrawObject& only()
    {
        [&] {
            QCOMPARE(drawing().objects().size(), 1);
        }();
        return drawing().objects().first();
    }
    // Both corners belong to the object, hence the + 1: x from 50 to 57 is 8 wide.
    QSize size(const DrawObject& o) { return QSize(o.x2 - o.x1 + 1, o.y2 - o.y1 + 1); }

private Q_SLOTS:
    // The glyph files are small ones with known cell sizes: font 0 is 8 x 8, font 1 is 8 x 10 and
    // font 4 is 4 x 6. The expected text sizes below are computed from them. The folder is
    // announced here, before init() makes the first window.
    void initTestCase()
    {
        QVERIFY(writeGlyphFile(m_fonts.path(), 0, 8, 8));
        QVERIFY(writeGlyphFile(m_fonts.path(), 1, 8, 10));
        QVERIFY(writeGlyphFile(m_fonts.path(), 4, 4, 6));
        qputenv("VARNU_FONTS_DIR", m_fonts.path().toUtf8());
    }
    void init()
    {
        m_terminal = new FakeGraphicsTerminal;
        m_answers.clear();
        // The responder answers the boxes in place of a user, so that no test waits for input.
        Dialogs::setResponder([this](const Dialogs::Request&) {
            Dialogs::Reply reply;
            reply.text = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
            return reply;
        });
        // A static flag outlives the window, so an inversion left by one test would otherwise
        // reach the next.
        Variablen::bInvertiert = false;
        m_form = new frmGrafik;
        m_form->resize(900, 400);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    // The window goes before the terminal it was created after. The responder captures this object
    // and is removed as well.
    void cleanup()
    {
        delete m_form;
        Dialogs::clearResponder();
        delete m_terminal;
    }

    // The tag is read as font, width zoom, height zoom, then flags and the text: 1/121000AB is
    // font 1, twice as wide, normal height. The last flag is the underline, the one before it the
    // inversion.
    void terminalText()
    {
        combo("cboTextStyle(3)")->setCurrentIndex(1);
        spinUp(2);
        QCOMPARE(zoomCaption(2), QStringLiteral("2"));
        m_answers << QStringLiteral("AB");
        m_form->toolbarButton(8)->trigger();
        QCOMPARE(only().tag, QStringLiteral("1/121000AB"));
        // Two characters of 8 pixels at width zoom 2 make 32, and the height stays at the 10 of
        // font 1.
        QCOMPARE(size(only()), QSize(2 * 8 * 2, 10));
        QUndoStack& undo = m_form->undoStack();
        const int steps = undo.count();
        // The selected text follows the zoom, the underline, the inversion and the font.
        spinUp(2);
        QCOMPARE(only().tag, QStringLiteral("1/131000AB"));
        QCOMPARE(size(only()), QSize(2 * 8 * 3, 10));
        fontButton(4)->trigger();
        QCOMPARE(only().tag, QStringLiteral("1/131001AB"));
        fontButton(5)->trigger();
        QCOMPARE(only().tag, QStringLiteral("1/131011AB"));
        QCOMPARE(only().drawMode, DrawModeCode::InvertedPreview);
        // Font 4 takes no zoom: the width zoom falls from 3 back to 1, the spin buttons disappear
        // and the flags stay, which turns 131011 into 411011.
        combo("cboTextStyle(3)")->setCurrentIndex(4);
        QCOMPARE(zoomCaption(2), QStringLiteral("1"));
        QVERIFY(!spin(2)->isVisible() && !spin(3)->isVisible());
        QCOMPARE(only().tag, QStringLiteral("1/411011AB"));
        QCOMPARE(size(only()), QSize(2 * 4, 6));
        // Zoom, underline, inversion and font make one step each. The zoom reset belongs to the
        // step of the font change.
        QCOMPARE(undo.count(), steps + 4);
        combo("cboTextStyle(3)")->setCurrentIndex(0);
        QVERIFY(spin(2)->isVisible() && spin(3)->isVisible());
        // Nine clicks from 1 would lead to 10, but the zoom stops at 8. Font 0 is 8 high, so the
        // text ends up 64 high.
        for (int i = 0; i < 9; ++i)
            spinUp(3);
        QCOMPARE(zoomCaption(3), QStringLiteral("8"));
        QCOMPARE(size(only()), QSize(2 * 8, 8 * 8));
    }

    void systemFontText()
    {
        fontButton(1)->trigger();
        m_answers << QStringLiteral("Hallo");
        m_form->toolbarButton(8)->trigger();
        QCOMPARE(only().kind, ObjKindCode::Text);
        QComboBox* name = combo("cboFontName");
        QComboBox* fontSize = combo("cboFontSize");
        QVERIFY(name->count() > 1);
        // Setting the index in code does not emit activated(), which Qt keeps for choices by the
        // user. The test emits it itself to stand for such a choice.
        name->setCurrentIndex(1);
        emit name->activated(1);
        QCOMPARE(only().fontName, name->itemText(1));
        fontSize->setCurrentIndex(fontSize->findText("20"));
        emit fontSize->activated(fontSize->currentIndex());
        // The size box counts in tenths of the object's font size: 20 is stored as 2.0.
        QCOMPARE(only().fontSize, 2.0);
        fontSize->lineEdit()->clear();
        // A typed size has to take effect without Enter and without being an entry chosen from the
        // list.
        QTest::keyClicks(fontSize->lineEdit(), "35");
        QCOMPARE(only().fontSize, 3.5);
        fontButton(3)->trigger();
        QVERIFY(only().fontItalic);
    }
};

QTEST_MAIN(tst_fontcontrols)
#include "tst_fontcontrols.moc"
