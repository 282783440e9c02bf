// The drawing editor without its window, on a scripted host: what each toolbar button does,
// texts, pictures and touch keys, the canvas events, immediate sending and the EEPROM bitmap
// store with every way out of it.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "graphics/createpic.h"
#include "graphics/drawing.h"
#include "graphics/grafikeditor.h"
#include "link/variablen.h"
#include "support/fakegraphicsterminal.h"
#include "support/glyphstrip.h"

#include <memory>
#include <utility>

using namespace graphics;

namespace {
// Answers from queues (then cancelled or No) and records every box with whether immediate
// sending ran at that moment.
class ScriptedHost final : public GrafikEditorHost {
public:
    // One record for one call of the host. The defaulted comparison lets a test check kind, text,
    // extra and sending state in a single QCOMPARE instead of field by field.
    struct Box {
        QString kind; // "text", "file", "tell", "yesno"
        QString text;
        QString extra; // default text, or "filter|title"
        bool sending = false;
        friend bool operator==(const Box&, const Box&) = default;
    };
    // Answers are taken from the front, so a test lists them in the order the editor will ask. An
    // empty queue stands for a user who cancels, which is why a test that expects a cancel leaves
    // it empty.
    QStringList texts, files;
    QList<bool> yesNo;
    FontControlState font;
    bool drawModeDown = false;
    QString fonts; // folder of the glyph files
    // Stands for the running state of immediate sending. stopImmediateSending() clears it,
    // restartImmediateSending() sets it, and each box copies its value when it opens, so a test
    // can later tell whether sending was running behind a question.
    bool sending = false;
    int restarts = 0;
    QList<Box> boxes;

    // The box is recorded before the answer is taken, so the prompt and its default text can be
    // checked even when the answer is a cancel.
    QString askText(const QString& prompt, const QString& defaultText) override
    {
        boxes.append({"text", prompt, defaultText, sending});
        return texts.isEmpty() ? QString() : texts.takeFirst();
    }
    QString askPictureFile(const QString& filter, const QString& title) override
    {
        // The title goes into text and the filter into extra, the reverse of the parameter order,
        // so that text holds what the user reads first in any kind of box.
        boxes.append({"file", title, filter, sending});
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    void tell(const QString& text) override { boxes.append({"tell", text, {}, sending}); }
    bool askYesNo(const QString& text) override
    {
        boxes.append({"yesno", text, {}, sending});
        // The emptiness test must come first: takeFirst() on an empty list is not allowed. With
        // nothing queued the short circuit answers No.
        return !yesNo.isEmpty() && yesNo.takeFirst();
    }
    FontControlState fontControls() const override { return font; }
    bool drawModeButtonDown() const override { return drawModeDown; }
    QString fontsFolder() const override { return fonts; }
    // Reports whether sending was running and switches it off in one step. The caller needs the
    // old value to know whether it has to start sending again afterwards.
    bool stopImmediateSending() override { return std::exchange(sending, false); }
    void restartImmediateSending() override
    {
        sending = true;
        ++restarts;
    }

    // Filters the log down to plain messages in the order they were shown; questions stay out, so
    // a test can count messages without counting prompts.
    QStringList told() const
    {
        QStringList t;
        for (const Box& b : boxes)
            if (b.kind == "tell")
                t.append(b.text);
        return t;
    }
};

// Builds an object directly, without the editor or an undo step. QRect's right and bottom are
// inclusive, so QRect(20, 0, 10, 10) gives x1 = 20 and x2 = 29. Pictures get a white image of the
// box size. The points of a line are not filled in here; the caller has to set them.
DrawObject object(ObjKindCode kind, QRect box, QString tag = {}, bool selected = true)
{
    DrawObject o;
    o.kind = kind;
    o.x1 = box.left(), o.y1 = box.top(), o.x2 = box.right(), o.y2 = box.bottom();
    o.tag = tag;
    o.selected = selected;
    if (kind == ObjKindCode::Picture) {
        o.picture = QImage(box.size(), QImage::Format_RGB32);
        o.picture.fill(Qt::white);
    }
    return o;
}

// Reduces the drawing to its kinds in list order, which is enough to see reordering, grouping and
// deletion. In the expected lists 0 is a group, 1 a line, 2 a rectangle, 4 an ellipse and 10 a
// system-font text.
QList<int> kindCodes(const Drawing& d)
{
    QList<int> k;
    for (const DrawObject& o : d.objects())
        k.append(int(o.kind));
    return k;
}
} // namespace

class tst_grafikeditor : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeGraphicsTerminal> m_terminal;
    // The editor is built on the drawing and the host, so both must outlive it. The declaration
    // order keeps that true even without cleanup(), because members are destroyed in reverse.
    std::unique_ptr<Drawing> m_drawing;
    std::unique_ptr<ScriptedHost> m_host;
    std::unique_ptr<GrafikEditor> m_editor;
    // Shared by all tests of the run and written once; the fixtures made in init() only get its
    // path. Tests must not change its contents, or later ones would see the change.
    QTemporaryDir m_fonts;

