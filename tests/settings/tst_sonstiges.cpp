/*
 * Checks the functions behind the page without any widget or port: they build command texts from
 * values and turn replies back into values. Commands are compared in their text form, in which
 * escape is still the five characters "<ESC>". The clock replies go through a chain of
 * ClockReplyData, ParseClockFields and then ApplyTime or ApplyDate, which lay the usable fields
 * over a base value. The tests are independent of each other and may run in any order.
 */
#include <QTest>

#include "settings/address.h"
#include "settings/clock.h"
#include "settings/fixtext.h"
#include "settings/portbits.h"
#include "settings/touchcal.h"

using namespace Sonstiges;

// Ports, address, fixed text, touch calibration and clock of the page "Sonstiges".
class tst_sonstiges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outputPort()
    {
        // The braces clear all bits first. The index is the bit number, so 0, 2 and 5 give 1 + 4 +
        // 32 = 37.
        PortBits bits{};
        bits[0] = bits[2] = bits[5] = true;
        QCOMPARE(PortValueFromBits(bits), 37);
        QCOMPARE(SetPortCommand("37"), QByteArray("<ESC>!P37;"));
        bits.fill(true);
        QCOMPARE(PortValueFromBits(bits), 255);
    }

    void inputPort_data()
    {
        // The value is clamped and not masked: 256 has a low byte of 0 but shows all eight bits,
        // and a negative value shows none.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("bits"); // bit 7 … bit 0
        QTest::newRow("255") << 255.0 << "11111111";
        QTest::newRow("128") << 128.0 << "10000000";
        QTest::newRow("37") << 37.0 << "00100101";
        QTest::newRow("0") << 0.0 << "00000000";
        QTest::newRow("256 checks all") << 256.0 << "11111111";
        QTest::newRow("70000 checks all") << 70000.0 << "11111111";
        QTest::newRow("negative") << -5.0 << "00000000";
    }
    void inputPort()
    {
        QFETCH(double, value);
        QFETCH(QString, bits);
        const PortBits b = PortBitsFromValue(value);
        QString shown;
        // Counting down puts bit 7 on the left, so the text reads like the binary number in the
        // table.
        for (int i = 7; i >= 0; --i)
            shown += b[i] ? '1' : '0';
        QCOMPARE(shown, bits);
    }

    void address()
    {
        QVERIFY(AddressValid("0"));
        QVERIFY(AddressValid("255"));
        QVERIFY(!AddressValid("300"));
        QVERIFY(!AddressValid("-1"));
        QCOMPARE(SetAddressCommand("12"), QByteArray("<ESC>!A12;"));
        QCOMPARE(AddressFromReply("A:17"), QString("17"));
        // The first two characters are dropped without a look at them, so "A:17" gives "17" and a
        // timeout text loses its "Ti". A reply shorter than that gives an empty text.
        QCOMPARE(AddressFromReply("TimeOut"), QString("meOut"));
        QCOMPARE(AddressFromReply("x"), QString());
    }

    void fixedTextAndTouch()
    {
        QCOMPARE(FixTextNowCommand(true), QByteArray("<ESC>!A1;"));
        QCOMPARE(FixTextNowCommand(false), QByteArray("<ESC>!A0;"));
        // An empty optional means that neither choice is made, and the empty command then means
        // there is nothing to send.
        QVERIFY(FixTextNowCommand(std::nullopt).isEmpty());
        // Storing wraps the immediate command, with its own escape, in another one and closes it
        // with byte 0x03; the opposite case is a single command ending in ";".
        QCOMPARE(FixTextFutureCommand(true), QByteArray("<ESC>EWM0,<ESC>!A1;\x03"));
        QCOMPARE(FixTextFutureCommand(false), QByteArray("<ESC>EDM0;"));
        QVERIFY(FixTextFutureCommand(std::nullopt).isEmpty());
        QCOMPARE(TouchCalibrateCommand(), QByteArray("<ESC>PC"));
        QCOMPARE(TouchStoreCommand(), QByteArray("<ESC>EWP"));
    }

    void setClock_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QByteArray>("expected");
        // The last field is the weekday counted from Monday = 0, one less than QDate::dayOfWeek():
        // Monday gives 0, Sunday 7 - 1 = 6.
        QTest::newRow("Monday 1 January 2001") << QDate(2001, 1, 1) << QByteArray("<ESC>CSD1,1,2001,0;");
        QTest::newRow("Sunday") << QDate(2001, 1, 7) << QByteArray("<ESC>CSD7,1,2001,6;");
        QTest::newRow("leap day, Thursday") << QDate(2024, 2, 29) << QByteArray("<ESC>CSD29,2,2024,3;");
    }
    void setClock()
    {
        QFETCH(QDate, date);
        QFETCH(QByteArray, expected);
        QCOMPARE(SetDateCommand(date), expected);
        // The numbers go out without leading zeros. The time does not depend on the row and is
        // simply repeated for each date.
        QCOMPARE(SetTimeCommand(QTime(9, 5, 7)), QByteArray("<ESC>CST9,5,7,0;"));
    }

    void readClock_data()
    {
        // A field counts when a comma follows it, and what can't be used leaves that part of the
        // base time, midnight, as it was. In "12,30,45" the 45 has no comma behind it, so the
        // seconds stay 0; in "25,30,45," only the hour is refused and the result is 00:30:45.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QTime>("time");
        QTest::newRow("full") << QByteArray("9,05,07,3") << QTime(9, 5, 7);
        QTest::newRow("question mark prefix") << QByteArray("CG?12,30,45,") << QTime(12, 30, 45);
        QTest::newRow("no comma") << QByteArray("123045") << QTime(0, 0, 0);
        QTest::newRow("second not followed by comma") << QByteArray("12,30,45") << QTime(12, 30, 0);
        QTest::newRow("letters skipped") << QByteArray("x,30,45,") << QTime(0, 30, 45);
        QTest::newRow("hour refused") << QByteArray("25,30,45,") << QTime(0, 30, 45);
        QTest::newRow("empty fields") << QByteArray(",,,") << QTime(0, 0, 0);
    }
    void readClock()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QTime, time);
        QCOMPARE(ApplyTime(ClockBaseTime(), ParseClockFields(ClockReplyData(reply))), time);
    }

    void readDate_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // The base date is 30 December 1899, and a refused field keeps its part of it: "5,6,2020"
        // has no comma after the year and gives 5 June 1899, while month 13 leaves December.
        QTest::addColumn<QDate>("date");
        QTest::newRow("full") << QByteArray("1,1,2001,0,") << QDate(2001, 1, 1);
        // 1899 is no leap year, so 29 February exists only together with the year 2024; checking
        // day and month against the base year would lose it.
        QTest::newRow("leap day from the base") << QByteArray("29,2,2024,3,") << QDate(2024, 2, 29);
        QTest::newRow("31st from the base") << QByteArray("31,3,2025,") << QDate(2025, 3, 31);
        QTest::newRow("no comma") << QByteArray("TimeOut") << ClockBaseDate();
        QTest::newRow("year missing comma") << QByteArray("5,6,2020") << QDate(1899, 6, 5);
        QTest::newRow("month refused") << QByteArray("5,13,2020,") << QDate(2020, 12, 5);
        // Each field is possible alone, but 2020 has no 31 February. The month is given up and the
        // base month December, which has 31 days, takes its place.
        QTest::newRow("31 February: day and year") << QByteArray("31,2,2020,") << QDate(2020, 12, 31);
    }
    void readDate()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QDate, date);
        // Innermost first: cut the data out of the reply, split it into fields, then lay these
        // over the base date.
        QCOMPARE(ApplyDate(ClockBaseDate(), ParseClockFields(ClockReplyData(reply))), date);
    }
};

QTEST_APPLESS_MAIN(tst_sonstiges)
#include "tst_sonstiges.moc"
