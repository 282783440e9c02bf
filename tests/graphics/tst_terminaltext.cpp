// Terminal-font texts in the editor core on a scripted host and small glyph files: the preview's
// size, tag and drawing mode, what fails without adding anything, and the font controls that
// render a selected text again, zoom it or change a system-font text.
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "graphics/drawing.h"
#include "graphics/grafikeditor.h"
#include "graphics/grafikvariablen.h"
#include "graphics/terminalfont.h"
#include "link/variablen.h"
#include "support/fakegraphicsterminal.h"
#include "support/glyphstrip.h"

#include <functional>
#include <memory>

using namespace graphics;

namespace {
// Runs a GrafikEditor on a real Drawing and lets FontHost answer what the editor asks for. A test
// sets the controls in the host's font field, calls the editor, and then looks at the object, the
// undo stack and the messages gathered in told. The glyph files are written once, while drawing,
// host and editor are built anew for each row. The flags in Variablen are global and outlive these
// objects, so init() resets the ones used here.
class FontHost final : public GrafikEditorHost {
public:
    FontControlState font;
    QString fonts;
    QStringList told;

    QString askText(const QString&, const QString&) override { return {}; }
    QString askPictureFile(const QString&, const QString&) override { return {}; }
    void tell(const QString& text) override { told.append(text); }
    bool askYesNo(const QString&) override { return false; }
    FontControlState fontControls() const override { return font; }
    bool drawModeButtonDown() const override { return false; }
    QString fontsFolder() const override { return fonts; }
    bool stopImmediateSending() override { return false; }
    void restartImmediateSending() override {}
};

// Both corners belong to the box: x1 = 10 and x2 = 29 make a width of 20.
QRect boxOf(const DrawObject& o) { return QRect(QPoint(o.x1, o.y1), QPoint(o.x2, o.y2)); }

// Detects an underline by its effect, a last pixel row that is black throughout. This relies on
// the plain glyph cells not having such a row themselves.
bool bottomRowBlack(const QImage& picture)
{
    for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, picture.height() - 1) != qRgb(0, 0, 0))
            return false;
    return true;
}

// The font controls for a terminal text.
FontControlState terminal(int font, int zoomX = 1, int zoomY = 1, bool bold = false, bool underline = false,
                          bool inverted = false)
{
    // The arguments end with underline, inverted, while the tag stores inverted before underlined;
    // swapping the two is easy when adding rows. Fields not set here keep their defaults.
    FontControlState f;
    f.terminalFont = font;
    f.zoomX = zoomX;
    f.zoomY = zoomY;
    f.bold = bold;
    f.underline = underline;
    f.inverted = inverted;
    return f;
}

using Action = std::function<void(GrafikEditor&, FontHost&)>;
using Check = std::function<bool(const DrawObject&)>;
} // namespace

// A test table can only hold types known to the meta-object system, and the macro has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Check)

class tst_terminaltext : public QObject {
    Q_OBJECT
    QTemporaryDir m_fonts;
    std::unique_ptr<FakeGraphicsTerminal> m_terminal;
    std::unique_ptr<Drawing> m_drawing;
    std::unique_ptr<FontHost> m_host;
    // Built from references to the drawing and the host, so both have to exist before the editor
    // and be released after it.
    std::unique_ptr<GrafikEditor> m_editor;

