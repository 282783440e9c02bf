// The keyboard pages in the real main window against the zebu-sim program: keys pressed on the
// terminal through its control interface ("key matrix", "key at") arrive raw, and recoded once
// the window has sent and activated a table.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/ui/frmhaupt.h"
#include "keyboard/ui/attastaturpage.h"
#include "keyboard/ui/matrixtastaturpage.h"
#include "link/link.h"
#include "link/variablen.h"
#include "platform/serialport.h"
#include "tests/support/scopeddialogs.h"
#include "tests/support/simcontrol.h"


using keyboard::fieldIndex;

namespace {

} // namespace

// Each test gets its own simulator process and its own main window. Keys go in through the control
// connection, travel over the serial link into the window, and are checked in the widgets of the
// pages; what the window sent is checked by asking the simulator for its state.
class tst_keyboardprogram : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QProcess process;
    Control* ctl = nullptr;
    ScopedDialogs* boxes = nullptr;
    frmhaupt* w = nullptr;
    MatrixTastaturPage* matrix = nullptr;
    ATTastaturPage* at = nullptr;

private Q_SLOTS:
    void init()
    {
        // One path serves three uses: the simulator's serial end, the control interface under the
        // same name with ".ctl", and the window's first port.
        const QString link = dir.filePath(QStringLiteral("zebu"));
        process.setProgram(QStringLiteral(VARNU_RUNTIME_DIR "/zebu-sim"));
        process.setArguments({QStringLiteral("--link"), link});
        process.start();
        QVERIFY(process.waitForStarted(5000));
        // Also ends when the process has died, so a failed start does not cost the full 5 s.
        QVERIFY(
            QTest::qWaitFor([this] { return process.canReadLine() || process.state() != QProcess::Running; }, 5000));
        QVERIFY(process.readLine().startsWith("zebu-sim: "));
        ctl = new Control(link + QStringLiteral(".ctl"));
        QVERIFY(ctl->isOpen());
        // Must be set before the window is made, since the window opens the port during its start.
        qputenv("VARNU_COM1", link.toLocal8Bit());
        boxes = new ScopedDialogs;
        w = new frmhaupt({"varnu"});
        w->show();
        QTRY_VERIFY(!Variablen::bProgInit);
        QVERIFY(Link::instance().com1()->PortOpen());
        matrix = w->findChild<MatrixTastaturPage*>("MatrixTastaturPage");
        at = w->findChild<ATTastaturPage*>("ATTastaturPage");
        QVERIFY(matrix && at);
        // Drops the boxes of the start, so that an empty texts() later speaks for the test alone.
        Dialogs::clearHistory();
    }
    void cleanup()
    {
        // The window goes first, while the boxes and the simulator it may still use exist.
        delete w;
        w = nullptr;
        delete boxes;
        boxes = nullptr;
        delete ctl;
        ctl = nullptr;
        process.terminate();
        // The same QProcess and link path serve the next test, so the old process has to be gone
        // before init() starts it again.
        process.waitForFinished(5000);
        qunsetenv("VARNU_COM1");
    }

    void matrixKeysRawAndRecoded()
    {
        w->cmdTab->setCurrentIndex(6);
        QCOMPARE(ctl->ask("key matrix 1 3"), QByteArray("OK\n"));
        QTRY_COMPARE(matrix->txtTastMatrix(25)->text(), QStringLiteral("&93"));

        // Table 4 of rows 2 and 3: row 2 all "A", row 3 column 1 "B".
        w->toolbarButton(6)->click();
        // After "neu" the rows are chosen, so these clicks take six of them away and leave rows 2
        // and 3.
        for (int r : {0, 1, 4, 5, 6, 7})
            matrix->chkTastZeile(r)->click();
        matrix->txtTastTabNr->setText(QStringLiteral("4"));
        for (int c = 0; c < 8; ++c)
            matrix->txtTastMatrix(fieldIndex(2, c))->setText(QStringLiteral("A"));
        matrix->txtTastMatrix(fieldIndex(3, 1))->setText(QStringLiteral("B"));
        matrix->cmdSetMatrixTab->click();
        QCOMPARE(boxes->texts(), QStringList());
        // Keys pressed before the table is active would arrive raw, so the test waits for the
        // terminal to report it.
        QTRY_VERIFY(ctl->ask("state").contains(" table 4\n"));

        QCOMPARE(ctl->ask("key matrix 3 1"), QByteArray("OK\n"));
        QTRY_COMPARE(matrix->iTastFeld(), fieldIndex(3, 1));
        QVERIFY(matrix->lblTastKlartext->text().endsWith(QLatin1Char('B')));
        QCOMPARE(ctl->ask("key matrix 3 0"), QByteArray("OK\n")); // FF: the terminal sends nothing
        QCOMPARE(ctl->ask("key matrix 2 7"), QByteArray("OK\n"));
        QTRY_VERIFY(matrix->lblTastKlartext->text().endsWith(QStringLiteral("BA")));
        // Column 7 was pressed, but the terminal sends just "A". The page marks the first field
        // holding it, which is column 0.
        QCOMPARE(matrix->iTastFeld(), fieldIndex(2, 0));
    }

    void atKeysRawAndRecoded()
    {
        w->cmdTab->setCurrentIndex(5);
        QCOMPARE(ctl->ask("key at a"), QByteArray("OK\n"));
        QCOMPARE(ctl->ask("key at &0D"), QByteArray("OK\n"));
        QTRY_COMPARE(at->lblATKlartext->text(), QStringLiteral("a\r"));
        // Shows the last key in decimal: &0D is 13.
        QCOMPARE(at->lblAThexcode->text(), QStringLiteral("13"));

        at->DisplayATTab("<ESC>EWK2,61,78;"); // a -> x
        at->txtATTastNr->setText(QStringLiteral("2"));
        at->cmdSetATTab->click();
        QCOMPARE(boxes->texts(), QStringList());
        at->cmdATKlartextclear->click();
        QTRY_VERIFY(ctl->ask("state").contains("at_table=2"));
        QCOMPARE(ctl->ask("key at a"), QByteArray("OK\n"));
        // Code 98 is "b", which has no pair in the table, so it passes unchanged beside the
        // recoded "a".
        QCOMPARE(ctl->ask("key at #98"), QByteArray("OK\n"));
        QTRY_COMPARE(at->lblATKlartext->text(), QStringLiteral("xb"));
    }
};

QTEST_MAIN(tst_keyboardprogram)
#include "tst_keyboardprogram.moc"
