/*
 * Sets controls on the two pages by object name, calls the handlers and compares the simulated
 * terminal's state with what was entered or what a page reads back. init() makes a new simulator
 * for each test and opens com1 on its link, and cleanup() detaches the port before the simulator
 * is destroyed. Where a handler may return before the terminal has taken the bytes, the test polls
 * the terminal's state; elsewhere it compares at once.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include "link/link.h"
#include "link/variablen.h"
#include "platform/qtcomport.h"
#include "settings/ui/sonstigespage.h"
#include "settings/ui/textpage.h"
#include "sim/zebusim.h"
#include "tests/support/comlink.h"
#include "tests/support/scopeddialogs.h"

// The pages "Text" and "Sonstiges" against the virtual terminal over a real pty: what one page
// sets, a fresh page reads back through the terminal's own replies.
class tst_textsonstiges_sim : public QObject {
    Q_OBJECT
    std::unique_ptr<zebu::ZebuSim> sim;

    // Ends the whole run if the control is missing or has another type, so callers use the result
    // without a null check. Names such as "chkCursor(1)" are plain object names that include the
    // index.
    template <typename T> static T* find(QWidget* page, const QString& name)
    {
        T* w = page->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // Valid only between init() and cleanup(), while the simulator exists.
    zebu::Terminal& terminal() { return sim->terminal(); }

private Q_SLOTS:
    void init()
    {
        sim = std::make_unique<zebu::ZebuSim>();
        QVERIFY2(sim->isOpen(), qPrintable(sim->errorString()));
        openCom1(sim->linkPath());
        Link::instance().setRs485Wait(5);
        Variablen::bProgInit = false;
    }
    void cleanup()
    {
        Link::instance().setCom1(nullptr);
        sim.reset();
        // The environment belongs to the process, so a value left here would carry over into the
        // next test.
        qunsetenv("VARNU_COM1");
    }

    void cursorAndTextModeRoundTrip_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("block");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::newRow("text cursor at graphics position, block") << 5 << true << "30"
                                                                 << "20";
        QTest::newRow("steady at text position, underline") << 2 << false << "4"
                                                            << "2";
        QTest::newRow("crosshair") << 4 << false << "100"
                                   << "50";
    }
    void cursorAndTextModeRoundTrip()
    {
        QFETCH(int, mode);
        QFETCH(bool, block);
        QFETCH(QString, x);
        QFETCH(QString, y);
        {
            TextPage setter;
            find<QComboBox>(&setter, "cboCursor")->setCurrentIndex(mode);
            find<QRadioButton>(&setter, block ? "chkCursor(1)" : "chkCursor(0)")->setChecked(true);
            find<QLineEdit>(&setter, "txtCursorSize")->setText("12");
            find<QLineEdit>(&setter, "txtCursorX")->setText(x);
            find<QLineEdit>(&setter, "txtCursorY")->setText(y);
            setter.cmdSetCursor_Click();
            // The three styles and the two zoom values are 2, 4, 1, 3 and 5, all different, so a
            // mix-up between fields shows in the comparison.
            find<QComboBox>(&setter, "cboTextStyle(0)")->setCurrentIndex(2);
            find<QComboBox>(&setter, "cboTextStyle(1)")->setCurrentIndex(4);
            find<QComboBox>(&setter, "cboTextStyle(2)")->setCurrentIndex(1);
            for (int i = 0; i < 3; ++i)
                setter.ctlUpDown_UpClick(0); // "-" -> 1 -> 2 -> 3
            // Five clicks from the same start lead to 5.
            for (int i = 0; i < 5; ++i)
                setter.ctlUpDown_UpClick(1);
            setter.cmdSetText_Click();
            // The text settings are sent after the cursor settings. Once the zoom has arrived, the
            // cursor command has been handled too, and its mode can be compared without polling.
            QTRY_COMPARE(terminal().settings().textZoomY, 5);
            QCOMPARE(terminal().settings().cursorMode, mode);
        }
        // The first page no longer exists, so the values compared below can only have come from
        // the terminal.
        TextPage reader;
        reader.pageShown();
        QCOMPARE(find<QComboBox>(&reader, "cboCursor")->currentIndex(), mode);
        QCOMPARE(find<QLineEdit>(&reader, "txtCursorX")->text(), x);
        QCOMPARE(find<QLineEdit>(&reader, "txtCursorY")->text(), y);
        // For the crosshair the size is read back; in the other modes it is the choice between
        // block and underline.
        if (mode == 4)
            QCOMPARE(find<QLineEdit>(&reader, "txtCursorSize")->text(), QString("12"));
        else
            QCOMPARE(find<QRadioButton>(&reader, "chkCursor(1)")->isChecked(), block);
        QCOMPARE(find<QComboBox>(&reader, "cboTextStyle(0)")->currentIndex(), 2);
        QCOMPARE(find<QComboBox>(&reader, "cboTextStyle(1)")->currentIndex(), 4);
        QCOMPARE(find<QComboBox>(&reader, "cboTextStyle(2)")->currentIndex(), 1);
        QCOMPARE(find<QLabel>(&reader, "lblTextZoom(0)")->text(), QString("3"));
        QCOMPARE(find<QLabel>(&reader, "lblTextZoom(1)")->text(), QString("5"));
    }

    void portsAndAddress()
    {
        SonstigesPage page;
        // 37 is 32 + 4 + 1, so the boxes for bits 0, 2 and 5 have to be checked and the other five
        // clear.
        terminal().setInputPort(37);
        page.cmdGetPort_Click();
        QCOMPARE(find<QLabel>(&page, "lblPortP1")->text(), QString("37"));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(find<QCheckBox>(&page, QString("chkPortP1(%1)").arg(i))->isChecked(), bool(37 & (1 << i)));

        // click() toggles a box as a user would. Bits 1 and 7 make 2 + 128 = 130, provided that
        // the boxes start out clear.
        for (int bit : {1, 7})
            find<QCheckBox>(&page, QString("chkPortP0(%1)").arg(bit))->click();
        page.cmdSetPort_Click();
        QTRY_COMPARE(int(terminal().outputPort()), 130);

        page.cmdGetAdresse_Click();
        QCOMPARE(find<QLineEdit>(&page, "txtAdresse")->text(), QString::number(terminal().address()));
    }

    void fixedTextAndCalibration()
    {
        ScopedDialogs boxes;
        SonstigesPage page;
        find<QRadioButton>(&page, "chkFesttextA(0)")->setChecked(true);
        find<QRadioButton>(&page, "chkFesttextB(0)")->setChecked(true);
        page.cmdSetFesttext_Click();
        // Compared without polling, so the handler must not return before the terminal has carried
        // out the command.
        QVERIFY(terminal().fixedText());
        QVERIFY(terminal().eeprom().contains(zebu::Macro, 0));
        // With the second choice the same button removes macro 0 again.
        find<QRadioButton>(&page, "chkFesttextB(1)")->setChecked(true);
        page.cmdSetFesttext_Click();
        QVERIFY(!terminal().eeprom().contains(zebu::Macro, 0));

        page.cmdTouchkalibrieren_Click(); // the question answers OK
        QVERIFY(terminal().eeprom().contains(zebu::Calibration, 0));
        QCOMPARE(boxes.texts(), QStringList{"Nach Beendigung der Kalibrierung 'OK' clicken um die Werte zu speichern"});
    }

    void clock()
    {
        SonstigesPage page;
        auto* time = find<QTimeEdit>(&page, "ctlTerminalZeit");
        auto* date = find<QDateEdit>(&page, "ctlTerminalDatum");
        time->setTime(QTime(9, 5, 7));
        date->setDate(QDate(2001, 1, 1));
        page.cmdSetDateTime_Click();
        QTRY_COMPARE(terminal().clock().date(), QDate(2001, 1, 1));
        // Overwrites both fields with other values, so that the right ones afterwards must have
        // been read from the terminal.
        time->setTime(QTime(0, 0, 0));
        date->setDate(QDate(2020, 6, 6));
        page.pageShown();
        QCOMPARE(date->date(), QDate(2001, 1, 1));
        // The terminal's clock keeps running after it is set, so a time up to 30 seconds later is
        // accepted.
        QVERIFY2(time->time() >= QTime(9, 5, 7) && time->time() < QTime(9, 5, 37), qPrintable(time->time().toString()));
        // The page is never shown, so isVisible() would be false in any case. isHidden() tells
        // whether the frame itself was hidden.
        QVERIFY(!find<QWidget>(&page, "frDateTime")->isHidden());
    }
};

QTEST_MAIN(tst_textsonstiges_sim)
#include "tst_textsonstiges_sim.moc"