    Drawing& d() { return *m_drawing; }
    FontHost& host() { return *m_host; }
    GrafikEditor& editor() { return *m_editor; }
    const DrawObject& only()
    {
        // A failing QCOMPARE leaves the enclosing function with a plain return, which a function
        // returning a reference does not allow; the lambda gives it a void function to leave.
        [&] {
            QCOMPARE(d().objects().size(), 1);
        }();
        return d().objects().first();
    }
    // "AB" in font 1 (8 x 10 cells) at zoom 2 x 3 from (10, 5): 32 x 30, the undo history empty.
    void selectedText()
    {
        // Two characters of 8 pixels at zoom 2 are 32 wide, and 10 pixels at zoom 3 are 30 high.
        host().font = terminal(1, 2, 3);
        QVERIFY(editor().CreateBMPfromSysFont("AB", 10, 5));
        QCOMPARE(boxOf(only()), QRect(10, 5, 32, 30));
        // Creating the text is an undo step of its own. With the history and the changed flag
        // cleared, whatever the tests find later comes from the action they run.
        d().undoStack().clear();
        Variablen::bZeichnungGeaendert = false;
    }

private Q_SLOTS:
    // Runs once before all tests. The sizes expected further down follow from these cells: 8 x 8
    // for font 0, 8 x 10 for font 1, 4 x 6 for font 4 and 16 x 32 for font 9.
    void initTestCase()
    {
        QVERIFY(writeGlyphFile(m_fonts.path(), 0, 8, 8));
        QVERIFY(writeGlyphFile(m_fonts.path(), 1, 8, 10));
        QVERIFY(writeGlyphFile(m_fonts.path(), 4, 4, 6));
        QVERIFY(writeGlyphFile(m_fonts.path(), 9, 16, 32));
        QFile broken(m_fonts.filePath("Font2.BMP")); // font 3 has no file at all
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The file exists and starts like a BMP, so the failure comes from its content and not
        // from opening it.
        broken.write("BM not really");
    }
    // QTest calls this before each row, so no row sees objects or undo steps of another.
    void init()
    {
        m_terminal = std::make_unique<FakeGraphicsTerminal>();
        m_drawing = std::make_unique<Drawing>();
        m_host = std::make_unique<FontHost>();
        m_host->fonts = m_fonts.path();
        m_editor = std::make_unique<GrafikEditor>(*m_drawing, *m_host);
        Variablen::bInvertiert = false;
        Variablen::bFontSync = false;
        Variablen::bZeichnungGeaendert = false;
    }
    // Also runs after a failed test. The order is the reverse of init(), with the editor going
    // before the drawing and the host it was given.
    void cleanup()
    {
        m_editor.reset();
        m_host.reset();
        m_drawing.reset();
        m_terminal.reset();
        Variablen::bFontSync = false;
    }

