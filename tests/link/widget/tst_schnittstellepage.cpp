/*
 * Drives the interface page through its real buttons and boxes and compares the bytes sent, the
 * messages, the port settings and the stored profile. The scripted terminal answers nothing but
 * the store command EWC, with whatever ewcAnswer holds at that moment, so a case picks the outcome
 * by changing this field before the click. Both setting buttons send the new values first and then
 * EWC, and the reply decides whether the profile is saved. The first interface also moves the PC
 * port to the new settings.
 */
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "link/link.h"
#include "link/ui/schnittstellepage.h"
#include "link/variablen.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/ui/datacontrol.h"
#include "tests/support/memoryport.h"
#include "tests/support/scopeddialogs.h"

// The page "Schnittstelle" on the delivered profiles, against a scripted terminal.
class tst_schnittstellepage : public QObject {
    Q_OBJECT

    MemoryPort* port = nullptr;
    // Created in init and deleted in cleanup, so every case starts with boxes newly filled from
    // the restored profile.
    SchnittstellePage* page = nullptr;
    QByteArray ewcAnswer; // what the terminal answers to "EWC" (empty: silence)

    // The index picks the box by its role: 0 to 5 belong to the first interface, 6 to 11 in the
    // same order to the second (baud rate, parity, data bits, stop bits, handshake, buffer), 12 is
    // the receive mode and 13 the PC port.
    QComboBox* box(int i) const { return page->cboCom(i); }
    // A text that is not in the list gives -1 and fails here with that text as the message, before
    // the selection could be cleared by accident.
    void choose(int i, const QString& text) const
    {
        const int k = box(i)->findText(text);
        QVERIFY2(k >= 0, qPrintable(text));
        box(i)->setCurrentIndex(k);
    }
    QPushButton* button(const char* name) const { return page->findChild<QPushButton*>(name); }
    // Opens a Recordset of its own on profile 1, so it sees what was really saved and not what the
    // page holds in its boxes.
    QByteArray storedField(const QString& field) const
    {
        Recordset rs("Schnittstelle");
        rs.FindFirst("satznr", 1);
        return rs.Field(field).toString().toLatin1();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // With the flag cleared, moving between profiles is stored in "Default", which the
        // navigator case relies on.
        Variablen::bProgInit = false;
        Database::open();
    }
    void init()
    {
        {
            // Profile 1 as delivered; earlier cases may have stored theirs.
            Recordset rs("Schnittstelle");
            QVERIFY(rs.FindFirst("satznr", 1));
            rs.Edit();
            const QStringList fields{"ComNr", "Baud1",   "Parity1", "Bits1",    "StopBit1", "Shake1",  "Puffer1",
                                     "Baud2", "Parity2", "Bits2",   "Stopbit2", "Shake2",   "Puffer2", "RecCom2"};
            // Names and values are paired by position, so both lists have to keep the same length
            // and order.
            const QStringList values{"Com 1", "19200", "None", "8", "1",          "XOn / XOff", "16 k",
                                     "9600",  "None",  "8",    "1", "XOn / XOff", "16 k",       "aus"};
            for (int i = 0; i < fields.size(); ++i)
                rs.setField(fields[i], values[i]);
            rs.Update();
        }
        port = new MemoryPort;
        Link::instance().setCom1(port);
        // The port is opened on the number that profile 1 names, as it would be after a normal
        // start.
        port->setCommPort(1);
        port->setPortOpen(true);
        // Character 6 is the ASCII acknowledge, so storing succeeds unless a case sets another
        // answer.
        ewcAnswer = "\x06";
        port->setResponder([this](const QByteArray& received) -> QByteArray {
            // The whole chunk is compared, so the store command is answered only if it is written
            // by itself. Other commands get an empty reply, which is silence.
            return received
                    == "\x1b"
                       "EWC"
                ? ewcAnswer
                : QByteArray();
        });
        page = new SchnittstellePage;
        page->openProfiles();
        page->show();
    }
    void cleanup()
    {
        delete page;
        page = nullptr;
    }

