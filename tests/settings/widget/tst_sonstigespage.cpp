/*
 * Drives the real page by clicking its controls, and compares the bytes that reach an in-memory
 * port and the values the page then shows. init() gives each test a new port and page, and a
 * responder that looks up its answers in replies; a test fills that map, clicks and then checks.
 * Answers for the terminal and for dialogs have to be set before the click, because the results
 * are checked directly after it. Written bytes pile up during a test until clearWritten() is
 * called.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include "link/link.h"
#include "link/variablen.h"
#include "settings/ui/sonstigespage.h"
#include "tests/support/memoryport.h"
#include "tests/support/scopeddialogs.h"

// The page "Sonstiges" against a scripted terminal.
class tst_sonstigespage : public QObject {
    Q_OBJECT

    MemoryPort* port = nullptr;
    SonstigesPage* page = nullptr;
    // Keys are written without the escape. A query key must match the whole command, an "ack:" key
    // just its beginning.
    QMap<QByteArray, QByteArray> replies; // query -> reply data; "ack:" entries answer a store

    // A missing control ends the program with its name, so the tests use the returned pointer
    // without a check.
    template <typename T> T* find(const QString& name) const
    {
        T* w = page->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

private Q_SLOTS:
    void init()
    {
        // A new port makes written() start empty in each test, and it is handed to the link before
        // the page is built.
        port = new MemoryPort;
        Link::instance().setCom1(port);
        port->setPortOpen(true);
        replies.clear();
        port->setResponder([this](const QByteArray& received) -> QByteArray {
            // Stores are looked up first and by prefix, since they carry parameters: "ack:EWM"
            // answers a command starting with escape and "EWM". Their answer goes back bare,
            // without echo or semicolon.
            for (auto it = replies.cbegin(); it != replies.cend(); ++it) {
                if (it.key().startsWith("ack:") && received.startsWith("\x1b" + it.key().mid(4)))
                    return it.value();
            }
            const QByteArray q = received.mid(1);
            // Returning nothing means silence, so a query that is not scripted runs into the
            // page's timeout.
            if (!received.startsWith('\x1b') || !replies.contains(q))
                return {};
            // A query comes back as echo, data and semicolon: "?P" with "255" gives escape and
            // "?P255;".
            return received + replies.value(q) + ";";
        });
        page = new SonstigesPage;
        page->show();
    }
    void cleanup()
    {
        delete page;
        page = nullptr;
    }

    void outputPort()
    {
        // click() acts like a user, with the signals of a click; the label has to follow without
        // another step.
        for (int bit : {0, 2, 5})
            find<QCheckBox>(QString("chkPortP0(%1)").arg(bit))->click();
        QCOMPARE(find<QLabel>("lblPortP0")->text(), QString("37"));
        find<QPushButton>("cmdSetPort")->click();
        // On the port the escape is the real byte 0x1b and no longer the "<ESC>" of the command
        // texts.
        QCOMPARE(port->written(), QByteArray("\x1b!P37;"));
        find<QCheckBox>("chkPortP0(2)")->click();
        // Taking away bit 2 leaves 37 - 4 = 33.
        QCOMPARE(find<QLabel>("lblPortP0")->text(), QString("33"));
    }

    void inputPort_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("bits");
        QTest::newRow("255") << QByteArray("255") << "255" << 0xff;
        QTest::newRow("128") << QByteArray("128") << "128" << 0x80;
        QTest::newRow("300 checks all") << QByteArray("300") << "300" << 0xff;
        QTest::newRow("silence") << QByteArray() << "0" << 0;
    }
    void inputPort()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, label);
        QFETCH(int, bits);
        find<QCheckBox>("chkPortP1(3)")->setChecked(true); // a stale bit from an earlier read
        // An empty entry would be answered with echo and semicolon, which is not silence, so the
        // row for silence adds none.
        if (!reply.isEmpty())
            replies["?P"] = reply;
        find<QPushButton>("cmdGetPort")->click();
        QCOMPARE(find<QLabel>("lblPortP1")->text(), label);
        // The label shows the number as received, 300, while the boxes show the clamped value. A
        // stale bit 3 has to be cleared by 128 and by silence.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(find<QCheckBox>(QString("chkPortP1(%1)").arg(i))->isChecked(), bool(bits & (1 << i)));
    }

    void address()
    {
        auto* box = find<QLineEdit>("txtAdresse");
        auto* set = find<QPushButton>("cmdSetAdresse");
        QVERIFY(!set->isEnabled()); // "-" is no address
        box->setText("300");
        QVERIFY(!set->isEnabled());
        // The letter is removed from the field and the remaining 12 is a valid address, so the
        // button becomes enabled.
        box->setText("12x");
        QCOMPARE(box->text(), QString("12"));
        QVERIFY(set->isEnabled());
        set->click();
        QCOMPARE(port->written(), QByteArray("\x1b!A12;"));

        // The first two characters are cut off, leaving "17".
        replies["?A"] = "A=17";
        find<QPushButton>("cmdGetAdresse")->click();
        QCOMPARE(box->text(), QString("17"));
        replies.clear();
        find<QPushButton>("cmdGetAdresse")->click(); // "TimeOut" from its third character: no number
        QCOMPARE(box->text(), QString("0"));
    }

    void fixedText()
    {
        ScopedDialogs boxes;
        find<QRadioButton>("chkFesttextA(0)")->click();
        find<QPushButton>("cmdSetFesttext")->click();
        QCOMPARE(port->written(), QByteArray("\x1b!A1;")); // "künftig" without a choice: nothing more
        QVERIFY(boxes.texts().isEmpty());

        port->clearWritten();
        find<QRadioButton>("chkFesttextA(1)")->click();
        find<QRadioButton>("chkFesttextB(0)")->click();
        // Without this acknowledgement the store would count as failed and a message would appear.
        replies["ack:EWM"] = "\x06";
        find<QPushButton>("cmdSetFesttext")->click();
        // The literal is split after \x1b because a hex escape takes in all hex digits that
        // follow, and the E of "EWM" would become part of it.
        QCOMPARE(port->written(),
                 QByteArray("\x1b!A0;\x1b"
                            "EWM0,\x1b!A1;\x03"));
        QVERIFY(boxes.texts().isEmpty());

        // The choice in the first group still stands, so each click also sends the immediate
        // command again.
        find<QRadioButton>("chkFesttextB(1)")->click();
        // Byte 0x15 as answer gives the EEPROM message. The "?" scripted next is neither of the
        // known answers and is reported by its character code, 63.
        replies["ack:EDM"] = "\x15";
        find<QPushButton>("cmdSetFesttext")->click();
        replies["ack:EDM"] = "?";
        find<QPushButton>("cmdSetFesttext")->click();
        QCOMPARE(boxes.texts(), (QStringList{"Fehler beim EEPROM", "unknown 63 / cmdSetFesttext"}));
    }

    void touchCalibration()
    {
        ScopedDialogs boxes;
        // A marker value: the calibration must send its commands without changing this shared
        // variable.
        Variablen::sBefehl = "untouched";
        replies["ack:PC"] = "\x06";
        replies["ack:EWP"] = "\x06";
        // The answer is queued before the click, since the question is asked while the click is
        // being handled. Cancel must leave out the storing command.
        boxes.queue(Dialogs::Answer::Cancel);
        find<QPushButton>("cmdTouchkalibrieren")->click();
        QCOMPARE(port->written(), QByteArray("\x1bPC"));
        boxes.queue(Dialogs::Answer::Ok);
        find<QPushButton>("cmdTouchkalibrieren")->click();
        // The bytes of the cancelled run are still in front, so there are two PC commands but one
        // EWP.
        QCOMPARE(port->written(),
                 QByteArray("\x1bPC\x1bPC\x1b"
                            "EWP"));
        QCOMPARE(boxes.requests().size(), 2);
        QCOMPARE(boxes.requests().at(0).text,
                 QString("Nach Beendigung der Kalibrierung 'OK' clicken um die Werte zu speichern"));
        QCOMPARE(boxes.requests().at(0).buttons, Dialogs::Buttons::OkCancel);
        QCOMPARE(Variablen::sBefehl, QByteArray("untouched"));
    }

    void readClock()
    {
        auto* frame = find<QGroupBox>("frDateTime");
        auto* time = find<QTimeEdit>("ctlTerminalZeit");
        auto* date = find<QDateEdit>("ctlTerminalDatum");
        replies = {{"CGT", "9,05,07,0,"}, {"CGD", "29,2,2024,3,"}};
        page->pageShown();
        QCOMPARE(time->time(), QTime(9, 5, 7));
        QCOMPARE(date->date(), QDate(2024, 2, 29));

        replies = {{"CGT", "1230"}, {"CGD", "nothing"}}; // no "," at all: the base values
        page->GetDateTime();
        QCOMPARE(time->time(), QTime(0, 0, 0));
        QCOMPARE(date->date(), QDate(1899, 12, 30));

        // An empty answer is different from silence: the terminal replied but has no clock data,
        // and the group is hidden. isHidden() asks for the widget's own state, whether or not its
        // parents are visible.
        replies = {{"CGT", ""}}; // no clock
        page->GetDateTime();
        QVERIFY(frame->isHidden());
        time->setTime(QTime(1, 2, 3));
        // The group stays hidden and the time set by hand is kept, so a timeout neither shows the
        // group nor resets the fields to the base values.
        replies.clear(); // a timeout changes nothing
        page->GetDateTime();
        QVERIFY(frame->isHidden());
        QCOMPARE(time->time(), QTime(1, 2, 3));
        // A usable answer brings the hidden group back, so hiding it is not final.
        replies = {{"CGT", "10,11,12,"}, {"CGD", "1,1,2001,"}};
        page->GetDateTime();
        QVERIFY(!frame->isHidden());
    }

    void setClock()
    {
        find<QTimeEdit>("ctlTerminalZeit")->setTime(QTime(9, 5, 7));
        find<QDateEdit>("ctlTerminalDatum")->setDate(QDate(2001, 1, 1));
        find<QPushButton>("cmdSetDateTime")->click();
        // One click sends the time first and then the date. The last date field is 0 because 1
        // January 2001 is a Monday. The literals are split so that the C is not read as part of
        // the hex escape.
        QCOMPARE(port->written(),
                 QByteArray("\x1b"
                            "CST9,5,7,0;\x1b"
                            "CSD1,1,2001,0;"));

        port->clearWritten();
        find<QPushButton>("cmdSetaktuellesDatum")->click();
        QCOMPARE(find<QDateEdit>("ctlTerminalDatum")->date(), QDate::currentDate());
        QVERIFY(port->written().isEmpty()); // "jetzt" sends nothing
    }

    void fileTransferButton()
    {
        ScopedDialogs boxes; // the file box answers "cancelled"
        QCOMPARE(find<QPushButton>("cmdDateiTransfer")->text(), QString("Datei übertragen"));
        find<QPushButton>("cmdDateiTransfer")->click();
        // Exactly one dialog is asked for, and after the cancel no byte may reach the terminal.
        QCOMPARE(boxes.requests().size(), 1);
        QCOMPARE(boxes.requests().at(0).kind, Dialogs::Kind::OpenFile);
        QVERIFY(port->written().isEmpty());
    }
};

// Widgets need an application object, so the main function here creates one.
QTEST_MAIN(tst_sonstigespage)
#include "tst_sonstigespage.moc"