    // These shortcuts dereference the fixtures unchecked, so they may be used only between init()
    // and cleanup().
    Drawing& d() { return *m_drawing; }
    ScriptedHost& host() { return *m_host; }
    GrafikEditor& editor() { return *m_editor; }
    void click(GrafikButton b) { editor().toolbarButtonClicked(b); }
    // A rectangle, an ellipse and a line side by side; the given ones selected.
    void threeShapes(const QList<int>& selected)
    {
        // The list order gives kinds 2, 4, 1 at indexes 0, 1, 2. The boxes cover x = 0 to 9, 20 to
        // 29 and 40 to 49, so gaps remain between them and a mirrored position cannot be mistaken
        // for the old one.
        QList<DrawObject> objects{object(ObjKindCode::Rectangle, QRect(0, 0, 10, 10), {}, false),
                                  object(ObjKindCode::Ellipse, QRect(20, 0, 10, 10), {}, false),
                                  object(ObjKindCode::Line, QRect(40, 0, 10, 10), {}, false)};
        // object() sets only the box, and the line also needs its end points. They match the box
        // corners, so mirroring has to move both consistently.
        objects[2].points = {{40, 0}, {49, 9}};
        for (int i : selected)
            objects[i].selected = true;
        d().setObjects(objects);
    }

private Q_SLOTS:
    // Only font 0 gets a glyph file, with cells of 8 x 8. That number is used below for
    // terminal-font texts, and font 3 serves as the missing one.
    void initTestCase() { QVERIFY(writeGlyphFile(m_fonts.path(), 0, 8, 8)); }
    // Qt Test runs this before each test function and again before each data row, so a row starts
    // with an empty drawing, an empty undo stack and an empty box log.
    void init()
    {
        m_terminal = std::make_unique<FakeGraphicsTerminal>();
        m_drawing = std::make_unique<Drawing>();
        m_host = std::make_unique<ScriptedHost>();
        m_host->fonts = m_fonts.path();
        m_editor = std::make_unique<GrafikEditor>(*m_drawing, *m_host);
        // The Variablen values are global and survive the fixtures. Without this reset a row that
        // leaves bGefuellt or bZeichnungGeaendert changed would decide the result of the next one.
        Variablen::bGefuellt = true;
        Variablen::bZeichnungGeaendert = false;
        Variablen::dFirmwareVersion = 10800;
        Variablen::iTouchMode = 1;
        Variablen::bTouchHupe = true;
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(): the editor goes before the host and the
        // drawing it works on.
        m_editor.reset();
        m_host.reset();
        m_drawing.reset();
        m_terminal.reset();
    }

    // For the four closed shapes filledBefore is the opposite of filledAfter, so a button that
    // leaves the flag alone fails. The two line tools start with different values and must keep
    // them, since a line has no filling to choose.
    void toolButtons_data()
    {
        QTest::addColumn<GrafikButton>("button");
        QTest::addColumn<ToolCode>("tool");
        QTest::addColumn<bool>("filledBefore");
        QTest::addColumn<bool>("filledAfter");
        QTest::newRow("Rechteck") << GrafikButton::Rectangle << ToolCode::Rectangle << true << false;
        QTest::newRow("gefülltes Rechteck") << GrafikButton::FilledRectangle << ToolCode::Rectangle << false << true;
        QTest::newRow("Ellipse") << GrafikButton::Ellipse << ToolCode::Ellipse << true << false;
        QTest::newRow("gefüllte Ellipse") << GrafikButton::FilledEllipse << ToolCode::Ellipse << false << true;
        QTest::newRow("Linie keeps filled") << GrafikButton::Line << ToolCode::Line << true << true;
        QTest::newRow("Linienzug keeps outline") << GrafikButton::Polyline << ToolCode::Polyline << false << false;
    }
    void toolButtons()
    {
        QFETCH(GrafikButton, button);
        QFETCH(ToolCode, tool);
        QFETCH(bool, filledBefore);
        QFETCH(bool, filledAfter);
        Variablen::bGefuellt = filledBefore;
        QSignalSpy shown(&editor(), &GrafikEditor::toolButtonChecked);
        click(button);
        QCOMPARE(editor().tool(), tool);
        QCOMPARE(shown.last().first().value<GrafikButton>(), button);
        QCOMPARE(Variablen::bGefuellt, filledAfter);
        QCOMPARE(d().defaults().fillStyle, filledAfter ? FillSolid : FillNone); // new objects take it
        // Choosing a tool changes only what comes next, not the drawing, so there must be nothing
        // to undo.
        QCOMPARE(d().undoStack().count(), 0);
        click(GrafikButton::Select);
        QCOMPARE(editor().tool(), ToolCode::Select);
        QCOMPARE(shown.last().first().value<GrafikButton>(), GrafikButton::Select);
    }

