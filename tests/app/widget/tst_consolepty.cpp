// The console of the real main window talks to the device VARNU_COM1 names (here a pty).
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "link/main.h"
#include "link/portcalls.h"
#include "app/ui/frmhaupt.h"
#include "link/link.h"
#include "link/ui/console.h"
#include "link/variablen.h"
#include "platform/serialport.h"
#include "tests/support/ptypair.h"
#include "tests/support/scopeddialogs.h"

class tst_consolepty : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startUpOpensThePortAndTheConsoleSendsExactlyWhatWasTyped()
    {
        PtyPair pty;
        QVERIFY(pty.isValid());
        // Must be set before the window is built, because start-up opens the port this variable
        // names.
        qputenv("VARNU_COM1", pty.slavePath().toLocal8Bit());
        pty.setResponder([](const QByteArray& chunk) {
            // The query is looked for inside the chunk, so other bytes around it do no harm.
            return chunk.contains("\x1b?V") ? QByteArray("\x1b?V1.23-F;") : QByteArray();
        });
        ScopedDialogs boxes;

        frmhaupt w({"varnu"});
        w.show();
        // The flag falls at the first painting, which needs the event loop, so the test waits for
        // it.
        QTRY_VERIFY(!Variablen::bProgInit);
        QVERIFY(Main::PortOpen());
        QCOMPARE(Main::PortSettings(), QString("19200,N,8,1"));
        QCOMPARE(boxes.texts(), QStringList());

        w.cmdTab->setCurrentIndex(8);
        auto* console = w.findChild<Console*>();
        QVERIFY(console);
        // Bytes sent during start-up are dropped, so that the exact comparison below covers the
        // typed command alone.
        pty.clearReceived();
        console->txtBefehl->setText("<ESC>?V");
        console->cmdSenden->click();
        QCOMPARE(pty.received(), QByteArray("\x1b?V"));
        QCOMPARE(console->txtTerminalResponse->toPlainText(), QString("<ESC>?V1.23-F;"));

        // Closing the window must also release the port, not just hide the window.
        w.close();
        QVERIFY(!Main::PortOpen());
    }
};

QTEST_MAIN(tst_consolepty)
#include "tst_consolepty.moc"
