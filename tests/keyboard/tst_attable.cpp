// The AT keyboard's rules: learning pairs, the table command and reading it back.
#include <QTest>

#include "keyboard/attable.h"

using namespace keyboard;

using Paare = QVector<ATPaar>;
using Tasten = QList<QPair<int, int>>; // pressed: key to change, new key
// Declared as a metatype so that a list of pairs can travel through the columns of a test table.
Q_DECLARE_METATYPE(Paare)

class tst_attable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learning_data()
    {
        QTest::addColumn<Tasten>("keys");
        QTest::addColumn<Paare>("paare");
        QTest::addColumn<QByteArray>("command"); // table 2
        // The lowest old code, 97, gives the start 61. Then comes one value for each code up to
        // the highest old one: 97 gives 62, 98 was not learnt and gives itself (62), 99 gives 64.
        QTest::newRow("a->b, c->d; b maps to itself")
            << Tasten{{'a', 'b'}, {'c', 'd'}} << Paare{{97, 98}, {99, 100}} << QByteArray("<ESC>EWK2,61,62,62,64;");
        // Learning a key again changes its pair in place: a keeps its first position and its value
        // becomes 78 (120).
        QTest::newRow("a->x replaces a->b") << Tasten{{'a', 'b'}, {'c', 'd'}, {'a', 'x'}} << Paare{{97, 120}, {99, 100}}
                                            << QByteArray("<ESC>EWK2,61,78,62,64;");
        // The list keeps the order of learning, but the command starts at the lowest old code.
        // Start 30 (48) is followed by 31 for 48, the codes 49 to 121 standing for themselves, and
        // 5A for 122.
        QTest::newRow("ordered by old code")
            << Tasten{{'z', 'Z'}, {'0', '1'}} << Paare{{122, 90}, {48, 49}} << QByteArray("<ESC>EWK2,30,31" + [] {
                   QByteArray mid;
                   for (int c = 49; c < 122; ++c)
                       mid += ',' + QByteArray::number(c, 16).toUpper();
                   return mid;
               }() + ",5A;");
        QTest::newRow("codes below 16 without leading zero")
            << Tasten{{9, 13}} << Paare{{9, 13}} << QByteArray("<ESC>EWK2,9,D;");
        // Without pairs there is no start code either, so the command is empty and learning() ends
        // before reading back.
        QTest::newRow("nothing learnt") << Tasten{} << Paare{} << QByteArray();
    }
    void learning()
    {
        QFETCH(Tasten, keys);
        QFETCH(Paare, paare);
        QFETCH(QByteArray, command);
        ATLernListe liste;
        for (const auto& [alt, neu] : keys)
            liste.lerne(alt, neu);
        QCOMPARE(liste.paare(), paare);
        QCOMPARE(CreateATTab(2, liste.paare()), command);
        if (command.isEmpty())
            return;
        // Read back, the pairs come again in code order (identity pairs dropped).
        const ATTabAnzeige shown = ReadATTab(command);
        QVERIFY2(shown.error.isEmpty(), qPrintable(shown.error));
        // None of the rows learns a key as itself, so sorting by old code is enough here. A row
        // with an identity pair would also need it removed from the expected list.
        Paare sorted = paare;
        std::sort(sorted.begin(), sorted.end(), [](const ATPaar& a, const ATPaar& b) { return a.alt < b.alt; });
        QCOMPARE(shown.paare, sorted);
        QCOMPARE(CreateATTab(2, shown.paare), command);
    }

    void readBack_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Paare>("paare");
        QTest::addColumn<bool>("failed");
        QTest::newRow("start 61, values 62,62,64: a->b and c->d, not b->b")
            << QByteArray("<ESC>EWK2,61,62,62,64;") << Paare{{97, 98}, {99, 100}} << false;
        QTest::newRow("as the terminal reports it")
            << QByteArray("EWK2,61,62,62,64") << Paare{{97, 98}, {99, 100}} << false;
        QTest::newRow("start only") << QByteArray("<ESC>EWK2,61;") << Paare{} << false;
        // XY stands at the place of code 98. Reading stops there, so the 64 behind it is not used,
        // while 97 to 98 remains.
        QTest::newRow("not hexadecimal: what was read stays")
            << QByteArray("<ESC>EWK2,61,62,XY,64;") << Paare{{97, 98}} << true;
        QTest::newRow("three digits") << QByteArray("<ESC>EWK2,61,162;") << Paare{} << true;
        QTest::newRow("no start") << QByteArray("<ESC>EWK2") << Paare{} << true;
        QTest::newRow("bad start") << QByteArray("<ESC>EWK2,-1,62;") << Paare{} << true;
        // The first value belongs to the start code 255 and is kept. The second would belong to
        // code 256, which ends the reading with an error.
        QTest::newRow("past code 255") << QByteArray("<ESC>EWK2,FF,41,42;") << Paare{{255, 65}} << true;
    }
    void readBack()
    {
        QFETCH(QByteArray, text);
        QFETCH(Paare, paare);
        QFETCH(bool, failed);
        const ATTabAnzeige shown = ReadATTab(text);
        QCOMPARE(shown.paare, paare);
        // Only the presence of an error is compared, so its wording can change freely.
        QCOMPARE(!shown.error.isEmpty(), failed);
    }

    void labels()
    {
        QCOMPARE(keyLabel('a'), QStringLiteral("a / 97"));
        QCOMPARE(keyCharacter(0xE4), QString::fromUtf8("ä"));
    }
};

QTEST_APPLESS_MAIN(tst_attable)
#include "tst_attable.moc"
