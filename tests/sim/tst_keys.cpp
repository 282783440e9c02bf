// Keys and touches: the codes the terminal sends, read the way the keyboard pages read them.
#include "simtest.h"

#include <QTest>

using namespace zebu;
using simtest::E;
using simtest::run;

class tst_keys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rawMatrixCodesFindTheirField()
    {
        Terminal t;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                t.pressMatrixKey(r, c);
                const QByteArray out = t.takeOutput();
                QCOMPARE(out.size(), 1);
                const int code = quint8(out[0]);
                QVERIFY(code >= 128); // an unrecoded matrix key
                // The live key display: field ((c div 16) mod 8) + 8 * (c mod 8), field = row + 8 * column.
                QCOMPARE(((code / 16) % 8) + 8 * (code % 8), r + 8 * c);
            }
        }
        t.pressMatrixKey(1, 3);
        QCOMPARE(t.takeOutput(), QByteArray(1, char(147))); // highlights field 25
    }

    void matrixTableRecodes()
    {
        Terminal t;
        // Rows 2 and 3 chosen, table 4: row 2 all "A", row 3 empty.
        const QByteArray table = E + "EWK4,90" + QByteArray(",41").repeated(8) + QByteArray(",FF").repeated(8) + ";";
        QCOMPARE(run(t, table), QByteArray(1, 6));
        run(t, E + "EMK4;");
        t.pressMatrixKey(2, 5);
        QCOMPARE(t.takeOutput(), QByteArray("A"));
        t.pressMatrixKey(3, 0);
        QCOMPARE(t.takeOutput(), QByteArray()); // FF: no key code
        t.pressMatrixKey(0, 0);
        QCOMPARE(t.takeOutput(), QByteArray(1, char(128))); // outside the table: raw
        QCOMPARE(run(t, E + "EDK4;"), QByteArray(1, 6));
        t.pressMatrixKey(2, 5);
        QCOMPARE(quint8(t.takeOutput().at(0)), quint8(128 + 32 + 5));
    }

    void scanningConfiguration()
    {
        Terminal t;
        // Rows 0 and 1, columns 0 to 3: "MS4,2;" and "MC2,10,35,240,63,5;", then "ME".
        run(t, E + "MS4,2;" + E + "MC2,10,35,240,63,5;" + E + "ME");
        const QByteArray state = simtest::getpara("EM?", run(t, E + "EM?"));
        QVERIFY(state.contains("MS4,2"));
        QVERIFY(!state.contains(';'));
        t.pressMatrixKey(1, 3);
        QCOMPARE(t.takeOutput().size(), 1);
        t.pressMatrixKey(2, 0);
        t.pressMatrixKey(0, 4);
        QCOMPARE(t.takeOutput(), QByteArray());
        run(t, E + "MD");
        t.pressMatrixKey(0, 0);
        QCOMPARE(t.takeOutput(), QByteArray());
    }

    void atTableRecodes_data()
    {
        QTest::addColumn<char>("key");
        QTest::addColumn<char>("sent");
        QTest::newRow("a becomes b") << 'a' << 'b';
        QTest::newRow("b stays b") << 'b' << 'b';
        QTest::newRow("c becomes d") << 'c' << 'd';
        QTest::newRow("past the table") << 'x' << 'x';
        QTest::newRow("before the table") << 'A' << 'A';
    }
    void atTableRecodes()
    {
        QFETCH(char, key);
        QFETCH(char, sent);
        Terminal t;
        // The learned pairs a->b and c->d of the AT page: table 2.
        QCOMPARE(run(t, E + "EWK2,61,62,62,64;"), QByteArray(1, 6));
        t.pressAtKey(quint8(key));
        QCOMPARE(t.takeOutput(), QByteArray(1, key)); // no table active yet
        run(t, E + "EAK2;");
        t.pressAtKey(quint8(key));
        QCOMPARE(t.takeOutput(), QByteArray(1, sent));
        QVERIFY(simtest::getpara("EA?", run(t, E + "EA?")).contains("EAK2"));
    }

    void touchModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("press");
        QTest::addColumn<QByteArray>("release");
        QTest::newRow("off") << 0 << QByteArray() << QByteArray();
        QTest::newRow("on release") << 1 << QByteArray() << QByteArray("\x1b");
        QTest::newRow("on press") << 2 << QByteArray("\x1b") << QByteArray();
        QTest::newRow("press and release") << 3 << QByteArray("\x1b") << QByteArray("\x1b");
    }
    void touchModes()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, press);
        QFETCH(QByteArray, release);
        Terminal t;
        // First key of a 240 x 64 drawing, key code # 27, with frame.
        run(t, E + "PK0,50,14,109,43,1B,2;" + E + "PE" + QByteArray::number(mode) + ";" + E + "PH1;");
        t.touch(60, 20, TouchPhase::Press);
        QCOMPARE(t.takeOutput(), press);
        t.touch(60, 20, TouchPhase::Release);
        QCOMPARE(t.takeOutput(), release);
        t.touch(10, 10, TouchPhase::Tap); // beside the key
        QCOMPARE(t.takeOutput(), QByteArray());
        QCOMPARE(t.settings().touchBeep, 1);
    }

    void unselectedTerminalStaysQuiet()
    {
        Terminal t;
        run(t, E + "!A254;");
        t.pressAtKey('a');
        t.pressMatrixKey(0, 0);
        QCOMPARE(t.takeOutput(), QByteArray());
        run(t, E + "!A1;");
        t.pressAtKey('a');
        QCOMPARE(t.takeOutput(), QByteArray("a"));
    }
};

QTEST_APPLESS_MAIN(tst_keys)
#include "tst_keys.moc"
