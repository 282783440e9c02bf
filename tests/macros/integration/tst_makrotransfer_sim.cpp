/*
 * Runs the macro page against the simulator inside the process: the in-memory port hands written
 * bytes to the simulator, and its replies come back through the event loop. Most cases insert
 * macros, call fill to load the list and empty the receive log, mark entries, and then call a page
 * command. They compare four places: the messages, the bytes received, the EEPROM and the Makro
 * table. Several also check that buttons, marks and the reply timeout are back in order, because
 * one command changes them while it runs.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "link/link.h"
#include "link/replytimeout.h"
#include "macros/ui/makropage.h"
#include "platform/database.h"
#include "platform/ui/dialogs.h"
#include "tests/macros/pagecontrols.h"
#include "tests/support/scopeddialogs.h"
#include "sim/zebusim.h"
#include "tests/support/memoryport.h"

// Writing, running, deleting and reading macros, against the virtual terminal on com1.
namespace {
// QVERIFY leaves this helper only, so after a failed insert the case is marked as failed but runs
// on.
void insert(const QString& name, const QString& typ, int nr, const QString& wert)
{
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("INSERT INTO Makro (Bezeichnung, Typ, Nr_im_Display, Wert, lfdNr) VALUES (?,?,?,?,0)"));
    q.addBindValue(name);
    q.addBindValue(typ);
    q.addBindValue(nr);
    q.addBindValue(wert);
    QVERIFY(q.exec());
}

// The columns of a Makro row which the cases compare; the name is the key of the map that table()
// returns.
struct Stored {
    QString typ;
    int nr = 0;
    QString wert;
};
// Reads the table anew on each call. Rows are keyed by name, so two rows of the same name would
// count as one in size().
QMap<QString, Stored> table()
{
    QMap<QString, Stored> out;
    QSqlQuery q(Database::connection());
    q.exec(QStringLiteral("SELECT Bezeichnung, Typ, Nr_im_Display, Wert FROM Makro"));
    while (q.next())
        out.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()});
    return out;
}

// A caret stands for ESC in the expected bytes. This keeps hex escapes from running into following
// letters such as E or C, but a real caret cannot be expressed.
QByteArray wire(const char* s) { return QByteArray(s).replace("^", "\x1b"); }
} // namespace

class tst_makrotransfer_sim : public QObject {
    Q_OBJECT
    zebu::ZebuSim* sim = nullptr;
    MemoryPort* port = nullptr;
    MakroPage* page = nullptr;

    // Direct access to the terminal's memory, past the line, for preparing entries and for
    // checking results.
    zebu::Eeprom& eeprom() { return sim->terminal().eeprom(); }
    template <typename W> W* w(const QString& name) const { return control<W>(page, name); }
    QTreeWidget* list() const { return w<QTreeWidget>(QStringLiteral("ctlMakroliste")); }
    QTreeWidgetItem* entry(const QString& name) const { return listEntry(list(), name); }
    // A missing entry ends this helper before the null item is used, and the message names the
    // macro.
    void mark(const QString& name)
    {
        QTreeWidgetItem* item = entry(name);
        QVERIFY2(item, qPrintable(name));
        item->setCheckState(0, Qt::Checked);
    }
    // The log is emptied after the list is filled, so later checks see the bytes of the tested
    // command alone. Macros have to be inserted before this call to appear in the list.
    void fill()
    {
        page->FillMakroliste();
        sim->clearReceived();
    }
    // Leaves exactly `left` bytes free in the terminal's EEPROM.
    void leaveFree(int left)
    {
        // String 99 is the filler. An older one is removed first so that its space counts as free
        // again; then the new length is the free space less `left` and the fixed cost of an entry.
        // The last check proves the sum.
        eeprom().remove(zebu::String, 99);
        const int filler = eeprom().freeBytes() - left - zebu::Eeprom::entryOverhead;
        // A negative length would mean that less than the wanted space is free already.
        QVERIFY(filler >= 0);
        QVERIFY(eeprom().store(zebu::String, 99, QByteArray(filler, 'f')));
        QCOMPARE(eeprom().freeBytes(), left);
    }

private Q_SLOTS:
    void initTestCase() { Database::open(); }
    void cleanupTestCase() { Database::close(); }

    void init()
    {
        QSqlQuery(Database::connection()).exec(QStringLiteral("DELETE FROM Makro"));
        zebu::SimConfig config;
        // Without a link of its own the simulator gets its input through feed() and gives its
        // output through the signal.
        config.openLink = false;
        sim = new zebu::ZebuSim(config);
        port = new MemoryPort;
        port->setPortOpen(true);
        port->setInputLen(1);
        port->setRThreshold(1);
        // The terminal answers from the event loop, as a real line would.
        port->setResponder([this](const QByteArray& bytes) {
            // The empty return value means that the port gets no immediate answer; the real one
            // follows by the queued connection below.
            sim->feed(bytes);
            return QByteArray();
        });
        connect(sim, &zebu::ZebuSim::bytesSent, port, &MemoryPort::feed, Qt::QueuedConnection);
        Link::instance().setCom1(port);
        Link::instance().setRs485Wait(5);
        // Cases compare with this 500 afterwards to see that a command has put the timeout back.
        Link::instance().tmrTimeout().setInterval(500);
        page = new MakroPage;
        page->show();
    }
    void cleanup()
    {
        // The page goes first, while port and simulator still exist. The simulator goes last,
        // because the port's responder uses it.
        delete page;
        // Removes the limit set by the case with the silent terminal. Done here, it is also reset
        // when that case ends early on a failed check.
        Main::SetReplyTimeoutLimit(0);
        Link::instance().setCom1(nullptr);
        delete sim;
    }

    void placeholdersGoOutAsEscape()
    {
        insert(QStringLiteral("Fünf"), QStringLiteral("Makro"), 5, QStringLiteral("AB<ESC>C"));
        fill();
        mark(QStringLiteral("Fünf"));
        ScopedDialogs boxes;
        page->cmdSetMakro_Click();
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(sim->received().endsWith(wire("^EWM5,AB^C\x03")));
        // The question about free space comes first and the write command last. The macro text
        // gets character 3 appended as its end.
        QVERIFY(sim->received().startsWith(wire("^E?F")));
        QCOMPARE(eeprom().entry(zebu::Macro, 5),
                 QByteArray("AB\x1b"
                            "C\x03"));
        // A mark that has gone is the sign of a successful transfer; entries which fail keep
        // theirs and can be sent again.
        QCOMPARE(entry(QStringLiteral("Fünf"))->checkState(0), Qt::Unchecked);
        QVERIFY(w<QPushButton>(QStringLiteral("cmdSetMakro"))->isEnabled());
        QCOMPARE(Link::instance().tmrTimeout().interval(), 500); // the reply timeout is put back
    }

    // The end character counts towards the 1024: a text of 1023 characters just fits, one of 1024
    // would need 1025.
    void lengthLimit_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("sent");
        QTest::newRow("1023") << 1023 << true;
        QTest::newRow("1024") << 1024 << false;
    }
    void lengthLimit()
    {
        QFETCH(int, length);
        QFETCH(bool, sent);
        insert(QStringLiteral("Lang"), QStringLiteral("Makro"), 9, QString(length, u'x'));
        fill();
        mark(QStringLiteral("Lang"));
        ScopedDialogs boxes;
        page->cmdSetMakro_Click();
        QCOMPARE(eeprom().contains(zebu::Macro, 9), sent);
        if (sent) {
            QCOMPARE(boxes.texts(), QStringList());
            QCOMPARE(eeprom().entry(zebu::Macro, 9).size(), 1024);
        } else {
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Makro zu lang (max. 1024 Zeichen)")});
            QCOMPARE(Dialogs::history().first().icon, Dialogs::Icon::Exclamation);
            QCOMPARE(sim->received(), QByteArray()); // not even the free-space question
            QCOMPARE(entry(QStringLiteral("Lang"))->checkState(0), Qt::Checked);
        }
    }

    // Twenty bytes have to stay free. Of 100, a text of 80 leaves exactly 20 and is sent, while 81
    // would leave 19. The limit goes by the text without its end character.
    void freeSpaceLeavesTwenty_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("sent");
        QTest::newRow("80 of 100") << 80 << true;
        QTest::newRow("81 of 100") << 81 << false;
    }
    void freeSpaceLeavesTwenty()
    {
        QFETCH(int, length);
        QFETCH(bool, sent);
        // Has to come before the transfer, since the page asks the terminal for its free space
        // when the command runs.
        leaveFree(100);
        insert(QStringLiteral("Platz"), QStringLiteral("Makro"), 8, QString(length, u'p'));
        fill();
        mark(QStringLiteral("Platz"));
        ScopedDialogs boxes;
        page->cmdSetMakro_Click();
        QCOMPARE(eeprom().contains(zebu::Macro, 8), sent);
        QCOMPARE(boxes.texts(), sent ? QStringList() : QStringList{QStringLiteral("nicht genügend Platz im EEprom")});
    }

    void silentTerminalCountsNoFreeSpace()
    {
        insert(QStringLiteral("Kurz"), QStringLiteral("Makro"), 1, QStringLiteral("k"));
        fill();
        mark(QStringLiteral("Kurz"));
        // The count -1 keeps the fault in force, while 1 uses it up on a single answer.
        sim->setFault(zebu::Fault::NoAnswer, -1);
        Main::SetReplyTimeoutLimit(200); // instead of the free-space question's full 10 s
        ScopedDialogs boxes;
        page->cmdSetMakro_Click();
        // A missing reply is treated as no free space, so the user sees the same message as with a
        // full EEPROM and nothing is written.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("nicht genügend Platz im EEprom")});
        QVERIFY(!sim->received().contains("EWM"));
    }

    // The check covers numbers already sent in the same run. The first macro goes out without a
    // question; the second asks, and the answer decides between "zwei" with its mark gone and
    // "eins" with the mark kept.
    void sameNumberTwiceAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("secondStillMarked");
        QTest::newRow("yes writes over") << int(Dialogs::Answer::Yes) << QByteArray("zwei\x03") << false;
        QTest::newRow("no leaves it marked") << int(Dialogs::Answer::No) << QByteArray("eins\x03") << true;
    }
    void sameNumberTwiceAsks()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, stored);
        QFETCH(bool, secondStillMarked);
        insert(QStringLiteral("Erster"), QStringLiteral("Makro"), 3, QStringLiteral("eins"));
        insert(QStringLiteral("Zweiter"), QStringLiteral("Makro"), 3, QStringLiteral("zwei"));
        fill();
        mark(QStringLiteral("Erster"));
        mark(QStringLiteral("Zweiter"));
        ScopedDialogs boxes;
        // Queued before the command, because the question comes up while cmdSetMakro_Click is
        // still running.
        boxes.queue(Dialogs::Answer(answer));
        page->cmdSetMakro_Click();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("MakroNr schon an Display übertragen, überschreiben ?")});
        QCOMPARE(Dialogs::history().first().icon, Dialogs::Icon::Exclamation);
        QCOMPARE(Dialogs::history().first().buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(eeprom().entry(zebu::Macro, 3), stored);
        QCOMPARE(entry(QStringLiteral("Erster"))->checkState(0), Qt::Unchecked);
        QCOMPARE(entry(QStringLiteral("Zweiter"))->checkState(0), secondStillMarked ? Qt::Checked : Qt::Unchecked);
    }

    // One bad number stops the whole run: not a byte is sent, and the valid macro keeps its mark
    // too.
    void invalidNumberStopsTheTransfer()
    {
        insert(QStringLiteral("Ohne Nummer"), QStringLiteral("Makro"), -1, QStringLiteral("a"));
        insert(QStringLiteral("Mit Nummer"), QStringLiteral("Makro"), 4, QStringLiteral("b"));
        fill();
        mark(QStringLiteral("Ohne Nummer"));
        mark(QStringLiteral("Mit Nummer"));
        page->activateWindow();
        ScopedDialogs boxes;
        page->cmdSetMakro_Click();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Keine gültige Makro-Nummer")});
        QCOMPARE(Dialogs::history().first().icon, Dialogs::Icon::Exclamation);
        QCOMPARE(sim->received(), QByteArray());
        // The page brings up the tab with the number field and selects the bad value, so that it
        // can be typed over at once.
        QCOMPARE(w<QTabWidget>(QStringLiteral("ctlMakroTab"))->currentIndex(), 2);
        auto* nr = w<QLineEdit>(QStringLiteral("txtMakroNr"));
        QCOMPARE(nr->text(), QStringLiteral("-1"));
        QCOMPARE(nr->selectedText(), QStringLiteral("-1"));
        QVERIFY(w<QPushButton>(QStringLiteral("cmdSetMakro"))->isEnabled());
        QCOMPARE(entry(QStringLiteral("Mit Nummer"))->checkState(0), Qt::Checked);
    }

    void failingWriteGoesOnWithTheNext()
    {
        insert(QStringLiteral("Eins"), QStringLiteral("Makro"), 1, QStringLiteral("a"));
        insert(QStringLiteral("Zwei"), QStringLiteral("Makro"), 2, QStringLiteral("b"));
        fill();
        mark(QStringLiteral("Eins"));
        mark(QStringLiteral("Zwei"));
        // The single refusal hits the first macro's write. The second then goes through, so one
        // failure must not end the loop.
        sim->setFault(zebu::Fault::Nak, 1);
        ScopedDialogs boxes;
        page->cmdSetMakro_Click();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Fehler beim EEPROM")});
        QVERIFY(!eeprom().contains(zebu::Macro, 1));
        QVERIFY(eeprom().contains(zebu::Macro, 2));
        QCOMPARE(entry(QStringLiteral("Eins"))->checkState(0), Qt::Checked);
        QCOMPARE(entry(QStringLiteral("Zwei"))->checkState(0), Qt::Unchecked);
        QCOMPARE(Link::instance().tmrTimeout().interval(), 500); // the reply timeout is put back
    }

    // Character 3 marks the end of an entry, so inside the text it would end the macro early. The
    // macro is refused before anything is sent, even the question about free space.
    void endCharacterInsideIsRefused()
    {
        insert(QStringLiteral("Drei"), QStringLiteral("Makro"), 6,
               QStringLiteral("ab") + QChar(3) + QStringLiteral("<ESC>GC"));
        fill();
        mark(QStringLiteral("Drei"));
        ScopedDialogs boxes;
        page->cmdSetMakro_Click();
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts().first().contains(QStringLiteral("chr(3)")));
        QCOMPARE(sim->received(), QByteArray());
        QVERIFY(!eeprom().contains(zebu::Macro, 6));
    }

    void umlautsRoundTrip()
    {
        insert(QStringLiteral("Gruß"), QStringLiteral("Makro"), 2, QStringLiteral("Grüße"));
        fill();
        mark(QStringLiteral("Gruß"));
        ScopedDialogs boxes;
        page->cmdSetMakro_Click();
        // Umlauts travel as one Latin-1 byte each: ü is FC and ß is DF. The literal is split
        // before the e, which is a hex digit.
        QCOMPARE(eeprom().entry(zebu::Macro, 2),
                 QByteArray("Gr\xfc\xdf"
                            "e\x03"));
        // Reading the same number back checks the opposite direction. The result is a new row with
        // a name of its own beside the inserted one.
        w<QLineEdit>(QStringLiteral("txtMakroNrVon"))->setText(QStringLiteral("2"));
        w<QLineEdit>(QStringLiteral("txtMakroNrBis"))->setText(QStringLiteral("2"));
        page->cmdReadMakro_Click();
        QCOMPARE(table().value(QStringLiteral("Terminalmakro_M_002")).wert, QStringLiteral("Grüße"));
    }

    // The macro's own number 7 is not used: the autostart button sends the text as number 0. No
    // mark is needed for it.
    void autostartIsMacroZero()
    {
        insert(QStringLiteral("Start"), QStringLiteral("Makro"), 7, QStringLiteral("<ESC>GC"));
        fill();
        ScopedDialogs boxes;
        page->cmdSetAutostartMakro_Click();
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(sim->received().endsWith(wire("^EWM0,^GC\x03")));
        QCOMPARE(eeprom().entry(zebu::Macro, 0), QByteArray("\x1bGC\x03"));
        // Set after the first, successful call, so the refusal meets the second one.
        sim->setFault(zebu::Fault::Nak, 1);
        page->cmdSetAutostartMakro_Click();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Fehler beim EEPROM")});
    }

    // With the box ticked, one update has to change both places: the row in the table, and entry
    // 11 in the terminal with its end character.
    void updateAlsoInTerminal()
    {
        insert(QStringLiteral("Edit"), QStringLiteral("Makro"), 11, QStringLiteral("alt"));
        fill();
        w<QPlainTextEdit>(QStringLiteral("txtMakro"))->setPlainText(QStringLiteral("neu"));
        w<QCheckBox>(QStringLiteral("ctlMakroinTerminalaktualisieren"))->setChecked(true);
        ScopedDialogs boxes;
        page->cmdMakroUpdate_Click();
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(table().value(QStringLiteral("Edit")).wert, QStringLiteral("neu"));
        QCOMPARE(eeprom().entry(zebu::Macro, 11), QByteArray("neu\x03"));
    }

    // The number field is enough for these two commands; no macro has to be in the list. ECM runs
    // the entry and EDM deletes it, each closed by a semicolon.
    void runAndDeleteByNumber()
    {
        QVERIFY(eeprom().store(zebu::Macro, 5, "x\x03"));
        auto* nr = w<QLineEdit>(QStringLiteral("txtMakroNrDisplay"));
        QCOMPARE(nr->text(), QStringLiteral("-1"));
        ScopedDialogs boxes;
        nr->setText(QStringLiteral("5"));
        page->cmdPlayMakro_Click();
        QCOMPARE(sim->received(), wire("^ECM5;"));
        page->cmdClearMakro_Click();
        QVERIFY(sim->received().endsWith(wire("^EDM5;")));
        QVERIFY(!eeprom().contains(zebu::Macro, 5));
        QCOMPARE(boxes.texts(), QStringList());

        // Emptied so that the final check speaks for the bad numbers alone.
        sim->clearReceived();
        for (const QString& bad : {QStringLiteral("-1"), QStringLiteral("256"), QStringLiteral("abc")}) {
            nr->setText(bad);
            page->cmdPlayMakro_Click();
            page->cmdClearMakro_Click();
        }
        // Three bad values with two buttons each give six messages. 256 is one above the highest
        // valid number, and text that is no number counts as invalid too.
        QCOMPARE(boxes.texts(), QStringList(6, QStringLiteral("Keine gültige Makro-Nummer")));
        QCOMPARE(Dialogs::history().first().icon, Dialogs::Icon::None);
        QCOMPARE(sim->received(), QByteArray());
    }

    void deleteFailures_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("text");
        // Silence and a wrong reply have to be told apart. The second message gives the
        // character's decimal code: 63 is a question mark.
        QTest::newRow("silence") << int(zebu::Fault::NoAnswer) << "keine Reaktion / cmdClearMakro";
        QTest::newRow("wrong character") << int(zebu::Fault::WrongChar) << "unknown 63 / cmdClearMakro";
    }
    void deleteFailures()
    {
        QFETCH(int, fault);
        QFETCH(QString, text);
        // Shortens the wait for the row in which no reply comes.
        Link::instance().tmrTimeout().setInterval(200);
        sim->setFault(zebu::Fault(fault), 1);
        w<QLineEdit>(QStringLiteral("txtMakroNrDisplay"))->setText(QStringLiteral("4"));
        ScopedDialogs boxes;
        page->cmdClearMakro_Click();
        QCOMPARE(boxes.texts(), QStringList{text});
    }

    // Reads 3 to 5 twice over. Number 4 has no entry and gives no row, so the table holds the two
    // read macros and the user's own. The second run has to replace rows of the same name and not
    // add to them.
    void readRangeTwiceReplaces()
    {
        QVERIFY(eeprom().store(zebu::Macro, 3,
                               "AB\x1b"
                               "C\x03"));
        QVERIFY(eeprom().store(zebu::Macro, 5, "f\xfcnf\x03"));
        insert(QStringLiteral("Eigenes"), QStringLiteral("Makro"), 1, QStringLiteral("bleibt"));
        fill();
        w<QLineEdit>(QStringLiteral("txtMakroNrVon"))->setText(QStringLiteral("3"));
        w<QLineEdit>(QStringLiteral("txtMakroNrBis"))->setText(QStringLiteral("5"));
        QCOMPARE(w<QComboBox>(QStringLiteral("cboMakroTyp"))->currentText(), QStringLiteral("Makro"));
        ScopedDialogs boxes;
        page->cmdReadMakro_Click();
        QCOMPARE(boxes.texts(), QStringList());
        QMap<QString, Stored> t = table();
        QCOMPARE(t.size(), 3);
        QCOMPARE(t.value(QStringLiteral("Terminalmakro_M_003")).wert, QStringLiteral("AB<ESC>C"));
        QCOMPARE(t.value(QStringLiteral("Terminalmakro_M_003")).typ, QStringLiteral("Terminal"));
        QCOMPARE(t.value(QStringLiteral("Terminalmakro_M_003")).nr, 3);
        QCOMPARE(t.value(QStringLiteral("Terminalmakro_M_005")).wert, QString::fromUtf8("fünf"));
        QCOMPARE(t.value(QStringLiteral("Terminalmakro_M_005")).nr, 5);
        QVERIFY(!t.contains(QStringLiteral("Terminalmakro_M_004"))); // no entry: a reply of one character
        // In the block question the first number is the type, 3 for macros, and the second the
        // entry. The empty number 4 was therefore asked for as well.
        QVERIFY(sim->received().contains(wire("^E?B3,4;^!E-^-")));
        // the page shows what was read
        QCOMPARE(page->selectedFilter(), 5);
        // Two rows, although the table has three: after reading, the page is filtered to what came
        // from the terminal, and "Eigenes" is not among it.
        QCOMPARE(list()->topLevelItemCount(), 2);
        QVERIFY(!w<QProgressBar>(QStringLiteral("ctlFortschritt"))->isVisible());
        QVERIFY(w<QPushButton>(QStringLiteral("cmdReadMakro"))->isEnabled());
        QCOMPARE(Link::instance().tmrTimeout().interval(), 500); // the reply timeout is put back
        QVERIFY(!QApplication::overrideCursor());

        // Only entry 3 changes between the runs, and its new text must appear under the old name
        // while the row count stays at 3.
        QVERIFY(eeprom().store(zebu::Macro, 3, "neu\x03"));
        page->cmdReadMakro_Click();
        t = table();
        QCOMPARE(t.size(), 3);
        QCOMPARE(t.value(QStringLiteral("Terminalmakro_M_003")).wert, QStringLiteral("neu"));
    }

    void longEntryIsWarnedAndKept()
    {
        // 300 characters are well over the 255 named in the warning. The warning is shown, yet the
        // text is stored in full, without its end character.
        QVERIFY(eeprom().store(zebu::Macro, 9, QByteArray(300, 'L') + '\x03'));
        w<QLineEdit>(QStringLiteral("txtMakroNrVon"))->setText(QStringLiteral("9"));
        w<QLineEdit>(QStringLiteral("txtMakroNrBis"))->setText(QStringLiteral("9"));
        ScopedDialogs boxes;
        page->cmdReadMakro_Click();
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("Achtung, Makro ist länger als 255 Zeichen und kann daher "
                                            "nicht komplett gelesen werden.")});
        QCOMPARE(table().value(QStringLiteral("Terminalmakro_M_009")).wert, QString(300, u'L'));
    }

    void otherTypesAndNames()
    {
        QVERIFY(eeprom().store(zebu::Configuration, 7, "\x01\x02"));
        // Has to be chosen before reading, as the type goes into the question (1 instead of 3) and
        // into the row's name.
        w<QComboBox>(QStringLiteral("cboMakroTyp"))->setCurrentIndex(0); // "Konfiguration"
        w<QLineEdit>(QStringLiteral("txtMakroNrVon"))->setText(QStringLiteral("7"));
        w<QLineEdit>(QStringLiteral("txtMakroNrBis"))->setText(QStringLiteral("7"));
        w<QLineEdit>(QStringLiteral("txtMakroBezeichnung"))->setText(QStringLiteral("Gerät"));
        ScopedDialogs boxes;
        page->cmdReadMakro_Click();
        QVERIFY(sim->received().contains(wire("^E?B1,7;")));
        // The name is built from the given text, a letter for the type and the number in three
        // digits: Gerät, K, 007. Both bytes are kept because this entry has no end character to
        // take off.
        QCOMPARE(table().value(QStringLiteral("Gerät_K_007")).wert, QStringLiteral("\x01\x02")); // nothing dropped
    }

    void silenceInTheMiddleKeepsWhatWasRead()
    {
        QVERIFY(eeprom().store(zebu::Macro, 3, "drei\x03"));
        QVERIFY(eeprom().store(zebu::Macro, 4, "vier\x03"));
        QVERIFY(eeprom().store(zebu::Macro, 5, "f\xfcnf\x03"));
        w<QLineEdit>(QStringLiteral("txtMakroNrVon"))->setText(QStringLiteral("3"));
        w<QLineEdit>(QStringLiteral("txtMakroNrBis"))->setText(QStringLiteral("5"));
        // Keeps the wait for the missing second reply short.
        Link::instance().tmrTimeout().setInterval(200);
        // the terminal falls silent once it has answered the first entry
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(sim, &zebu::ZebuSim::bytesSent, this, [this, once] {
            // Runs directly inside the first bytesSent signal, so the reply on its way is still
            // delivered and the next question meets silence. The connection is cut at once, as one
            // change is enough; it is held by shared pointer because the lambda needs it after it
            // has been made.
            sim->setFault(zebu::Fault::NoAnswer, -1);
            disconnect(*once);
        });
        ScopedDialogs boxes;
        page->cmdReadMakro_Click();
        // Entry 3 is stored as soon as it is read, 4 runs into the timeout, and 5 is not asked for
        // any more. One message is expected, not one for each remaining number.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Timeout / cmdReadMakro")});
        const QMap<QString, Stored> t = table();
        QCOMPARE(t.keys(), QStringList{QStringLiteral("Terminalmakro_M_003")});
        QCOMPARE(t.first().wert, QStringLiteral("drei"));
        QVERIFY(!sim->received().contains(wire("^E?B3,5;"))); // the loop stopped
        // The early end has to tidy up like the normal one: button usable again, progress bar
        // hidden.
        QVERIFY(w<QPushButton>(QStringLiteral("cmdReadMakro"))->isEnabled());
        QVERIFY(!w<QProgressBar>(QStringLiteral("ctlFortschritt"))->isVisible());
    }
};

QTEST_MAIN(tst_makrotransfer_sim)
#include "tst_makrotransfer_sim.moc"
