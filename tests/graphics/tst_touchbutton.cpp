// The touch key rules: which key codes are taken and how they are stored, the writing of a
// confirmed key to its rectangle as one undo step, and the touch modes a firmware offers.
#include <QTest>
#include <QUndoStack>

#include "graphics/drawing.h"
#include "graphics/objecttags.h"
#include "graphics/touchbutton.h"
#include "link/variablen.h"

using namespace graphics;
using Outcome = TouchKeyCodeCheck::Outcome;

// The test tables keep their cells as QVariant, so the outcome enum has to be known to the meta
// type system. The macro works only at namespace scope and stands ahead of the class whose columns
// use the type.
Q_DECLARE_METATYPE(TouchKeyCodeCheck::Outcome)

class tst_touchbutton : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The stored column is compared for accepted rows, the message and boxText columns for refused
    // ones. The rows sit on the borders of the accepted range, 0 to 255, and on the borders
    // between the two kinds of refusal.
    void keyCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxText");
        const QString invalid = QStringLiteral("ungültiger Zeichencode");
        const QString oneChar = QStringLiteral("Es muss genau 1 Zeichen als Tastencode angegeben werden");
        QTest::newRow("one character") << "A" << Outcome::Accepted << "A" << QString() << "A";
        QTest::newRow("umlaut") << "Ä" << Outcome::Accepted << "Ä" << QString() << "Ä";
        QTest::newRow("#27") << "#27" << Outcome::Accepted << "#27" << QString() << "#27";
        // The number is read and written back without padding: #027 becomes 27 and is stored as
        // #27.
        QTest::newRow("leading zero dropped") << "#027" << Outcome::Accepted << "#27" << QString() << "#027";
        QTest::newRow("#0") << "#0" << Outcome::Accepted << "#0" << QString() << "#0";
        QTest::newRow("#255") << "#255" << Outcome::Accepted << "#255" << QString() << "#255";
        // Text after the # that holds no number counts as 0, so #x is accepted and stored as #0.
        QTest::newRow("no number reads 0") << "#x" << Outcome::Accepted << "#0" << QString() << "#x";
        // 256 is the first code above the range. A refused code puts a question mark in the box,
        // while a wrong character count leaves the typed text there.
        QTest::newRow("#256") << "#256" << Outcome::InvalidCode << QString() << invalid << "?";
        QTest::newRow("#-1") << "#-1" << Outcome::InvalidCode << QString() << invalid << "?";
        // A # with nothing behind it is neither the character # nor code 0. It is refused as an
        // invalid code, although it is exactly one character long.
        QTest::newRow("lone #") << "#" << Outcome::InvalidCode << QString() << invalid << "?";
        QTest::newRow("two characters") << "AB" << Outcome::NotOneCharacter << QString() << oneChar << "AB";
        QTest::newRow("empty") << "" << Outcome::NotOneCharacter << QString() << oneChar << "";
    }
    void keyCode()
    {
        QFETCH(QString, typed);
        QFETCH(Outcome, outcome);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QFETCH(QString, boxText);
        // The check gets the typed text alone and returns outcome, stored code, message and box
        // text together, so no dialog is needed here.
        const TouchKeyCodeCheck check = checkTouchKeyCode(typed);
        QCOMPARE(check.outcome, outcome);
        QCOMPARE(check.accepted(), outcome == Outcome::Accepted);
        if (check.accepted()) {
            QCOMPARE(check.code, stored);
            // Whatever the dialog stores, the conversion can send.
            QVERIFY((TouchKeyTag{.frame = 1, .key = check.code}.keyCode().has_value()));
        } else {
            QCOMPARE(check.message, message);
            QCOMPARE(check.boxText, boxText);
        }
    }

    // The frame flag decides three things at once: the pen width, the pen colour and the middle
    // part of the tag. With a frame the pen takes the fill colour 0x123456, without one it gets
    // width 0 and white.
    void apply_data()
    {
        QTest::addColumn<bool>("frame");
        QTest::addColumn<double>("penWidth");
        QTest::addColumn<qint32>("penColor");
        QTest::addColumn<QString>("tag");
        // The fill colour is not the touch key blue, so the outline is seen to take it.
        QTest::newRow("framed") << true << 0.1 << qint32(0x123456) << "0/1/#27";
        QTest::newRow("unframed") << false << 0.0 << qint32(0xFFFFFF) << "0/0/#27";
    }
    void apply()
    {
        QFETCH(bool, frame);
        QFETCH(double, penWidth);
        QFETCH(qint32, penColor);
        QFETCH(QString, tag);
        Drawing d;
        d.AddObject(QStringLiteral("0 0 10 10"), AddKindCode::Rectangle); // another object before the key
        d.AddObject(QStringLiteral("50 50 109 79"), AddKindCode::Rectangle);
        // The setters act on the object added last, here the future key at index 1. Pen colour and
        // width start at values that neither row expects, so a write that does not happen shows
        // up.
        d.setFillColor(0x123456);
        d.setPenColor(0x654321);
        d.setPenWidth(3);
        d.setObjTag(QStringLiteral("0/1/?"));
        // Taken after the preparation, because the setters above may leave steps of their own on
        // the stack.
        const int steps = d.undoStack().count();
        // The flag is static and the preparation may have raised it. It is lowered so that the
        // check below sees applyTouchKey raise it.
        Variablen::bZeichnungGeaendert = false;

        applyTouchKey(d, frame, QStringLiteral("#27"));
        QCOMPARE(d.undoStack().count(), steps + 1);
        QVERIFY(Variablen::bZeichnungGeaendert);
        const DrawObject& key = d.objects().at(1);
        QCOMPARE(key.penWidth, penWidth);
        QCOMPARE(key.penColor, penColor);
        QCOMPARE(key.tag, tag);
        QCOMPARE(key.fillColor, qint32(0x123456));
        QCOMPARE(d.objects().at(0).tag, QString());

        // Width, colour and tag were written together, so a single undo has to bring back all
        // three.
        d.undoStack().undo();
        // The object is fetched again, since a reference taken before the undo need not survive a
        // change to the list.
        const DrawObject& before = d.objects().at(1);
        QCOMPARE(before.penWidth, 3.0);
        QCOMPARE(before.penColor, qint32(0x654321));
        QCOMPARE(before.tag, QStringLiteral("0/1/?"));
    }

    // The press modes have a lower and an upper border, both inclusive: 10705 and 90000 offer
    // them, 10704 and 90001 do not. Version 0 stands for a firmware that has not been read and is
    // treated like an old one.
    void touchModes_data()
    {
        QTest::addColumn<double>("version");
        QTest::addColumn<bool>("pressModes");
        QTest::newRow("not read") << 0.0 << false;
        QTest::newRow("10704") << 10704.0 << false;
        QTest::newRow("10705") << 10705.0 << true;
        QTest::newRow("90000") << 90000.0 << true;
        QTest::newRow("90001") << 90001.0 << false;
    }
    // Modes 0 and 1 must be offered in every row, even with no version read. Modes 2 and 3 go
    // together and follow the version.
    void touchModes()
    {
        QFETCH(double, version);
        QFETCH(bool, pressModes);
        QVERIFY(touchModeEnabled(0, version));
        QVERIFY(touchModeEnabled(1, version));
        QCOMPARE(touchModeEnabled(2, version), pressModes);
        QCOMPARE(touchModeEnabled(3, version), pressModes);
    }
};

// The test needs no windows, so it runs with a core application and without a display.
QTEST_GUILESS_MAIN(tst_touchbutton)
#include "tst_touchbutton.moc"