    void drawModeButton_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<DrawModeCode>("mode");
        QTest::addColumn<QByteArray>("modeSwitch");
        QTest::newRow("down") << true << DrawModeCode::Alternate << QByteArray("<ESC>GM1;");
        QTest::newRow("up") << false << DrawModeCode::Normal << QByteArray();
    }
    void drawModeButton()
    {
        QFETCH(bool, down);
        QFETCH(DrawModeCode, mode);
        QFETCH(QByteArray, modeSwitch);
        // The click itself does not say whether the button is down; the editor asks the host for
        // it. The state therefore has to be set before the click.
        host().drawModeDown = down;
        click(GrafikButton::DrawMode);
        QCOMPARE(d().defaults().drawMode, mode);
        // The output counts rows from the bottom of the 64-row display: y = 40 becomes 63 - 40 =
        // 23, while x stays as it is. In Alternate mode a mode command precedes the line; in
        // Normal mode nothing is added.
        d().addShape(ObjKindCode::Line, {{0, 40}, {9, 40}});
        QCOMPARE(d().DrawMode(), mode);
        QCOMPARE(editor().CreatePic(), modeSwitch + "<ESC>GP 0, 23;<ESC>GL 9, 23;");
    }

    // The end of the list is the front. Bringing index 0 forward turns 2, 4, 1 into 4, 1, 2, and
    // sending index 2 back gives 1, 2, 4. Grouping the first two replaces them by one group,
    // leaving 0, 1. The remaining rows must leave the list alone.
    void selectionButtons_data()
    {
        QTest::addColumn<GrafikButton>("button");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("kinds");
        QTest::newRow("to front") << GrafikButton::ToFront << QList<int>{0} << QList<int>{4, 1, 2};
        QTest::newRow("to front, nothing selected") << GrafikButton::ToFront << QList<int>{} << QList<int>{2, 4, 1};
        QTest::newRow("to back") << GrafikButton::ToBack << QList<int>{2} << QList<int>{1, 2, 4};
        QTest::newRow("group two") << GrafikButton::Group << QList<int>{0, 1} << QList<int>{0, 1};
        QTest::newRow("group one does nothing") << GrafikButton::Group << QList<int>{1} << QList<int>{2, 4, 1};
        QTest::newRow("ungroup without a group") << GrafikButton::Ungroup << QList<int>{0} << QList<int>{2, 4, 1};
        QTest::newRow("mirror, nothing selected")
            << GrafikButton::MirrorVertically << QList<int>{} << QList<int>{2, 4, 1};
    }
    void selectionButtons()
    {
        QFETCH(GrafikButton, button);
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, kinds);
        threeShapes(selected);
        const QList<int> before = kindCodes(d());
        click(button);
        QCOMPARE(kindCodes(d()), kinds);
        // Each row that has an effect changes the list of kinds, so comparing the lists tells
        // whether one undo step is due. A new row that changes only positions would need its own
        // expectation here.
        QCOMPARE(d().undoStack().count(), kinds == before ? 0 : 1);
        QVERIFY(d().SelectionState() != SelectionStateCode::BeforeGrouping); // no state left behind
    }

    void groupUngroupAndMirror()
    {
        // Ellipse and line are selected, so the group's box runs from x = 20 to 49 and the
        // rectangle stays outside it.
        threeShapes({1, 2});
        click(GrafikButton::Group);
        QCOMPARE(kindCodes(d()), (QList<int>{2, 0}));
        click(GrafikButton::MirrorHorizontally); // the line comes to the left of the group's box
        // Mirroring runs about the group's box, not the line's own: x becomes 20 + 49 - x, so 40
        // turns into 29 and 49 into 20, and y is unchanged. The line is the second member because
        // members keep their order.
        QCOMPARE(d().objects().at(1).members.at(1).points, (QList<QPoint>{{29, 0}, {20, 9}}));
        click(GrafikButton::Ungroup);
        QCOMPARE(kindCodes(d()), (QList<int>{2, 4, 1}));
        // Ungrouping selects the former members again, which the next click relies on: it mirrors
        // them without a new selection.
        QCOMPARE(d().selectedIndexes(), (QList<int>{1, 2}));
        click(GrafikButton::MirrorVertically);
        // Now y is mirrored within 0 to 9, so 0 and 9 change places while the x values from the
        // earlier mirroring stay. This shows that ungrouping kept the moved coordinates.
        QCOMPARE(d().objects().at(2).points, (QList<QPoint>{{29, 9}, {20, 0}}));
        // Group, mirror, ungroup and mirror count as one step each, although some of them touch
        // several objects.
        QCOMPARE(d().undoStack().count(), 4);
    }

    void touchKey()
    {
        {
            // The colours and the width set in this block stay in force after it ends. They differ
            // from the key's own values, so the checks below notice both a key that takes over the
            // defaults and a click that overwrites them.
            const NewObjectDefaults defaults(d());
            d().setFillColor(255);
            d().setPenColor(65280);
            d().setPenWidth(2);
        }
        click(GrafikButton::TouchKey);
        QCOMPARE(d().objects().size(), 1);
        const DrawObject& key = d().objects().first();
        QCOMPARE(key.tag, QStringLiteral("0/1/?"));
        // Both corners are inclusive, so the key is 60 x 30. It reaches below the 64-row display:
        // rows 50 and 79 are sent as 63 - 50 = 13 and 63 - 79 = -16.
        QCOMPARE(key.box(), QRect(QPoint(50, 50), QPoint(109, 79)));
        QCOMPARE(key.fillStyle, FillHatched);
        QCOMPARE(key.fillColor, 16711680);
        QCOMPARE(key.penColor, 16711680);
        QCOMPARE(key.penWidth, 0.1);
        QVERIFY(key.selected);
        // The defaults of new objects are back; the key is one step.
        QCOMPARE(d().defaults().fillColor, 255);
        QCOMPARE(d().defaults().penColor, 65280);
        QCOMPARE(d().defaults().penWidth, 2.0);
        QCOMPARE(d().defaults().fillStyle, FillSolid);
        QCOMPARE(d().SelectionState(), SelectionStateCode::One);
        QCOMPARE(d().undoStack().count(), 1);
        // Framed, key code 3F (Y from the top on a 240 x 64 display).
        QCOMPARE(editor().CreateMakrosequenz(), QByteArray("<ESC>PK0,50,-16,109,13,3F,2;<ESC>PE1;<ESC>PH1;"));
    }

    void textButton_data()
    {
        QTest::addColumn<bool>("systemFont");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("terminalFont"); // font 3 has no glyph file here
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<int>("told");
        QTest::addColumn<bool>("changed");
        // Terminal font 3 has no glyph file, yet this row must succeed: a system-font text may not
        // depend on the terminal font setting.
        QTest::newRow("system font") << true << "Hallo" << 3 << QList<int>{10} << 0 << true;
        QTest::newRow("terminal font") << false << "Hallo" << 0 << QList<int>{11} << 0 << true;
        // A missing glyph file is reported once and leaves nothing behind, neither an object nor
        // the changed mark that would trigger immediate sending.
        QTest::newRow("terminal font, glyph file missing") << false << "Hallo" << 3 << QList<int>{} << 1 << false;
        // An empty answer is how a cancel arrives. It ends quietly, without a message.
        QTest::newRow("cancelled") << true << "" << 0 << QList<int>{} << 0 << false;
    }
    void textButton()
    {
        QFETCH(bool, systemFont);
        QFETCH(QString, answer);
        QFETCH(int, terminalFont);
        QFETCH(QList<int>, kinds);
        QFETCH(int, told);
        QFETCH(bool, changed);
        host().font.systemFont = systemFont;
        host().font.sizeText = "6";
        host().font.terminalFont = terminalFont;
        host().texts = {answer};
        QSignalSpy focus(&editor(), &GrafikEditor::canvasFocusWanted);
        click(GrafikButton::Text);
        QCOMPARE(host().boxes.first().text, QStringLiteral("Bitte Text eingeben :"));
        QCOMPARE(host().boxes.first().extra, QString());
        QCOMPARE(kindCodes(d()), kinds);
        QCOMPARE(host().told().size(), told);
        if (kinds == QList<int>{11})
            QCOMPARE(d().objects().first().tag, QStringLiteral("1/011000Hallo"));
        QCOMPARE(Variablen::bZeichnungGeaendert, changed);
        // The focus goes to the canvas only after a system-font text was really added; the
        // terminal-font path and a cancel do not ask for it.
        QCOMPARE(focus.count(), systemFont && !answer.isEmpty() ? 1 : 0);
        QCOMPARE(editor().tool(), ToolCode::Select);
    }

    void systemFontText()
    {
        host().font = {.systemFont = true,
                       .name = "DejaVu Sans",
                       .sizeText = "8",
                       .bold = true,
                       .italic = false,
                       .underline = true};
        host().texts = {"Hallo"};
        QSignalSpy tools(&editor(), &GrafikEditor::toolSet);
        click(GrafikButton::Text);
        const DrawObject& t = d().objects().first();
        QCOMPARE(t.kind, ObjKindCode::Text);
        QCOMPARE(t.text, QStringLiteral("Hallo"));
        QCOMPARE(t.fontName, QStringLiteral("DejaVu Sans"));
        // The size text is divided by ten for the object, so "8" becomes 0.8.
        // pressShowsTheObject() checks the way back, where 1.2 is shown as "12".
        QCOMPARE(t.fontSize, 0.8);
        QVERIFY(t.fontBold && !t.fontItalic && t.fontUnderline);
        QCOMPARE(QPoint(t.x1, t.y1), QPoint(10, 10));
        // The width comes from measuring the text with whatever font the machine provides, so only
        // a lower bound can be checked.
        QVERIFY(t.width() > 5);
        QCOMPARE(d().undoStack().count(), 1);
        QCOMPARE(tools.size(), 2); // the program's own tool while it adds, then select
        QCOMPARE(tools.at(0).first().value<ToolCode>(), ToolCode::Program);
        QCOMPARE(editor().tool(), ToolCode::Select);

        // Pasted text: the same object without a question.
        host().boxes.clear();
        // The font still comes from the host's controls, as set at the top of this test; only the
        // question is skipped. The paste adds an undo step of its own.
        editor().insertSystemFontText("Welt");
        QVERIFY(host().boxes.isEmpty());
        QCOMPARE(d().objects().size(), 2);
        QCOMPARE(d().objects().last().text, QStringLiteral("Welt"));
        QCOMPARE(d().objects().last().fontName, QStringLiteral("DejaVu Sans"));
        QCOMPARE(d().undoStack().count(), 2);
        QCOMPARE(editor().tool(), ToolCode::Select);
    }

    // A picture keeps its size only if it is both narrower than 240 and lower than 64. At 239 x 63
    // it is kept; reaching either limit is enough to get the 61 x 61 box, whatever its
    // proportions, as 240 x 10 and 10 x 64 show.
    void pictureSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("box");
        QTest::newRow("small, at its own size") << QSize(30, 20) << QRect(0, 0, 30, 20);
        QTest::newRow("largest at its own size") << QSize(239, 63) << QRect(0, 0, 239, 63);
        QTest::newRow("as wide as the display") << QSize(240, 10) << QRect(0, 0, 61, 61);
        QTest::newRow("as high as the display") << QSize(10, 64) << QRect(0, 0, 61, 61);
    }
    void pictureSize()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, box);
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::black);
        editor().insertPicture(picture);
        QCOMPARE(d().objects().size(), 1);
        QCOMPARE(d().objects().first().kind, ObjKindCode::Picture);
        QCOMPARE(d().objects().first().box(), box);
        QCOMPARE(d().SelectionState(), SelectionStateCode::One);
        QCOMPARE(d().undoStack().count(), 1);
        QCOMPARE(editor().tool(), ToolCode::Select);
    }

    void pictureFromFile()
    {
        QTemporaryDir dir;
        QImage small(30, 20, QImage::Format_RGB32);
        small.fill(Qt::white);
        QVERIFY(small.save(dir.filePath("klein.bmp")));
        // The extension passes the filter but the content is no bitmap, so the failure has to come
        // from reading the picture, not from its name.
        QFile junk(dir.filePath("kaputt.bmp"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("kein Bild");
        junk.close();
        // One answer for each of the three clicks below: a good picture, an unreadable one and a
        // cancel. The order must match the clicks.
        host().files = {dir.filePath("klein.bmp"), dir.filePath("kaputt.bmp"), QString()};
        click(GrafikButton::Bitmap);
        QCOMPARE(host().boxes.first().text, QStringLiteral("Bild laden"));
        QCOMPARE(host().boxes.first().extra, QStringLiteral("Bilddateien |*.bmp|Metafile |*.wmf|Icons |*.ico"));
        QCOMPARE(d().objects().size(), 1);
        QCOMPARE(d().objects().first().box(), QRect(0, 0, 30, 20));
        click(GrafikButton::Bitmap); // not a picture: told, nothing added
        QCOMPARE(host().told(), QStringList{"Die Datei ist kein lesbares Bild."});
        click(GrafikButton::Bitmap); // cancelled
        QCOMPARE(d().objects().size(), 1);
        QCOMPARE(d().undoStack().count(), 1);
        QCOMPARE(editor().tool(), ToolCode::Select);
        // A null image must be caught before an object is made, since it has no size to build a
        // box from.
        editor().insertPicture(QImage()); // nothing to insert: nothing happens
        QCOMPARE(d().objects().size(), 1);
    }

    // Rows are packed eight pixels to a byte and padded to whole bytes. A picture 10 wide needs 2
    // bytes per row, so 2 rows make 4 bytes or 8 hex digits, all zero because the test pictures
    // are white.
    void saveBmpInEeprom_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<bool>>("confirm");
        QTest::addColumn<long long>("freeBytes");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QByteArray>("sendError");
        QTest::addColumn<QString>("message"); // the last box told; empty: none
        QTest::addColumn<QByteArray>("sent");
        const QSize small(10, 2), large(100, 100);
        QTest::newRow("stored as number 5") << small << QList<bool>{} << 30000LL << QStringList{"5"} << QByteArray()
                                            << QString() << QByteArray("<ESC>EWB5,2,2,00000000;");
        QTest::newRow("number with blanks") << small << QList<bool>{} << 30000LL << QStringList{" 255 "} << QByteArray()
                                            << QString() << QByteArray("<ESC>EWB255,2,2,00000000;");
        QTest::newRow("letters") << small << QList<bool>{} << 30000LL << QStringList{"abc"} << QByteArray()
                                 << "nur Ziffern erlaubt" << QByteArray();
        QTest::newRow("nan is no number") << small << QList<bool>{} << 30000LL << QStringList{"nan"} << QByteArray()
                                          << "nur Ziffern erlaubt" << QByteArray();
        // Cancelling gives an empty text, which is no number either, so it ends with the same
        // message as letters and nothing is sent.
        QTest::newRow("cancelled") << small << QList<bool>{} << 30000LL << QStringList{} << QByteArray()
                                   << "nur Ziffern erlaubt" << QByteArray();
        // 256 and -1 are readable numbers, so they get the range message instead. Together with
        // the accepted 255 this pins the upper limit.
        QTest::newRow("256") << small << QList<bool>{} << 30000LL << QStringList{"256"} << QByteArray()
                             << "nur Ziffern von 0 bis 255 erlaubt" << QByteArray();
        QTest::newRow("-1") << small << QList<bool>{} << 30000LL << QStringList{"-1"} << QByteArray()
                            << "nur Ziffern von 0 bis 255 erlaubt" << QByteArray();
        // Answering No ends the store without a message and before the number is asked, so the
        // queued "1" stays unused.
        QTest::newRow("large, not confirmed")
            << large << QList<bool>{false} << 30000LL << QStringList{"1"} << QByteArray() << QString() << QByteArray();
        // The check works with 100 x 100 / 8 = 1250 bytes, and 1269 free bytes are still refused.
        // The next row is accepted with 1270, which puts the reserve at 20 bytes.
        QTest::newRow("large, no room") << large << QList<bool>{true} << 1269LL << QStringList{"1"} << QByteArray()
                                        << "nicht genügend Platz im EEprom" << QByteArray();
        QTest::newRow("large, room with the reserve")
            << large << QList<bool>{true} << 1270LL << QStringList{"1"} << QByteArray() << QString()
            << QByteArray("<ESC>EWB1,13,100,") + QByteArray(2600, '0') + ";";
        // The command goes out before the terminal can refuse it, so it is expected in sent as
        // well as the message. This error has a text of its own; the next row's error is passed on
        // with the name of the operation added.
        QTest::newRow("terminal refuses")
            << small << QList<bool>{} << 30000LL << QStringList{"7"} << QByteArray("EE/Flash") << "Fehler beim EEPROM"
            << QByteArray("<ESC>EWB7,2,2,00000000;");
        QTest::newRow("no answer") << small << QList<bool>{} << 30000LL << QStringList{"7"}
                                   << QByteArray("keine Reaktion") << "keine Reaktion / cmdSaveBMPinEEprom"
                                   << QByteArray("<ESC>EWB7,2,2,00000000;");
    }
    void saveBmpInEeprom()
    {
        QFETCH(QSize, size);
        QFETCH(QList<bool>, confirm);
        QFETCH(long long, freeBytes);
        QFETCH(QStringList, numbers);
        QFETCH(QByteArray, sendError);
        QFETCH(QString, message);
        QFETCH(QByteArray, sent);
        d().setObjects({object(ObjKindCode::Picture, QRect(QPoint(0, 0), size))});
        host().yesNo = confirm;
        host().texts = numbers;
        // Sending must be running beforehand, or the checks for stopping and restarting below
        // would prove nothing.
        host().sending = true;
        m_terminal->freeEeprom = freeBytes;
        m_terminal->sendError = sendError;
        editor().SaveBMPinEEProm();
        // Either nothing or exactly one command: a refused store may not send part of it, and a
        // failed one may not be repeated.
        QCOMPARE(m_terminal->sent, sent.isEmpty() ? QByteArrayList{} : QByteArrayList{sent});
        const QStringList told = host().told();
        QCOMPARE(told.isEmpty() ? QString() : told.last(), message);
        // The size question has to be the first box, so the user is not asked for a number for a
        // bitmap that will not be stored.
        if (!confirm.isEmpty())
            QCOMPARE(host().boxes.first().text, QStringLiteral("Bitmap 1250 Zeichen lang, trotzdem übertragen ?"));
        for (const ScriptedHost::Box& box : std::as_const(host().boxes)) {
            QVERIFY2(!box.sending, qPrintable(box.text)); // stopped for the whole store
            if (box.kind == "text")
                QCOMPARE(box, (ScriptedHost::Box{"text", "Nr dieser Bitmap im EEProm :", "1", false}));
        }
        QVERIFY(host().sending); // started again on every way out
        QCOMPARE(host().restarts, 1);
    }

    void saveBmpWithoutSelectionOrSending()
    {
        // The picture exists but is not selected, so the store has nothing to work on and must say
        // so rather than take the only object there is.
        d().setObjects({object(ObjKindCode::Picture, QRect(0, 0, 10, 2), {}, false)});
        host().sending = true;
        editor().SaveBMPinEEProm();
        QCOMPARE(host().told(), QStringList{"Invalid object handle / cmdSaveBMPinEEprom"});
        QVERIFY(host().sending);
        // Immediate sending off: it stays off.
        d().setObjects({object(ObjKindCode::Picture, QRect(0, 0, 10, 2))});
        host().sending = false;
        // Clears what the first call may have counted, so that the zero checked below belongs to
        // the second call alone.
        host().restarts = 0;
        host().texts = {"3"};
        editor().SaveBMPinEEProm();
        QCOMPARE(m_terminal->sent.size(), 1);
        QVERIFY(!host().sending);
        QCOMPARE(host().restarts, 0);
        // While the transport waits nothing is asked and sending is not touched.
        m_terminal->busy = true;
        // Switched on so that a stop without a restart would show: the call has to return before
        // it touches sending or opens a box.
        host().sending = true;
        host().boxes.clear();
        editor().SaveBMPinEEProm();
        QVERIFY(host().boxes.isEmpty());
        QVERIFY(host().sending);
    }

    void pressShowsTheObject()
    {
        DrawObject text = object(ObjKindCode::Text, QRect(0, 0, 20, 8), {}, false);
        text.fontName = "DejaVu Serif";
        text.fontSize = 1.2;
        text.fontItalic = true;
        DrawObject line = object(ObjKindCode::Line, QRect(30, 0, 10, 10), {}, false);
        line.points = {{30, 0}, {39, 9}};
        line.drawMode = DrawModeCode::Alternate;
        d().setObjects({text, line, object(ObjKindCode::Picture, QRect(50, 0, 10, 10), "1/321010Hallo", false)});
        QSignalSpy fonts(&editor(), &GrafikEditor::systemTextSelected);
        QSignalSpy modes(&editor(), &GrafikEditor::drawModeSelected);
        // Three kinds of object, three reactions: a text reports its font, a line its draw mode,
        // and a terminal-font text neither. The counts are checked after each press to show that
        // one kind does not trigger the signal of another.
        d().selectOnly(0);
        editor().canvasPressed();
        QCOMPARE(fonts.size(), 1);
        QCOMPARE(fonts.first().first().value<FontControlState>(),
                 (FontControlState{.systemFont = true,
                                   .name = "DejaVu Serif",
                                   .sizeText = "12",
                                   .bold = false,
                                   .italic = true,
                                   .underline = false}));
        d().selectOnly(1);
        editor().canvasPressed();
        QCOMPARE(modes.size(), 1);
        QCOMPARE(modes.first().first().value<DrawModeCode>(), DrawModeCode::Alternate);
        QCOMPARE(editor().interaction(), InteractionCode::Normal);
        // The tag, not the kind, makes the difference: this object is a picture, and a picture
        // without a tag is handled as Normal in the next test.
        d().selectOnly(2); // a terminal-font text moves but keeps its size
        editor().canvasPressed();
        QCOMPARE(editor().interaction(), InteractionCode::TerminalText);
        QCOMPARE(fonts.size(), 1);
        QCOMPARE(modes.size(), 1);
    }

    void selectModeShowsTerminalText_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<InteractionCode>("interaction");
        QTest::addColumn<bool>("shown");
        QTest::newRow("terminal text") << "1/321010Hallo" << InteractionCode::TerminalText << true;
        // The start of the tag is enough to restrict resizing, but the signal needs a complete tag
        // that can be parsed. A cut-off tag therefore changes the interaction without reporting a
        // text.
        QTest::newRow("ending before its text") << "1/32" << InteractionCode::TerminalText << false;
        QTest::newRow("plain picture") << "" << InteractionCode::Normal << false;
    }
    void selectModeShowsTerminalText()
    {
        QFETCH(QString, tag);
        QFETCH(InteractionCode, interaction);
        QFETCH(bool, shown);
        d().setObjects({object(ObjKindCode::Picture, QRect(5, 20, 80, 20), tag)});
        QSignalSpy texts(&editor(), &GrafikEditor::terminalTextSelected);
        // Leaves select mode first, so that the release really switches the tool back. That switch
        // is what looks at the selected object and reports its text.
        click(GrafikButton::Rectangle);
        editor().canvasReleased(); // as after drawing: back to select
        QCOMPARE(editor().tool(), ToolCode::Select);
        QCOMPARE(editor().interaction(), interaction);
        QCOMPARE(texts.size(), shown ? 1 : 0);
        if (shown)
            QCOMPARE(texts.first().first().value<TerminalTextTag>(), *TerminalTextTag::parse(tag));
        QVERIFY(Variablen::bZeichnungGeaendert);
    }

    void doubleClick()
    {
        d().setObjects({object(ObjKindCode::Rectangle, QRect(50, 50, 60, 30), "0/1/?"),
                        object(ObjKindCode::Rectangle, QRect(0, 0, 10, 10), {}, false),
                        object(ObjKindCode::Picture, QRect(5, 20, 80, 20), "1/321010Hallo", false)});
        QSignalSpy keys(&editor(), &GrafikEditor::touchKeyDoubleClicked);
        editor().canvasDoubleClicked();
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys.first().first().toString(), QStringLiteral("0/1/?"));
        d().selectOnly(1); // an ordinary rectangle: nothing
        editor().canvasDoubleClicked();
        QCOMPARE(keys.size(), 1);
        QVERIFY(host().boxes.isEmpty());
        // A terminal-font text is asked again with its old text; cancelling keeps it.
        d().selectOnly(2);
        // No answer is queued, so the question counts as cancelled. The old text must then still
        // be in the drawing.
        editor().canvasDoubleClicked();
        QCOMPARE(host().boxes.last(), (ScriptedHost::Box{"text", "Bitte Text eingeben :", "Hallo", false}));
        QCOMPARE(d().objects().size(), 3);
        host().texts = {"Neu"};
        editor().canvasDoubleClicked();
        QCOMPARE(d().objects().size(), 3); // the old picture goes; the new text is added in its place
        const DrawObject& added = d().objects().last();
        // The new tag is built from the host's current font controls, not copied from the old one,
        // so the part before the text changes from 1/321010 to 1/011000.
        QCOMPARE(added.tag, QStringLiteral("1/011000Neu"));
        // The new text starts at the old corner (5, 20) but takes its own size: three letters of 8
        // x 8 give 24 x 8 instead of 80 x 20. The + 1 is needed because x2 and y2 are inclusive.
        QCOMPARE(QRect(added.x1, added.y1, added.x2 - added.x1 + 1, added.y2 - added.y1 + 1), QRect(5, 20, 3 * 8, 8));
        // Removing the old picture and adding the new one must be a single step, or one undo would
        // leave the drawing without either text.
        QCOMPARE(d().undoStack().count(), 1);
        QVERIFY(Variablen::bZeichnungGeaendert);
    }

    void keys()
    {
        threeShapes({});
        // Cleared after the objects are in place, so that only the keys below can set it.
        Variablen::bZeichnungGeaendert = false;
        editor().canvasKeyDown(46); // Delete with nothing selected
        QCOMPARE(d().objects().size(), 3);
        QVERIFY(!Variablen::bZeichnungGeaendert);
        // Enter marks the drawing as changed although no object is altered, while Delete without a
        // selection does not.
        editor().canvasKeyDown(13); // Enter
        QVERIFY(Variablen::bZeichnungGeaendert);
        d().selectOnly(1);
        editor().canvasKeyDown(46);
        QCOMPARE(kindCodes(d()), (QList<int>{2, 1}));
    }

    void immediateSendTick()
    {
        int sends = 0;
        // The callback refers to a local counter, so the editor must not tick again once this
        // function has returned.
        editor().setImmediateSend([&] { ++sends; });
        Variablen::bZeichnungGeaendert = true;
        m_terminal->busy = true;
        // A tick while the transport waits must keep the mark. Clearing it here would lose the
        // change, because no later tick would know that something is still to be sent.
        editor().displayChangeTick();
        QVERIFY(Variablen::bZeichnungGeaendert); // kept while the transport waits
        m_terminal->busy = false;
        editor().displayChangeTick();
        QCOMPARE(sends, 1);
        QVERIFY(!Variablen::bZeichnungGeaendert);
        // The mark was used up by the previous tick, so an unchanged drawing is not sent again.
        editor().displayChangeTick();
        QCOMPARE(sends, 1);
        d().addShape(ObjKindCode::Rectangle, {{0, 0}, {5, 5}}); // a change marks the drawing
        editor().displayChangeTick();
        QCOMPARE(sends, 2);
    }

    void conversionMessagesAreTold()
    {
        // The right edge lies at x = 40000, too far for the conversion. It must return nothing at
        // all rather than a command with a wrong coordinate.
        d().setObjects({object(ObjKindCode::Rectangle, QRect(0, 0, 40001, 2))});
        QCOMPARE(editor().CreatePic(), QByteArray());
        // Mode 3 is not defined. As with the overflow, the result is empty and the reason reaches
        // the user through the host, in the order of the calls.
        QCOMPARE(editor().CreateBitmap(8, 1, 3), QByteArray());
        QCOMPARE(host().told(),
                 (QStringList{"Überlauf / CreatePic", "Fehler bei CreateBitmap / iCreatemode nicht def."}));
    }
};

QTEST_MAIN(tst_grafikeditor)
#include "tst_grafikeditor.moc"