    void boxesShowTheProfile()
    {
        QCOMPARE(box(13)->currentText(), QString("Com 1"));
        QCOMPARE(box(0)->currentText(), QString("19200"));
        QCOMPARE(box(12)->currentText(), QString("aus"));
        // The entry "16 k" carries the byte count as its data: 16 x 1024 = 16384. This number goes
        // into the buffer command.
        QCOMPARE(box(5)->currentData().toInt(), 16384);
        QCOMPARE(box(6)->itemText(0), QString("1200"));
        QCOMPARE(box(0)->itemText(7), QString("115200"));
        QCOMPARE(box(13)->itemData(6).toInt(), 0);
        QCOMPARE(page->findChild<QPlainTextEdit*>("txtSendCom2")->toPlainText(), QString("-Text-\n"));
        QCOMPARE(button("cmdRS485")->text(), QString("Busbetrieb"));
        button("cmdRS485")->click(); // inert until the bus dialog is installed

        // The navigator shows the profile number and remembers the profile in use.
        auto* data = page->findChild<DataControl*>("ctlComData");
        QVERIFY(data);
        QCOMPARE(data->caption(), QString("1"));
        data->moveNext();
        QCOMPARE(data->caption(), QString("2"));
        QCOMPARE(box(13)->currentText(), QString("Com 2"));
        // Opened after the move, to read the number which the move has just stored.
        Recordset def("Default");
        QCOMPARE(def.Field("schnittstelle").toInt(), 2);
        // Going back before the check lets the empty write log cover both moves.
        data->moveFirst();
        QVERIFY(port->written().isEmpty()); // moving does not touch the port
    }

    // All three boxes are moved off their defaults first. Each default button may then reset its
    // own interface only, and the chosen PC port stays as it is.
    void defaultsChangeOnlyTheirInterface()
    {
        choose(0, "2400");
        choose(6, "1200");
        choose(13, "Com 3");
        button("cmdDefaultCom1")->click();
        QCOMPARE(box(0)->currentText(), QString("19200"));
        QCOMPARE(box(6)->currentText(), QString("1200"));
        QCOMPARE(box(13)->currentText(), QString("Com 3"));
        button("cmdDefaultCom2")->click();
        QCOMPARE(box(6)->currentText(), QString("9600"));
        QVERIFY(port->written().isEmpty());
    }

    // One choice is coded in two ways. For the terminal, Even is 3 and RTS / CTS is 1, which gives
    // B38400,3,8,1,1. For the PC port the same choices give "38400,E,8,1" and handshaking 2.
    void setFirstInterface()
    {
        ScopedDialogs boxes;
        choose(0, "38400");
        choose(1, "Even");
        choose(4, "RTS / CTS");
        button("cmdSetCom1")->click();
        // The order matters: settings, buffer size, store, and after the positive answer the reset
        // ESC R. The PC port follows after that, as the two messages show.
        QCOMPARE(port->written(),
                 QByteArray("\x1b!B38400,3,8,1,1;\x1b!S16384;\x1b"
                            "EWC\x1bR"));
        QCOMPARE(boxes.texts(),
                 (QStringList{"Terminalschnittstelle erfolgreich umgestellt",
                              "PC-Schnittstelle erfolgreich umgestellt"}));
        QVERIFY(port->PortOpen());
        QCOMPARE(port->Settings(), QString("38400,E,8,1"));
        QCOMPARE(port->Handshaking(), 2);
        QVERIFY(port->RTSEnable());
        QCOMPARE(storedField("Baud1"), QByteArray("38400"));
        QCOMPARE(storedField("Shake1"), QByteArray("RTS / CTS"));
    }

    // Without an answer the user is asked, and No has to leave everything as it was: no reset is
    // sent, the port is not reopened and the profile keeps its old baud rate.
    void silentTerminalNoKeepsThePort()
    {
        ScopedDialogs boxes;
        ewcAnswer.clear();
        // Differs from the profile's 19200 and from the chosen 57600, so any change to the port
        // settings would show.
        port->setSettings("9600,N,8,1");
        // Taken after the opening in init, so the later comparison counts what the click itself
        // does.
        const int opened = port->openCount();
        choose(0, "57600");
        boxes.queue(Dialogs::Answer::No);
        button("cmdSetCom1")->click();
        QCOMPARE(boxes.texts(), QStringList{"keine Verbindung zum Terminal, PC-Schnittstelle trotzdem ändern ?"});
        QCOMPARE(boxes.requests().at(0).buttons, Dialogs::Buttons::YesNo);
        QVERIFY(!port->written().contains("\x1bR"));
        QVERIFY(port->PortOpen());
        QCOMPARE(port->openCount(), opened);
        QCOMPARE(port->Settings(), QString("9600,N,8,1"));
        QCOMPARE(storedField("Baud1"), QByteArray("19200"));
    }

