// The tag formats of touch keys and terminal-font texts: reading, writing and the key code.
#include <QTest>

#include "graphics/objecttags.h"

using namespace graphics;

// Checks the two tag types as plain values, in both directions between text and fields. The parse
// tests are driven by tables: QTest runs a test once for each row of the _data method that bears
// its name. A row that is not valid ends after the has_value() check, so its other columns are
// only fillers. The text tests go from fields to text and parse a written tag again, which shows
// that reading and writing agree.
class tst_objecttags : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void touchKeyParse_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("code"); // -1: no code
        QTest::newRow("new key") << "0/1/?" << true << 1 << "?" << 0x3F;
        QTest::newRow("without frame") << "0/0/A" << true << 0 << "A" << 0x41;
        QTest::newRow("code 27") << "0/1/#27" << true << 1 << "#27" << 27;
        QTest::newRow("code 255") << "0/1/#255" << true << 1 << "#255" << 255;
        // A number outside 0 to 255 does not make the tag invalid: the key is kept as "#256", and
        // only keyCode() comes back empty.
        QTest::newRow("code 256") << "0/1/#256" << true << 1 << "#256" << -1;
        QTest::newRow("code -1") << "0/1/#-1" << true << 1 << "#-1" << -1;
        QTest::newRow("# alone reads as 0") << "0/1/#" << true << 1 << "#" << 0;
        QTest::newRow("umlaut in the ANSI code page") << "0/1/Ä" << true << 1 << "Ä" << 0xC4;
        QTest::newRow("only the first character counts") << "0/0/AB" << true << 0 << "AB" << 0x41;
        QTest::newRow("another frame digit") << "0/3/A" << true << 3 << "A" << 0x41;
        // parse() refuses this text, although marks() accepts the same "0/1/" in touchKeyText().
        QTest::newRow("no key") << "0/1/" << false << 0 << "" << -1;
        QTest::newRow("no frame flag") << "0/" << false << 0 << "" << -1;
        QTest::newRow("terminal text") << "1/1/A" << false << 0 << "" << -1;
        QTest::newRow("empty") << "" << false << 0 << "" << -1;
    }
    void touchKeyParse()
    {
        QFETCH(QString, tag);
        QFETCH(bool, valid);
        QFETCH(int, frame);
        QFETCH(QString, key);
        QFETCH(int, code);
        const std::optional<TouchKeyTag> t = TouchKeyTag::parse(tag);
        QCOMPARE(t.has_value(), valid);
        // Reading through an empty optional would be undefined, so a refused tag ends the row
        // here.
        if (!t)
            return;
        QCOMPARE(t->frame, frame);
        QCOMPARE(t->key, key);
        // The -1 lets one int column express both outcomes. It cannot be mistaken for a code,
        // since the codes in the table start at 0.
        QCOMPARE(t->keyCode().value_or(-1), code);
    }

    void touchKeyText()
    {
        QCOMPARE(TouchKeyTag{}.text(), QStringLiteral("0/1/?")); // the key CreateTouchbutton adds
        const TouchKeyTag escape{.frame = 0, .key = QStringLiteral("#27")};
        QCOMPARE(escape.text(), QStringLiteral("0/0/#27"));
        QCOMPARE(TouchKeyTag::parse(escape.text()), escape);
        QVERIFY(TouchKeyTag::marks(QStringLiteral("0/1/")));
        QVERIFY(!TouchKeyTag::marks(QStringLiteral("1/0/A")));
    }

    void terminalTextParse_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<int>>("digits"); // font, zoom x, zoom y
        QTest::addColumn<QList<bool>>("flags"); // bold, inverted, underlined
        QTest::addColumn<QString>("content");
        // Six characters follow "1/", one for each field: 3 is the font, 2 and 1 the zoom, then 0
        // not bold, 1 inverted, 0 not underlined. Whatever comes after them is the text.
        QTest::newRow("font 3, zoom 2 by 1, inverted")
            << "1/321010Hallo" << true << QList<int>{3, 2, 1} << QList<bool>{false, true, false} << "Hallo";
        QTest::newRow("bold and underlined, empty text")
            << "1/948101" << true << QList<int>{9, 4, 8} << QList<bool>{true, false, true} << "";
        QTest::newRow("text with blanks and a slash")
            << "1/111000a / b" << true << QList<int>{1, 1, 1} << QList<bool>{false, false, false} << "a / b";
        QTest::newRow("no digit reads as 0")
            << "1/x1y111Z" << true << QList<int>{0, 1, 0} << QList<bool>{true, true, true} << "Z";
        // The three flag characters are "2", "x" and "0", and each of them reads as off.
        QTest::newRow("flags other than 1 are off")
            << "1/1112x0T" << true << QList<int>{1, 1, 1} << QList<bool>{false, false, false} << "T";
        // Only five characters follow "1/", one short of the six that parse() needs.
        QTest::newRow("ends before the underline flag") << "1/32101" << false << QList<int>{} << QList<bool>{} << "";
        QTest::newRow("touch key") << "0/1/#27xx" << false << QList<int>{} << QList<bool>{} << "";
        QTest::newRow("empty") << "" << false << QList<int>{} << QList<bool>{} << "";
    }
    void terminalTextParse()
    {
        QFETCH(QString, tag);
        QFETCH(bool, valid);
        QFETCH(QList<int>, digits);
        QFETCH(QList<bool>, flags);
        QFETCH(QString, content);
        const std::optional<TerminalTextTag> t = TerminalTextTag::parse(tag);
        QCOMPARE(t.has_value(), valid);
        if (!t)
            return;
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<int>{t->font, t->zoomX, t->zoomY}), digits);
        QCOMPARE((QList<bool>{t->bold, t->inverted, t->underlined}), flags);
        QCOMPARE(t->content, content);
    }

    void terminalTextText()
    {
        const TerminalTextTag hallo{
            .font = 3, .zoomX = 2, .zoomY = 1, .inverted = true, .content = QStringLiteral("Hallo")};
        QCOMPARE(hallo.text(), QStringLiteral("1/321010Hallo"));
        QCOMPARE(hallo.attributes(), 4);
        QCOMPARE(TerminalTextTag::parse(hallo.text()), hallo);
        // Numbers that do not fit one digit are pulled to the nearest one when written: font 12
        // becomes 9, zoom -1 becomes 0, and 8 stays. Such a tag would not parse back to the same
        // fields, so only its text is compared.
        const TerminalTextTag all{
            .font = 12, .zoomX = -1, .zoomY = 8, .bold = true, .inverted = true, .underlined = true, .content = {}};
        QCOMPARE(all.text(), QStringLiteral("1/908111")); // one digit each, the text at position 9
        QCOMPARE(all.attributes(), 7);
    }
};

QTEST_MAIN(tst_objecttags)
#include "tst_objecttags.moc"
