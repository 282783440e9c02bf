/*
 * Writes and reads macros between the page and a simulated terminal through an operating-system
 * pseudo-terminal. Each case starts with an empty Makro table and a new simulator, whose link path
 * is opened as com1. Cases then put data on one side, run a page command and compare the other
 * side: the EEPROM after writing, the table after reading.
 */
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

#include "link/link.h"
#include "macros/ui/makropage.h"
#include "platform/database.h"
#include "platform/qtcomport.h"
#include "sim/zebusim.h"
#include "tests/support/comlink.h"
#include "tests/support/scopeddialogs.h"

// The macro page over a real pseudo-terminal opened like a device, the virtual terminal at
// its far end: the bytes take the real port's way in both directions.
class tst_makro_pty : public QObject {
    Q_OBJECT
    std::unique_ptr<zebu::ZebuSim> sim;
    QtComPort* port = nullptr;

    static void insert(const QString& name, int nr, const QString& wert)
    {
        QSqlQuery q(Database::connection());
        q.prepare(QStringLiteral("INSERT INTO Makro (Bezeichnung, Typ, Nr_im_Display, Wert) VALUES (?,'Makro',?,?)"));
        q.addBindValue(name);
        q.addBindValue(nr);
        q.addBindValue(wert);
        QVERIFY(q.exec());
    }

private Q_SLOTS:
    void initTestCase() { Database::open(); }
    void cleanupTestCase() { Database::close(); }
    // The simulator has to exist before the port is opened, because its link path is the device
    // name.
    void init()
    {
        QSqlQuery(Database::connection()).exec(QStringLiteral("DELETE FROM Makro"));
        sim = std::make_unique<zebu::ZebuSim>();
        QVERIFY2(sim->isOpen(), qPrintable(sim->errorString()));
        port = openCom1(sim->linkPath());
        Link::instance().tmrTimeout().setInterval(1000);
    }
    void cleanup()
    {
        // The port is taken out of use before the simulator at its far end goes away.
        Link::instance().setCom1(nullptr);
        sim.reset();
    }

    // The write command of a 1023-character macro is longer than one 1000-character piece;
    // a placeholder where the pieces meet still reaches the terminal as character 27.
    void placeholderAcrossThePieceBoundary()
    {
        // Counted with a ten-character head, <ESC>EWM5, the text starts at character 11, so the
        // placeholder takes 999 to 1003 and lies across the 1000 mark. The text is also of the
        // greatest permitted length, as the placeholder counts with all five characters.
        const QString text = QString(988, u'a') + QStringLiteral("<ESC>") + QString(30, u'b');
        QCOMPARE(text.size(), 1023);
        insert(QStringLiteral("Lang"), 5, text);
        MakroPage page;
        page.FillMakroliste();
        page.findChild<QTreeWidget*>(QStringLiteral("ctlMakroliste"))->topLevelItem(0)->setCheckState(0, Qt::Checked);
        ScopedDialogs boxes;
        page.cmdSetMakro_Click();
        QCOMPARE(boxes.texts(), QStringList());
        // In the EEPROM the placeholder is a single byte, and character 3 closes the entry: 988 +
        // 1 + 30 + 1 = 1020 bytes.
        QCOMPARE(sim->terminal().eeprom().entry(zebu::Macro, 5),
                 QByteArray(988, 'a') + '\x1b' + QByteArray(30, 'b') + '\x03');
    }

    void readRangeOverTheLine()
    {
        // The range 2 to 4 begins with a number that has no entry; it must give neither a row nor
        // a message. Both stored entries end with character 3, which is removed on reading.
        QVERIFY(sim->terminal().eeprom().store(zebu::Macro, 3, "\x1bGC\x03"));
        QVERIFY(sim->terminal().eeprom().store(zebu::Macro, 4, "vier\x03"));
        MakroPage page;
        page.FillMakroliste();
        page.findChild<QLineEdit*>(QStringLiteral("txtMakroNrVon"))->setText(QStringLiteral("2"));
        page.findChild<QLineEdit*>(QStringLiteral("txtMakroNrBis"))->setText(QStringLiteral("4"));
        ScopedDialogs boxes;
        page.cmdReadMakro_Click();
        QCOMPARE(boxes.texts(), QStringList());
        QSqlQuery q(Database::connection());
        q.exec(QStringLiteral("SELECT Bezeichnung, Wert FROM Makro ORDER BY Bezeichnung"));
        QStringList rows;
        while (q.next())
            rows.append(q.value(0).toString() + u'=' + q.value(1).toString());
        QCOMPARE(rows,
                 (QStringList{QStringLiteral("Terminalmakro_M_003=<ESC>GC"),
                              QStringLiteral("Terminalmakro_M_004=vier")}));
    }
};

QTEST_MAIN(tst_makro_pty)
#include "tst_makro_pty.moc"