    void otherAnswersToTheStore_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reset");
        QTest::newRow("NAK") << QByteArray("\x15") << "Fehler beim EEPROM" << false;
        // No answer is queued for this question, and the row expects it to be taken as Yes, so the
        // reset is sent although the reply was not an acknowledge.
        QTest::newRow("other, Yes") << QByteArray("?") << "keine Verbindung, PC-Schnittstelle trotzdem ändern ?"
                                    << true;
    }
    void otherAnswersToTheStore()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        QFETCH(bool, reset);
        ScopedDialogs boxes;
        ewcAnswer = answer;
        button("cmdSetCom1")->click();
        // Looks at the first message only, because more can follow once the question has been
        // taken as Yes.
        QCOMPARE(boxes.texts().value(0), message);
        QCOMPARE(port->written().endsWith("\x1bR"), reset);
    }

    // The boxes are checked before the first byte goes out, so an incomplete choice cannot leave
    // the terminal half set.
    void noPortOrBadProfileSendsNothing()
    {
        ScopedDialogs boxes;
        choose(13, "(keine)");
        button("cmdSetCom1")->click();
        QCOMPARE(boxes.texts(), QStringList{"zuerst Anschluß wählen"});
        QVERIFY(port->written().isEmpty());

        choose(13, "Com 1");
        box(3)->setCurrentIndex(-1); // a stored stop-bit value that matches no entry
        button("cmdSetCom1")->click();
        QVERIFY(port->written().isEmpty());
        // The messages add up over the whole case: 0 is the missing port, 1 the stop bits, 2 the
        // receive mode of the second interface. value() gives an empty text if one is missing, so
        // the check fails without a crash.
        QVERIFY2(boxes.texts().value(1).contains("Stop-Bits"), qPrintable(boxes.texts().value(1)));
        box(12)->setCurrentIndex(-1);
        button("cmdSetCom2")->click();
        QVERIFY(port->written().isEmpty());
        QVERIFY(boxes.texts().value(2).contains("Betriebsart"));
    }

    // Small letters address the second interface: Odd is 2 and RTS / CTS is 1, which gives
    // b9600,2,7,2,1, and "2 k" gives s2048. The receive mode goes out as 2I1 before the store
    // command.
    void setSecondInterface()
    {
        ScopedDialogs boxes;
        choose(6, "9600");
        choose(7, "Odd");
        choose(8, "7");
        choose(9, "2");
        choose(10, "RTS / CTS");
        choose(11, "2 k");
        choose(12, "empfangen");
        button("cmdSetCom2")->click();
        QCOMPARE(port->written(),
                 QByteArray("\x1b!b9600,2,7,2,1;\x1b!s2048;\x1b"
                            "2I1;\x1b"
                            "EWC"));
        // Unlike the first interface, a success here shows no message, and no reset follows the
        // store command.
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(storedField("RecCom2"), QByteArray("empfangen"));
        QCOMPARE(storedField("Parity2"), QByteArray("Odd"));
    }

    // Each bad reply has its own message, without a question, and none of them may save the
    // profile.
    void secondInterfaceFailures_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("NAK") << QByteArray("\x15") << "Fehler beim EEPROM";
        QTest::newRow("silence") << QByteArray() << "keine Antwort vom Terminal";
        QTest::newRow("other") << QByteArray("x") << "unerwartetes Zeichen /  SetCom2";
    }
    void secondInterfaceFailures()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        ScopedDialogs boxes;
        ewcAnswer = answer;
        choose(6, "57600");
        button("cmdSetCom2")->click();
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(storedField("Baud2"), QByteArray("9600")); // not saved
    }

    void textThroughTheSecondInterface()
    {
        auto* send = page->findChild<QPlainTextEdit*>("txtSendCom2");
        send->setPlainText("ABC\n");
        button("cmdSendCom2")->click();
        // The line feed of the text box goes out as carriage return and line feed. The literal is
        // split because 2 is a hex digit and would join the escape before it.
        QCOMPARE(port->written(),
                 QByteArray("\x1b"
                            "2OABC\r\n"));

        auto* received = page->findChild<QPlainTextEdit*>("txtReceiveCom2");
        // Input reaches the text box while this page is the current one. With another object as
        // current page the fed character stays in the port's buffer.
        Link::instance().setCurrentPage(page);
        port->setInputLen(1);
        port->setRThreshold(1);
        port->feed("x\r\ny\rz");
        // Waits until the received text has arrived. CR LF and a single CR each give one line
        // break, so "x\r\ny\rz" is shown as three lines.
        QTRY_COMPARE(received->toPlainText(), QString("x\ny\nz"));
        button("cmdClearReceiveCom2")->click();
        QVERIFY(received->toPlainText().isEmpty());
        QObject other;
        Link::instance().setCurrentPage(&other); // other pages leave the input to the waiting reads
        port->feed("q");
        QCOMPARE(port->InBufferCount(), 1);
        QVERIFY(received->toPlainText().isEmpty());
    }
};

QTEST_MAIN(tst_schnittstellepage)
#include "tst_schnittstellepage.moc"
