// The whole program's start-up against the virtual terminal: the port opens on the stored
// profile, the console and "Reset" reach the terminal.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "link/main.h"
#include "app/ui/frmhaupt.h"
#include "link/link.h"
#include "link/ui/console.h"
#include "link/variablen.h"
#include "platform/serialport.h"
#include "sim/zebusim.h"
#include "tests/support/scopeddialogs.h"

// The test plays the user's first steps on a complete main window and reads the result from the
// bytes the virtual terminal received. The order matters: the terminal's link must exist and be
// named in VARNU_COM1 before the window is built, because start-up opens the port.
class tst_startupsim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void consoleAndResetReachTheTerminal()
    {
        zebu::ZebuSim sim;
        QVERIFY2(sim.isOpen(), qPrintable(sim.errorString()));
        qputenv("VARNU_COM1", sim.linkPath().toLocal8Bit());
        ScopedDialogs boxes;

        frmhaupt w({"varnu", "test"});
        w.show();
        // Start-up goes on in the event loop after show(), so the port is checked only once this
        // flag has cleared.
        QTRY_VERIFY(!Variablen::bProgInit);
        QVERIFY(Main::PortOpen());
        QCOMPARE(boxes.texts(), QStringList());

        w.cmdTab->setCurrentIndex(8);
        auto* console = w.findChild<Console*>();
        console->txtBefehl->setText("<ESC>?V");
        sim.clearReceived();
        console->cmdSenden->click();
        // The typed "<ESC>" must go out as the single byte 0x1B, giving three bytes in all.
        QCOMPARE(sim.received(), QByteArray("\x1b?V"));
        const QString answer = console->txtTerminalResponse->toPlainText();
        QVERIFY2(answer.startsWith("<ESC>?V") && answer.endsWith(";"), qPrintable(answer));

        sim.clearReceived();
        w.toolbarButton(0)->click();
        QTRY_COMPARE(sim.received(), QByteArray(";\x03\x04\x1b!A255;\x1bR"));
        QCOMPARE(Variablen::iFlashStatus, 2);
        w.close();
    }
};

QTEST_MAIN(tst_startupsim)
#include "tst_startupsim.moc"
