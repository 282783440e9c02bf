/*
 * Checks the settings page for cursor and text attributes in both directions: replies to its
 * queries must land in the controls, and its buttons must send exactly the bytes the controls
 * describe. An in-memory port answers from a table that each test fills, and a query without an
 * entry stays unanswered and times out. Controls are looked up by object name, so the names and
 * their bracketed indexes are part of what is tested. Page and port are created anew for each row,
 * but steps within one test build on the state left by the step before.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "link/link.h"
#include "link/variablen.h"
#include "settings/ui/textpage.h"
#include "tests/support/memoryport.h"

// The page "Text" against a scripted terminal: the read handlers fill the controls, the set
// handlers send what the controls say.
class tst_textpage : public QObject {
    Q_OBJECT

    MemoryPort* port = nullptr;
    TextPage* page = nullptr;
    QMap<QByteArray, QByteArray> replies; // query -> reply data (echo and ";" added)

    // A wrong name or type aborts the whole run with the name in the message, so callers can use
    // the result without a null check.
    template <typename T> T* find(const QString& name) const
    {
        T* w = page->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QByteArray written() const { return port->written(); }

private Q_SLOTS:
    void init()
    {
        port = new MemoryPort;
        Link::instance().setCom1(port);
        port->setPortOpen(true);
        replies.clear();
        // Strips the escape byte, looks up the rest and answers with the full echo, the data and
        // ";". With "?C" mapped to "3", the query ESC?C gets ESC?C3; back. Set commands have no
        // entry and so get no reply.
        port->setResponder([this](const QByteArray& received) -> QByteArray {
            const QByteArray q = received.mid(1);
            if (!received.startsWith('\x1b') || !replies.contains(q))
                return {};
            return received + replies.value(q) + ";";
        });
        page = new TextPage;
        page->show();
    }
    void cleanup()
    {
        delete page;
        page = nullptr;
    }

    void readCrosshairThenSetIt()
    {
        // The reply to "?c" repeats the mode before the size, so "3,8" means size 8 in mode 3.
        replies = {{"?C", "3"},  {"?c", "3,8"}, {"G?P", "10,20"}, {"T?F", "3"},
                   {"T?A", "2"}, {"T?M", "1"},  {"T?Z", "1,2"}};
        page->pageShown();
        QCOMPARE(find<QComboBox>("cboCursor")->currentIndex(), 3);
        QCOMPARE(find<QLineEdit>("txtCursorSize")->text(), QString("8"));
        QCOMPARE(find<QLineEdit>("txtCursorX")->text(), QString("10"));
        QCOMPARE(find<QLineEdit>("txtCursorY")->text(), QString("20"));
        QCOMPARE(find<QLabel>("lblCursorX")->text(), QString("X-Pos"));
        QCOMPARE(find<QLabel>("lblCursorY")->text(), QString("Y-Pos"));
        QVERIFY(find<QRadioButton>("chkCursor(0)")->isHidden());
        QVERIFY(!find<QLineEdit>("txtCursorSize")->isHidden());
        QCOMPARE(find<QComboBox>("cboTextStyle(0)")->currentIndex(), 3);
        QCOMPARE(find<QComboBox>("cboTextStyle(1)")->currentIndex(), 2);
        QCOMPARE(find<QComboBox>("cboTextStyle(2)")->currentIndex(), 1);
        QCOMPARE(find<QLabel>("lblTextZoom(0)")->text(), QString("1"));
        QCOMPARE(find<QLabel>("lblTextZoom(1)")->text(), QString("2"));

        // The port has also recorded the read queries, which must go before the sent bytes can be
        // compared exactly.
        port->clearWritten();
        find<QPushButton>("cmdSetCursor")->click();
        // Shape and size go out before the mode, and the position comes last.
        QCOMPARE(written(), QByteArray("\x1b!c 3,8;\x1b!C 3;\x1bGP10,20;"));
        port->clearWritten();
        find<QPushButton>("cmdSetText")->click();
        QCOMPARE(written(), QByteArray("\x1bTF3;\x1bTA2;\x1bTM1;\x1bTZ1,2;"));
        // Same commands as the button sends, but with the escape byte spelled out as a readable
        // placeholder.
        QCOMPARE(page->CreateTextMode(), QByteArray("<ESC>TF3;<ESC>TA2;<ESC>TM1;<ESC>TZ1,2;"));
    }

    // The shape sits in different places: modes 1 and 2 reply with it in the first field, modes 5
    // and 6 in the third, after mode and size. Shape 1 checks chkCursor(1), shape 0 checks
    // chkCursor(0).
    void readTextCursorShapes_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QByteArray>("shapeReply");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("xLabel");
        QTest::newRow("mode 1 block") << QByteArray("1") << QByteArray("1,0") << "chkCursor(1)"
                                      << "Spalte";
        QTest::newRow("mode 2 underline") << QByteArray("2") << QByteArray("0,0") << "chkCursor(0)"
                                          << "Spalte";
        QTest::newRow("mode 5 block") << QByteArray("5") << QByteArray("5,08,1") << "chkCursor(1)"
                                      << "X-Pos";
        QTest::newRow("mode 6 underline") << QByteArray("6") << QByteArray("6,08,0") << "chkCursor(0)"
                                          << "X-Pos";
    }
    void readTextCursorShapes()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QByteArray, shapeReply);
        QFETCH(QString, checked);
        QFETCH(QString, xLabel);
        // Both positions are scripted with different numbers, so the X box shows which one was
        // asked: 4 from the text position in modes 1 and 2, 100 from the graphic position in modes
        // 5 and 6.
        replies = {{"?C", mode}, {"?c", shapeReply}, {"T?P", "4,2"}, {"G?P", "100,30"}};
        page->cmdGetCursor_Click();
        QVERIFY(find<QRadioButton>(checked)->isChecked());
        QVERIFY(!find<QRadioButton>(checked)->isHidden());
        QVERIFY(find<QLineEdit>("txtCursorSize")->isHidden());
        QCOMPARE(find<QLabel>("lblCursorX")->text(), xLabel);
        QCOMPARE(find<QLineEdit>("txtCursorX")->text(), xLabel == "Spalte" ? QString("4") : QString("100"));
    }

    void unreadableRepliesEndTheReadQuietly()
    {
        // A shape that is no 0 or 1 stops before the position is asked.
        replies = {{"?C", "2"}, {"?c", "7,0"}, {"T?P", "4,2"}};
        page->cmdGetCursor_Click();
        // The mode is applied before the shape is read, so it stays selected although the read
        // ends early.
        QCOMPARE(find<QComboBox>("cboCursor")->currentIndex(), 2);
        QVERIFY(find<QLineEdit>("txtCursorX")->text().isEmpty());
        QVERIFY(!written().contains("T?P"));

        // A mode outside 0..6 changes nothing.
        replies = {{"?C", "9"}};
        page->cmdGetCursor_Click();
        // Still 2 from the step above; 9 must neither select an entry nor clear the selection.
        QCOMPARE(find<QComboBox>("cboCursor")->currentIndex(), 2);

        // Position reply with letters: the read ends, the boxes keep what they had.
        replies = {{"?C", "4"}, {"?c", "4,6"}, {"G?P", "ab,7"}};
        page->cmdGetCursor_Click();
        QCOMPARE(find<QLineEdit>("txtCursorSize")->text(), QString("6"));
        // The 7 is readable, but a bad X discards the whole pair.
        QVERIFY(find<QLineEdit>("txtCursorY")->text().isEmpty());

        // An attribute outside the list ends the text read before the zoom.
        replies = {{"T?F", "1"}, {"T?A", "9"}, {"T?Z", "3,3"}};
        page->cmdGetText_Click();
        QCOMPARE(find<QComboBox>("cboTextStyle(0)")->currentIndex(), 1);
        // The font read before it is kept, while the attribute box stays without a selection and
        // the zoom label keeps its initial "-".
        QCOMPARE(find<QComboBox>("cboTextStyle(1)")->currentIndex(), -1);
        QCOMPARE(find<QLabel>("lblTextZoom(0)")->text(), QString("-"));
    }

    void silentTerminalSelectsIndexZero()
    {
        page->cmdGetText_Click(); // every query times out: "TimeOut" has the value 0
        for (int i = 0; i < 3; ++i)
            QCOMPARE(find<QComboBox>(QString("cboTextStyle(%1)").arg(i))->currentIndex(), 0);
        page->cmdGetCursor_Click();
        QCOMPARE(find<QComboBox>("cboCursor")->currentIndex(), 0);
        QCOMPARE(find<QLabel>("lblCursorX")->text(), QString("X-Pos"));
    }

    void modeZeroAndHome()
    {
        auto* mode = find<QComboBox>("cboCursor");
        mode->setCurrentIndex(0);
        QVERIFY(find<QRadioButton>("chkCursor(0)")->isHidden());
        QVERIFY(find<QLineEdit>("txtCursorSize")->isHidden());
        find<QPushButton>("cmdSetCursor")->click();
        // Nothing was cleared beforehand, so this also shows that neither showing the page nor
        // choosing a mode sends anything. Mode 0 has no position command.
        QCOMPARE(written(), QByteArray("\x1b!c 0,0;\x1b!C 0;"));
        port->clearWritten();
        find<QPushButton>("cmdSetCursorHome")->click();
        // Without a cursor there is no home position to go to.
        QVERIFY(written().isEmpty());

        mode->setCurrentIndex(2);
        find<QPushButton>("cmdSetCursorHome")->click();
        // Text modes count columns and rows from 1, so home fills in 1,1; graphic modes such as 4
        // below count from 0.
        QCOMPARE(written(), QByteArray("\x1bTH"));
        QCOMPARE(find<QLineEdit>("txtCursorX")->text(), QString("1"));
        QCOMPARE(find<QLineEdit>("txtCursorY")->text(), QString("1"));
        port->clearWritten();
        mode->setCurrentIndex(4);
        find<QPushButton>("cmdSetCursorHome")->click();
        QCOMPARE(written(), QByteArray("\x1bGH"));
        QCOMPARE(find<QLineEdit>("txtCursorX")->text(), QString("0"));
        QCOMPARE(find<QLineEdit>("txtCursorY")->text(), QString("0"));
    }

    void numberOnlyBoxes()
    {
        auto* x = find<QLineEdit>("txtCursorX");
        x->setFocus();
        QTest::keyClicks(x, "ab");
        // Letters typed into an empty box leave a 0 instead of an empty text.
        QCOMPARE(x->text(), QString("0"));
        // Removes that 0, which would otherwise stand in front of the digits typed next.
        x->clear();
        QTest::keyClicks(x, "12x");
        QCOMPARE(x->text(), QString("12"));
    }

    void fontRuleAndZoomLimits()
    {
        auto* font = find<QComboBox>("cboTextStyle(0)");
        auto* zx = find<QLabel>("lblTextZoom(0)");
        auto* zy = find<QLabel>("lblTextZoom(1)");
        auto* spinX = page->findChild<QWidget*>("ctlUpDown(0)");
        auto* spinY = page->findChild<QWidget*>("ctlUpDown(1)");
        // This font allows no zoom: both factors fall to 1 and the spin controls disappear until
        // another font is chosen.
        font->setCurrentIndex(9);
        QCOMPARE(zx->text(), QString("1"));
        QCOMPARE(zy->text(), QString("1"));
        QVERIFY(spinX->isHidden() && spinY->isHidden());
        font->setCurrentIndex(3);
        QVERIFY(!spinX->isHidden() && !spinY->isHidden());
        QCOMPARE(zx->text(), QString("1"));

        auto* upX = spinX->findChild<QToolButton*>("up");
        auto* downX = spinX->findChild<QToolButton*>("down");
        auto* upY = spinY->findChild<QToolButton*>("up");
        for (int i = 0; i < 6; ++i) {
            upX->click();
            upY->click();
        }
        // Six clicks from 1 would give 7. X stops at its limit of 4, while Y gets there and is
        // only stopped at 8 by the next three clicks.
        QCOMPARE(zx->text(), QString("4"));
        QCOMPARE(zy->text(), QString("7"));
        for (int i = 0; i < 3; ++i)
            upY->click();
        QCOMPARE(zy->text(), QString("8"));
        for (int i = 0; i < 6; ++i)
            downX->click();
        QCOMPARE(zx->text(), QString("1"));
        // Y stood at 8, so this shows that a change of font resets the zoom even when the new font
        // can be zoomed.
        font->setCurrentIndex(4);
        QCOMPARE(zy->text(), QString("1"));
    }
};

QTEST_MAIN(tst_textpage)
#include "tst_textpage.moc"