    void create_data()
    {
        QTest::addColumn<FontControlState>("font");
        QTest::addColumn<bool>("invertiert");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<DrawModeCode>("mode");
        // The tag reads as font 1, zoom 2 and 3, then three flags that are off.
        QTest::newRow("font 1, zoom 2 x 3")
            << terminal(1, 2, 3) << false << QSize(2 * 8 * 2, 10 * 3) << "1/123000AB" << DrawModeCode::Normal;
        // The controls ask for 3 x 5, but the tag records 1 and 1 and the box keeps the plain cell
        // size. Font 9 below behaves the same way.
        QTest::newRow("font 4 has no zoom")
            << terminal(4, 3, 5) << false << QSize(2 * 4, 6) << "1/411000AB" << DrawModeCode::Normal;
        QTest::newRow("font 9 has no zoom")
            << terminal(9, 2, 2) << false << QSize(2 * 16, 32) << "1/911000AB" << DrawModeCode::Normal;
        QTest::newRow("inverted in the tag: the preview too")
            << terminal(0, 1, 1, true, true, true) << false << QSize(16, 8) << "1/011111AB"
            << DrawModeCode::InvertedPreview;
        // The global flag is set while the controls say not inverted; tag and drawing mode follow
        // the controls.
        QTest::newRow("an older inverted choice does not invert the preview")
            << terminal(0) << true << QSize(16, 8) << "1/011000AB" << DrawModeCode::Normal;
    }
    void create()
    {
        QFETCH(FontControlState, font);
        QFETCH(bool, invertiert);
        QFETCH(QSize, size);
        QFETCH(QString, tag);
        QFETCH(DrawModeCode, mode);
        host().font = font;
        Variablen::bInvertiert = invertiert;
        QVERIFY(editor().CreateBMPfromSysFont("AB", 7, 3));
        const DrawObject& o = only();
        QCOMPARE(o.kind, ObjKindCode::Picture);
        QCOMPARE(boxOf(o), QRect(QPoint(7, 3), size)); // lower left corner at the position
        QCOMPARE(o.tag, tag);
        QCOMPARE(o.drawMode, mode);
        QCOMPARE(bottomRowBlack(o.picture), font.underline);
        // The zoom lives in the box, not in the picture: font 1 at zoom 2 gives a picture 16
        // pixels wide in a box of 32.
        QCOMPARE(o.picture.width(), 2 * (font.terminalFont == 9 ? 16 : font.terminalFont == 4 ? 4 : 8)); // zoom 1
        QCOMPARE(d().undoStack().count(), 1);
        QVERIFY(host().told.isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<int>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("told");
        QTest::newRow("glyph file missing") << 3 << "AB"
                                            << "Die Schriftdatei 'Font3.BMP' fehlt oder ist beschädigt.";
        QTest::newRow("glyph file broken") << 2 << "AB"
                                           << "Die Schriftdatei 'Font2.BMP' fehlt oder ist beschädigt.";
        QTest::newRow("character the fonts lack") << 1 << "AΩB"
                                                  << "Das Zeichen 'Ω' gibt es in den Schriften des Terminals nicht.";
        // An empty text fails like the others and adds nothing, but no message is shown.
        QTest::newRow("empty text, silently") << 1 << ""
                                              << "";
    }
    void failures()
    {
        QFETCH(int, font);
        QFETCH(QString, text);
        QFETCH(QString, told);
        host().font.terminalFont = font;
        QVERIFY(!editor().CreateBMPfromSysFont(text, 0, 0));
        QVERIFY(d().objects().isEmpty());
        QCOMPARE(d().undoStack().count(), 0);
        // An empty column means that no message came at all, not that an empty one was told.
        QCOMPARE(host().told, told.isEmpty() ? QStringList() : QStringList{told});
    }

    void rerender_data()
    {
        // The table is filled before init() has built the editor and the host. The actions
        // therefore take both as parameters and do not capture them.
        QTest::addColumn<Action>("action");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<DrawModeCode>("mode");
        QTest::addColumn<bool>("underlined");
        // The control changes first and the editor is told afterwards, because the click passes
        // only the button and the new state has to be read from the host.
        QTest::newRow("Unterstrichen") << Action([](GrafikEditor& e, FontHost& h) {
            h.font.underline = true;
            e.fontButtonClicked(FontButton::Unterstrichen);
        }) << QSize(32, 30) << "1/123001AB"
                                       << DrawModeCode::Normal << true;
        QTest::newRow("Invertiert") << Action([](GrafikEditor& e, FontHost& h) {
            h.font.inverted = true;
            e.fontButtonClicked(FontButton::Invertiert);
        }) << QSize(32, 30) << "1/123010AB"
                                    << DrawModeCode::InvertedPreview << false;
        // The zoom of 2 x 3 is kept. Font 0 has cells 8 pixels high, so the height falls from 30
        // to 24 while the width stays at 32.
        QTest::newRow("another font") << Action([](GrafikEditor& e, FontHost& h) {
            h.font.terminalFont = 0;
            e.terminalFontChosen();
        }) << QSize(2 * 8 * 2, 8 * 3) << "1/023000AB"
                                      << DrawModeCode::Normal << false;
        QTest::newRow("the digit font drops the zoom") << Action([](GrafikEditor& e, FontHost& h) {
            h.font.terminalFont = 4;
            e.terminalFontChosen();
        }) << QSize(8, 6) << "1/411000AB" << DrawModeCode::Normal
                                                       << false;
    }
    void rerender()
    {
        QFETCH(Action, action);
        QFETCH(QSize, size);
        QFETCH(QString, tag);
        QFETCH(DrawModeCode, mode);
        QFETCH(bool, underlined);
        selectedText();
        // A copy and not a reference, since the action changes the drawing and the old values are
        // needed after the undo.
        const DrawObject before = only();
        action(editor(), host());
        const DrawObject& o = only();
        // The box is measured from the same corner as before, so the text grows or shrinks away
        // from (10, 5).
        QCOMPARE(boxOf(o), QRect(QPoint(10, 5), size));
        QCOMPARE(o.tag, tag);
        QCOMPARE(o.drawMode, mode);
        QCOMPARE(bottomRowBlack(o.picture), underlined);
        QVERIFY(Variablen::bZeichnungGeaendert);
        // Tag, box, picture and drawing mode change in a single step, so one undo brings back the
        // old text.
        QCOMPARE(d().undoStack().count(), 1);
        d().undoStack().undo();
        QCOMPARE(only().tag, before.tag);
        QCOMPARE(boxOf(only()), boxOf(before));
    }

    void failedRerenderKeepsTheText()
    {
        selectedText();
        const DrawObject before = only();
        // Font 3 has no glyph file. The error must be told once and leave the tag, the box and the
        // undo history as they were.
        host().font.terminalFont = 3;
        editor().terminalFontChosen();
        QCOMPARE(host().told, QStringList{"Die Schriftdatei 'Font3.BMP' fehlt oder ist beschädigt."});
        QCOMPARE(only().tag, before.tag);
        QCOMPARE(boxOf(only()), boxOf(before));
        QCOMPARE(d().undoStack().count(), 0);
    }

    void zoom_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("factor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("tag");
        // Index 2 is the horizontal zoom: 32 / 2 * 3 = 48, with the height unchanged.
        QTest::newRow("horizontal 2 to 3") << 2 << 3 << QSize(48, 30) << "1/133000AB";
        QTest::newRow("horizontal 2 to 1") << 2 << 1 << QSize(16, 30) << "1/113000AB";
        // Index 3 is the vertical zoom: 30 / 3 * 8 = 80, with the width unchanged.
        QTest::newRow("vertical 3 to 8") << 3 << 8 << QSize(32, 80) << "1/128000AB";
        QTest::newRow("vertical 3 to 1") << 3 << 1 << QSize(32, 10) << "1/121000AB";
    }
    void zoom()
    {
        QFETCH(int, index);
        QFETCH(int, factor);
        QFETCH(QSize, size);
        QFETCH(QString, tag);
        selectedText();
        (index == 2 ? host().font.zoomX : host().font.zoomY) = factor;
        // Only the index is passed; the new factor is taken from the controls, so it has to be set
        // before this call.
        editor().terminalZoomChanged(index);
        QCOMPARE(boxOf(only()), QRect(QPoint(10, 5), size));
        QCOMPARE(only().tag, tag);
        QCOMPARE(d().undoStack().count(), 1);
        QVERIFY(Variablen::bZeichnungGeaendert);
        // The same as a text rendered at that zoom from the start.
        d().clear();
        // The controls still hold the changed zoom, so the new text is created with it directly.
        QVERIFY(editor().CreateBMPfromSysFont("AB", 10, 5));
        QCOMPARE(boxOf(d().objects().last()), QRect(QPoint(10, 5), size));
    }

    void zoomOfAHandMadeBox()
    {
        // 10..29 is 20 pixels wide: at zoom 3 instead of 2 it is 30 wide, 10..39.
        DrawObject o;
        o.kind = ObjKindCode::Picture;
        o.x1 = 10, o.y1 = 0, o.x2 = 29, o.y2 = 9;
        o.picture = QImage(20, 10, QImage::Format_RGB32);
        // The tag says zoom 2 although the picture is as wide as the box. The expected width
        // therefore comes from the box, 20 / 2 * 3 = 30, and not from the picture, which would
        // give 60.
        o.tag = "1/121000Hi";
        // This object is placed in the drawing directly, so it has to be marked as selected for
        // the zoom to reach it.
        o.selected = true;
        d().setObjects({o});
        host().font.zoomX = 3;
        editor().terminalZoomChanged(2);
        QCOMPARE(boxOf(only()), QRect(QPoint(10, 0), QPoint(39, 9)));
    }

    void systemFontText_data()
    {
        QTest::addColumn<Action>("action");
        // Looks at the one property its action should set, so the same test body serves all rows.
        QTest::addColumn<Check>("changed");
        QTest::newRow("Fett") << Action([](GrafikEditor& e, FontHost& h) {
            h.font.bold = true;
            e.fontButtonClicked(FontButton::Fett);
        }) << Check([](const DrawObject& o) { return o.fontBold; });
        QTest::newRow("Kursiv") << Action([](GrafikEditor& e, FontHost& h) {
            h.font.italic = true;
            e.fontButtonClicked(FontButton::Kursiv);
        }) << Check([](const DrawObject& o) { return o.fontItalic; });
        QTest::newRow("Unterstrichen") << Action([](GrafikEditor& e, FontHost& h) {
            h.font.underline = true;
            e.fontButtonClicked(FontButton::Unterstrichen);
        }) << Check([](const DrawObject& o) { return o.fontUnderline; });
        QTest::newRow("name") << Action([](GrafikEditor& e, FontHost&) { e.systemFontNameChosen("DejaVu Sans"); })
                              << Check([](const DrawObject& o) { return o.fontName == "DejaVu Sans"; });
        // The size arrives as text in tenths: "120" becomes 12.0.
        QTest::newRow("size a tenth") << Action([](GrafikEditor& e, FontHost&) { e.systemFontSizeChosen("120"); })
                                      << Check([](const DrawObject& o) { return qFuzzyCompare(o.fontSize, 12.0); });
    }
    void systemFontText()
    {
        QFETCH(Action, action);
        QFETCH(Check, changed);
        d().AddObject("10 10", AddKindCode::Text);
        d().setText("Hallo");
        d().undoStack().clear();
        Variablen::bZeichnungGeaendert = false;
        // Makes sure the property is not set from the start; otherwise the check after the action
        // would prove nothing.
        QVERIFY(!changed(only()));
        {
            // While this flag is set, control changes come from the program and not the user, and
            // must not act on the text. The inner block ends its effect, so the same action counts
            // when it is repeated below.
            const QScopedValueRollback sync(Variablen::bFontSync, true); // copying into the controls
            action(editor(), host());
            QVERIFY(!changed(only()));
            QCOMPARE(d().undoStack().count(), 0);
        }
        action(editor(), host());
        QVERIFY(changed(only()));
        QCOMPARE(d().undoStack().count(), 1);
        QVERIFY(Variablen::bZeichnungGeaendert);
    }

    void fontSyncLeavesTerminalTextAlone()
    {
        selectedText();
        const QScopedValueRollback sync(Variablen::bFontSync, true);
        // Font, both zooms, underline and inversion all differ from the selected text, so any of
        // the five calls below that ignored the flag would show in the tag or the box.
        host().font = terminal(0, 4, 8, false, true, true);
        editor().fontButtonClicked(FontButton::Unterstrichen);
        editor().fontButtonClicked(FontButton::Invertiert);
        editor().terminalFontChosen();
        editor().terminalZoomChanged(2);
        editor().terminalZoomChanged(3);
        QCOMPARE(only().tag, QStringLiteral("1/123000AB"));
        QCOMPARE(boxOf(only()), QRect(10, 5, 32, 30));
        QCOMPARE(d().undoStack().count(), 0);
        // The Invertiert click must not reach the global flag either, which init() has set to
        // false.
        QVERIFY(!Variablen::bInvertiert);
    }
};

QTEST_MAIN(tst_terminaltext)
#include "tst_terminaltext.moc"
