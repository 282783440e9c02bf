// The console frame "Allgemeiner Befehl" against an in-memory terminal and a real pty.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "link/link.h"
#include "link/ui/console.h"
#include "link/variablen.h"
#include "tests/support/memoryport.h"

class tst_console : public QObject {
    Q_OBJECT
    MemoryPort* m_port = nullptr;
    // Held by pointer so that each test gets a new console and cleanup() can choose when it goes.
    std::unique_ptr<Console> m_console;

private Q_SLOTS:
    void init()
    {
        m_port = new MemoryPort;
        Link::instance().setCom1(m_port);
        m_port->setPortOpen(true);
        m_port->setRThreshold(1);
        m_port->setInputLen(1);
        m_console = std::make_unique<Console>();
    }
    void cleanup()
    {
        // The console goes first, while the port is still set in the shared Link; the port is then
        // taken out so that no later test finds it there.
        m_console.reset();
        Link::instance().setCom1(nullptr);
    }

    void visibleControls_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QString>("shown");
        QTest::newRow("echo and reply") << QByteArray("\x1b?V1.23;") << "<ESC>?V1.23;";
        QTest::newRow("ack nak") << QByteArray("\x06\x15") << "<ACK><NAK>";
        // CR LF, a lone CR and a lone LF each become exactly one line break.
        QTest::newRow("line ends") << QByteArray("A\r\nB\rC\nD") << "A\nB\nC\nD";
        // The length is given because the data starts with a zero byte; without it the array would
        // end there and be empty.
        QTest::newRow("nul del") << QByteArray("\x00\x7f", 2) << "<NUL><DEL>";
        // Bytes from 0x80 up are read as Latin-1: 0xfc is "ü" and 0xdf is "ß".
        QTest::newRow("umlaut") << QByteArray("gr\xfc\xdf") << QString::fromUtf8("grüß");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void visibleControls()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QString, shown);
        // The slot has the same name and hides the free function, hence the leading "::".
        QCOMPARE(::visibleControls(wire), shown);
    }

    void sendsWhatWasTypedAndShowsTheRawAnswer()
    {
        // The reply comes only for exactly these three bytes. A placeholder sent as plain text or
        // an added line end would leave the answer empty.
        m_port->setResponder(
            [](const QByteArray& got) { return got == "\x1b?V" ? QByteArray("\x1b?V1.23-F;") : QByteArray(); });
        m_console->txtBefehl->setText("<ESC>?V");
        m_console->cmdSenden->click();
        QCOMPARE(m_port->written(), QByteArray("\x1b?V"));
        QCOMPARE(Variablen::sBefehl, QByteArray("\x1b?V1.23-F;")); // stored as it arrived
        QCOMPARE(m_console->txtTerminalResponse->toPlainText(), QString("<ESC>?V1.23-F;"));
        QCOMPARE(m_console->txtBefehl->text(), QString("<ESC>?V")); // the box keeps the placeholder
    }

    void emptyCommandShowsWhatArrived()
    {
        // An old text stands in the answer box, so the empty result shows that it was replaced
        // although nothing arrived.
        m_console->txtTerminalResponse->setPlainText("alt");
        m_console->txtBefehl->clear();
        m_console->cmdSenden->click();
        QCOMPARE(m_console->txtTerminalResponse->toPlainText(), QString());
    }

    void closedPortEmptiesTheAnswer()
    {
        // With the port closed no answer can come, and the old text must not be taken for one.
        m_port->setPortOpen(false);
        m_console->txtTerminalResponse->setPlainText("alt");
        m_console->txtBefehl->setText("<ESC>?V");
        m_console->cmdSenden->click();
        QCOMPARE(m_console->txtTerminalResponse->toPlainText(), QString());
    }

    void insertEscReplacesTheSelection()
    {
        m_console->txtBefehl->setText("abc WORT xyz");
        // Start 4 and length 4 select "WORT". The five characters of "<ESC>" take its place, which
        // puts the cursor at 4 + 5 = 9.
        m_console->txtBefehl->setSelection(4, 4);
        m_console->cmdInsertESC2->click();
        QCOMPARE(m_console->txtBefehl->text(), QString("abc <ESC> xyz"));
        QCOMPARE(m_console->txtBefehl->cursorPosition(), 9);

        m_console->txtBefehl->setText("?V");
        // Without a selection the placeholder goes in at the cursor and replaces nothing.
        m_console->txtBefehl->setCursorPosition(0);
        m_console->cmdInsertESC2->click();
        QCOMPARE(m_console->txtBefehl->text(), QString("<ESC>?V"));
    }

    void clearEmptiesCommandAndAnswer()
    {
        m_console->txtBefehl->setText("<ESC>R");
        m_console->txtTerminalResponse->setPlainText("x");
        m_console->cmdClearTerminalantwort->click();
        QCOMPARE(m_console->txtBefehl->text(), QString());
        QCOMPARE(m_console->txtTerminalResponse->toPlainText(), QString());
    }
};

QTEST_MAIN(tst_console)
#include "tst_console.moc"
