/*
 * Checks the rules behind the bus search and the terminal registry by calling them with literal
 * input, so no port, terminal or database is needed. Command and display texts are compared byte
 * for byte. Replies are judged in two layers: first the address reply and the version reply
 * separately, then EvaluateProbe, which joins both into one result row. The rest covers the limits
 * of the address entry, the minimum search time and what the registry accepts. A slot ending in
 * _data fills the table through which its namesake runs row by row, and no state passes between
 * tests.
 */
#include <QTest>

#include "bus/rs485search.h"
#include "bus/zeburegistry.h"

using namespace Rs485;

// Lets the verdict travel in a QVariant, which is how QTest keeps the cells of a column and hands
// them back to QFETCH.
Q_DECLARE_METATYPE(Rs485::AddressVerdict)

// The rules of the bus search and of table ZEBU, without a line.
class tst_rs485search : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commands()
    {
        QCOMPARE(SelectCommand(255), QByteArray("<ESC>!A255;"));
        QCOMPARE(FoundDisplay(3),
                 QByteArray("<ESC>GC<ESC>GP50,150;<ESC>GF8;<ESC>GZ3,3;<ESC>GA0;"
                            "<ESC>GT Adresse : <ESC>GP130,90;<ESC>GT3"));
        // Here label and number share one GT, while the found text moves the position before a
        // separate GT for the number. Both end in the bare number without a semicolon.
        QCOMPARE(ConflictDisplay(12),
                 QByteArray("<ESC>GC<ESC>GP10,150;<ESC>GF8;<ESC>GZ3,3;<ESC>GA0;"
                            "<ESC>GTKonflikt ! <ESC>GP20,90;<ESC>GTAdresse : 12"));
        QCOMPARE(Beschreibung(0), QStringLiteral("(Anzeige Nr.0)"));
    }

    void addressReply_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<AddressVerdict>("verdict");
        // The first two characters are skipped and the rest is read as a number, so "A=3" gives 3
        // and equals the address asked.
        QTest::newRow("two characters then 3") << 3 << QByteArray("A=3") << false << AddressVerdict::Found;
        QTest::newRow("address 0") << 0 << QByteArray("A=0") << false << AddressVerdict::Found;
        QTest::newRow("other address") << 3 << QByteArray("A=4") << false << AddressVerdict::Failure;
        QTest::newRow("no number is 0") << 3 << QByteArray("A=") << false << AddressVerdict::Failure;
        QTest::newRow("timeout") << 5 << QByteArray("TimeOut") << true << AddressVerdict::NotPresent;
        // The failed flag outweighs the number: "A=5" would fit address 5 and is still a Failure.
        // A failed read becomes NotPresent through the text TimeOut.
        QTest::newRow("other failure") << 5 << QByteArray("A=5") << true << AddressVerdict::Failure;
        // Two terminals at 2 answering at once (bytes ANDed, one a byte behind).
        QTest::newRow("garbled") << 2
                                 << QByteArray("\x1b\x1b\x01"
                                               "A\x01"
                                               "02")
                                 << false << AddressVerdict::Failure;
    }
    void addressReply()
    {
        QFETCH(int, address);
        QFETCH(QByteArray, reply);
        QFETCH(bool, failed);
        QFETCH(AddressVerdict, verdict);
        // In the garbled row, skipping two characters leaves a control byte in front of the A, so
        // no number 2 can be read although the digits "02" end the reply.
        QCOMPARE(JudgeAddressReply(address, reply, failed), verdict);
    }

    void versionCheck_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("fails");
        QTest::newRow("version text") << QByteArray("2.31-F512") << false;
        QTest::newRow("number") << QByteArray("2.31") << false;
        QTest::newRow("timeout") << QByteArray("TimeOut") << true;
        // A reply fails when it equals one blank plus the decimal text of its own value: " 0" has
        // the value 0 and " 2.5" the value 2.5. Two blanks before the 7 break that equality, so "
        // 7" passes.
        QTest::newRow("blank and its value") << QByteArray(" 0") << true;
        QTest::newRow("blank and a fraction") << QByteArray(" 2.5") << true;
        QTest::newRow("two blanks") << QByteArray("  7") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }
    void versionCheck()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, fails);
        QCOMPARE(VersionCheckFails(reply), fails);
    }

    void probeRows_data()
    {
        QTest::addColumn<QByteArray>("addressReply");
        QTest::addColumn<bool>("addressFailed");
        QTest::addColumn<QByteArray>("versionReply");
        QTest::addColumn<QString>("testergebnis");
        QTest::addColumn<QByteArray>("rueckgabe");
        QTest::addColumn<int>("checksum");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("conflict");
        // Once the address fits, rueckgabe holds the version reply; otherwise it holds the address
        // reply, as in the last two rows.
        QTest::newRow("found, checksum") << QByteArray("A=3") << false << QByteArray("95000") << "ok"
                                         << QByteArray("95000") << 1 << true << false << true << false;
        QTest::newRow("found, old firmware") << QByteArray("A=3") << false << QByteArray("91000") << "ok"
                                             << QByteArray("91000") << 0 << true << false << true << false;
        // The number is read from the front of the text, so "2.31-F512" counts as 2.31, which lies
        // below 90000 and makes the terminal checksum-capable.
        QTest::newRow("found, newer family") << QByteArray("A=3") << false << QByteArray("2.31-F512") << "ok"
                                             << QByteArray("2.31-F512") << 1 << true << false << true << false;
        // The address was right, so the result stays "ok" and the found display is due, but the
        // missing version adds the conflict display, turns the row red and leaves it unchecked.
        // The checksum flag stays 0 even though the rule would accept the value 0.
        QTest::newRow("version times out") << QByteArray("A=3") << false << QByteArray("TimeOut") << "ok"
                                           << QByteArray("TimeOut") << 0 << false << true << true << true;
        // An absent terminal is a normal outcome of a search: neither red nor a conflict, and
        // nothing to display.
        QTest::newRow("nobody") << QByteArray("TimeOut") << true << QByteArray() << "nicht vorhanden"
                                << QByteArray("TimeOut") << 0 << false << false << false << false;
        QTest::newRow("wrong address") << QByteArray("A=7") << false << QByteArray() << "Fehler/Kollision"
                                       << QByteArray("A=7") << 0 << false << true << false << true;
    }
    void probeRows()
    {
        QFETCH(QByteArray, addressReply);
        QFETCH(bool, addressFailed);
        QFETCH(QByteArray, versionReply);
        // Threshold 92000 in the old family, everything below 90000 newer.
        const auto rule = [](double v) {
            // Passed in as a function so that the test sets its own thresholds: 95000 and 2.31 are
            // accepted, 91000 falls in the gap.
            return v < 90000 || v >= 92000;
        };
        const SearchRow row = EvaluateProbe(3, addressReply, addressFailed, versionReply, rule);
        QCOMPARE(row.beschreibung, QStringLiteral("(Anzeige Nr.3)"));
        QTEST(row.testergebnis, "testergebnis");
        QTEST(row.rueckgabewert, "rueckgabe");
        QTEST(row.checksummenfaehig, "checksum");
        QTEST(row.checked, "checked");
        QTEST(row.red, "red");
        QTEST(row.showFound, "found");
        QTEST(row.showConflict, "conflict");
        // The port is reopened exactly for the red rows, so a timeout on the address alone does
        // not cause it.
        QCOMPARE(row.reopenPort, row.red);
    }

    void entryLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("limited");
        QTest::addColumn<int>("upper");
        QTest::addColumn<QString>("down");
        QTest::addColumn<QString>("up");
        // Stepping down guards the lower end alone, so 500 becomes 499, while stepping up from 500
        // is cut to 127.
        QTest::newRow("500") << "500"
                             << "127" << 127 << "499"
                             << "127";
        // The mirror case: -3 steps up to -2 without being lifted to 0, while stepping down stops
        // at 0.
        QTest::newRow("-3") << "-3"
                            << "0" << 0 << "0"
                            << "-2";
        QTest::newRow("0") << "0"
                           << "0" << 0 << "0"
                           << "1";
        QTest::newRow("127") << "127"
                             << "127" << 127 << "126"
                             << "127";
        QTest::newRow("10") << "10"
                            << "10" << 10 << "9"
                            << "11";
        // Text that is no number is left as typed by the limit, but counts as 0 for the upper
        // address and for both steps.
        QTest::newRow("no number") << "abc"
                                   << "abc" << 0 << "0"
                                   << "1";
    }
    void entryLimits()
    {
        QFETCH(QString, text);
        QTEST(LimitMaxZebu(text), "limited");
        QTEST(SearchUpperAddress(text), "upper");
        QTEST(SpinDown(text), "down");
        QTEST(SpinUp(text), "up");
    }

    void searchMinimum()
    {
        // Both ends count: 3 to 127 are 127 - 3 + 1 = 125 addresses at 100 ms each. The next line
        // has one address and so 100 ms.
        QCOMPARE(SearchMinimumMs(127, 3), 125 * 100.0);
        QCOMPARE(SearchMinimumMs(0, 0), 100.0);
    }

    void newRegistryEntries()
    {
        using ZebuRegistry::Entry;
        const QList<Entry> candidates{{1, "eins", false}, {2, "zwei", true}, {2, "doppelt", false}, {3, "drei", true}};
        // Address 3 is already registered and drops out. Of the two candidates for address 2 the
        // first wins, so "zwei" stays and "doppelt" goes.
        const QList<Entry> added = ZebuRegistry::NewEntries(candidates, {3, 9});
        // QCOMPARE leaves the slot on failure, which keeps the index accesses below within the
        // list.
        QCOMPARE(added.size(), 2);
        QCOMPARE(added[0].bezeichnung, QStringLiteral("eins"));
        QCOMPARE(added[1].bezeichnung, QStringLiteral("zwei"));
        QVERIFY(ZebuRegistry::NewEntries(candidates, {1, 2, 3}).isEmpty());
    }

    void registryAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("255") << "255" << true;
        // Blanks around the number are ignored. The registry takes 0 to 255, a wider range than
        // the 127 at which the search entry stops.
        QTest::newRow(" 17 ") << " 17 " << true;
        QTest::newRow("256") << "256" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("text") << "x1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("fraction") << "1.5" << false;
        QTest::newRow("taken") << "4" << false;
    }
    void registryAddress()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // An empty text means accepted; 4 is refused because it is in the list of addresses
        // already taken.
        const QString problem = ZebuRegistry::AddressProblem(typed, {4, 5});
        QCOMPARE(problem.isEmpty(), accepted);
    }
};

QTEST_GUILESS_MAIN(tst_rs485search)
#include "tst_rs485search.moc"
