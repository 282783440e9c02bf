/*
 * Sets the first interface through the page and checks what came of it in three places: the bytes
 * the far end heard, the message boxes shown, and the speed held by the pty. init builds pty, port
 * and page anew for each test and ends with an open line at 19200. The responder installed there
 * records what arrives in heard and acknowledges the save command as long as answerStore is set.
 */
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <termios.h>

#include "link/link.h"
#include "link/ui/opencom.h"
#include "link/ui/schnittstellepage.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "platform/qtcomport.h"
#include "tests/support/ptypair.h"
#include "tests/support/scopeddialogs.h"

// "Schnittstelle setzen" of the first interface on a real port: the far end of a pty plays the
// terminal, and the line speed the PC port ends up with is read from the pty itself.
class tst_schnittstelle_pty : public QObject {
    Q_OBJECT
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<SchnittstellePage> page;
    QByteArray heard; // what the terminal side received so far
    // init does not set this again, so a test that clears it puts it back at its end.
    bool answerStore = true;

    void choose(int box, const QString& text)
    {
        QComboBox* b = page->cboCom(box);
        // findText gives -1 for a text the box lacks; that empties the selection and the
        // comparison below fails.
        b->setCurrentIndex(b->findText(text));
        QCOMPARE(b->currentText(), text);
    }
    speed_t lineSpeed() const
    {
        // Terminal attributes belong to the device, not to one descriptor, so this shows the speed
        // the port set through its own.
        const termios t = pty->slaveTermios();
        return cfgetospeed(&t);
    }

private Q_SLOTS:
    void initTestCase() { Database::open(); }
    void init()
    {
        pty = std::make_unique<PtyPair>();
        QVERIFY(pty->isValid());
        qputenv("VARNU_COM1", pty->slavePath().toLocal8Bit());
        Link::instance().setCom1(new QtComPort);
        Link::instance().setRs485Wait(5);
        heard.clear();
        pty->setResponder([this](const QByteArray& chunk) {
            heard += chunk;
            // heard is tested, not chunk, so a command arriving in pieces is still recognised. The
            // literal is split because E is a hex digit and would be read as part of \x1b.
            if (answerStore
                && heard.endsWith("\x1b"
                                  "EWC")) {
                // The bar records when the ACK was given: "EWC|" followed by the reset means that
                // the reset came after it.
                heard += "|"; // answered once
                return QByteArray("\x06");
            }
            return QByteArray();
        });
        Variablen::bProgInit = false;
        page = std::make_unique<SchnittstellePage>();
        page->openProfiles(); // delivered profile 1: Com 1, 19200, None, 8, 1, XOn / XOff
        QCOMPARE(OpenCom(1), 0);
        SerialPort* com1 = Link::instance().com1();
        com1->setSettings("19200,N,8,1");
        com1->setInputLen(1);
        QCOMPARE(lineSpeed(), speed_t(B19200));
    }
    void cleanup()
    {
        // The pty goes last, so the device outlives the page and the port that use it.
        page.reset();
        Link::instance().setCom1(nullptr);
        pty.reset();
        qunsetenv("VARNU_COM1");
    }

    void reopensThePcPortAtTheNewBaudRate()
    {
        ScopedDialogs boxes;
        choose(0, "38400");
        page->cmdSetCom1_Click();
        QCOMPARE(boxes.texts(),
                 (QStringList{"Terminalschnittstelle erfolgreich umgestellt",
                              "PC-Schnittstelle erfolgreich umgestellt"}));
        QVERIFY(pty->waitForReceived(heard.size()));
        QCOMPARE(heard,
                 QByteArray("\x1b!B38400,0,8,1,0;\x1b!S16384;\x1b"
                            "EWC|\x1bR"));
        SerialPort* com1 = Link::instance().com1();
        QVERIFY(com1->PortOpen());
        QCOMPARE(com1->Settings(), QString("38400,N,8,1"));
        QCOMPARE(lineSpeed(), speed_t(B38400));
    }

    void silentTerminalAndNoKeepThePort()
    {
        answerStore = false;
        ScopedDialogs boxes;
        boxes.queue(Dialogs::Answer::No);
        choose(0, "57600");
        page->cmdSetCom1_Click();
        QCOMPARE(boxes.texts(), QStringList{"keine Verbindung zum Terminal, PC-Schnittstelle trotzdem ändern ?"});
        // The reset follows an acknowledged save; with silence and the answer No, the port also
        // stays open at its old speed.
        QVERIFY(!heard.contains("\x1bR"));
        SerialPort* com1 = Link::instance().com1();
        QVERIFY(com1->PortOpen());
        QCOMPARE(com1->Settings(), QString("19200,N,8,1"));
        QCOMPARE(lineSpeed(), speed_t(B19200));
        answerStore = true;
    }
};

QTEST_MAIN(tst_schnittstelle_pty)
#include "tst_schnittstelle_pty.moc"
