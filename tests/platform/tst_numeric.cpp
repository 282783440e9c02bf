/*
 * Checks the number helpers with tables of input and expected result: Val reads a number from the
 * front of a text, Correct16 maps negative 16-bit values to unsigned ones, and RoundWhole rounds a
 * double to a whole number. The cases concentrate on limits, such as text without digits, exact
 * halves and values beyond the integer range.
 */
#include <QTest>

#include "platform/numeric.h"

class tst_numeric : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "240" << 240.0;
        QTest::newRow("blanks and sign") << "   -12abc" << -12.0;
        QTest::newRow("decimal") << "1.23;" << 1.23;
        QTest::newRow("leading point") << ".5x" << 0.5;
        // Reading stops at the second sign, so only the digits before it count.
        QTest::newRow("version text") << "90512-F512" << 90512.0;
        QTest::newRow("no number") << "TimeOut" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // An e without digits after it isn't an exponent; the value is what came before.
        QTest::newRow("letter after e") << "2ex" << 2.0;
        QTest::newRow("plus") << "+7" << 7.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Val(text), value);
        // The overload for bytes must agree with the one for QString.
        QCOMPARE(Val(text.toLatin1()), value);
    }

    void correct16()
    {
        // Negative values gain 65536: -1 becomes 65535, and -32768 becomes 32768.
        QCOMPARE(Correct16(-1), 65535LL);
        QCOMPARE(Correct16(-32768), 32768LL);
        QCOMPARE(Correct16(0), 0LL);
        QCOMPARE(Correct16(12287), 12287LL);
    }

    void roundWhole_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<qlonglong>("out");
        QTest::newRow("down") << 2.4 << 2LL;
        QTest::newRow("up") << 2.6 << 3LL;
        // An exact half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
        QTest::newRow("half to even down") << 2.5 << 2LL;
        QTest::newRow("half to even up") << 3.5 << 4LL;
        QTest::newRow("negative half") << -2.5 << -2LL;
        // A received "1e300" once converted out of range (undefined behaviour, found by fuzzing).
        QTest::newRow("far above the range") << 1e300 << 0LL;
        QTest::newRow("far below the range") << -8.4e20 << 0LL;
        // This is 2 to the power of 53, up to which a double holds each whole number exactly.
        QTest::newRow("largest exact") << 9007199254740992.0 << 9007199254740992LL;
    }
    void roundWhole()
    {
        QFETCH(double, in);
        QFETCH(qlonglong, out);
        QCOMPARE(RoundWhole(in), out);
    }
};

QTEST_APPLESS_MAIN(tst_numeric)
#include "tst_numeric.moc"
