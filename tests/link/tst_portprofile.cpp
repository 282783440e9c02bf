/*
 * Checks the way from a profile's stored texts to the values the PC port takes: port number,
 * settings string and handshaking code. A second table covers matchEntry, which finds a stored
 * text in a list of entries. The last test joins both ends by passing each combination of the
 * standard entries through settingsText to the parser in ComSettings.
 */
#include <QTest>

#include "link/portprofile.h"
#include "platform/comsettings.h"

using PortProfile::Texts;
// addColumn and QFETCH need Texts as a known metatype, and the declaration has to stand outside
// any namespace.
Q_DECLARE_METATYPE(PortProfile::Texts)

// The PC port's values from the stored texts of a profile, and the entry matching.
class tst_portprofile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void derive_data()
    {
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("handshaking");
        // The texts are port, baud, parity, data bits, stop bits and handshake. Parity shrinks to
        // its first letter, XOn / XOff becomes 1 and RTS / CTS 2.
        QTest::newRow("standard") << Texts{"Com 1", "19200", "None", "8", "1", "XOn / XOff"} << 1 << "19200,N,8,1" << 1;
        QTest::newRow("Com 3 even 7 2 RTS")
            << Texts{"Com 3", "19200", "Even", "7", "2", "RTS / CTS"} << 3 << "19200,E,7,2" << 2;
        QTest::newRow("(keine) is 7") << Texts{"(keine)", "9600", "Space", "8", "1", "XOn / XOff"} << 7 << "9600,S,8,1"
                                      << 1;
        QTest::newRow("trailing blanks") << Texts{"Com 6  ", "9600  ", "Odd ", "8 ", "2 ", "RTS / CTS  "} << 6
                                         << "9600,O,8,2" << 2;
        // Empty texts are no error here: the commas remain, and port and handshaking become 0.
        QTest::newRow("nothing selected") << Texts{"", "", "", "", "", ""} << 0 << ",,," << 0;
        // Comparison is case-sensitive, so "COM 1" and "Xon" both give 0, while "none" still
        // passes on its first letter as it stands.
        QTest::newRow("unknown entries") << Texts{"COM 1", "1200", "none", "8", "1", "Xon"} << 0 << "1200,n,8,1" << 0;
    }
    void derive()
    {
        QFETCH(Texts, texts);
        QFETCH(int, port);
        QFETCH(QString, settings);
        QFETCH(int, handshaking);
        const PortProfile::PortValues v = PortProfile::derive(texts);
        QCOMPARE(v.port, port);
        QCOMPARE(v.settings, settings);
        QCOMPARE(v.handshaking, handshaking);
    }

    void matchEntry_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        const QStringList baud = PortProfile::baud1Entries();
        QTest::newRow("exact") << baud << "9600" << 2;
        QTest::newRow("two trailing blanks") << baud << "9600  " << 2;
        QTest::newRow("leading blank counts") << baud << " 9600" << -1;
        QTest::newRow("case counts") << PortProfile::parityEntries() << "even" << -1;
        // Trailing blanks are ignored on the entry's side too, so "b  " is found by "b"; if
        // several entries fit, the lowest index wins.
        QTest::newRow("entry with blanks") << QStringList{"a ", "b  "} << "b" << 1;
        QTest::newRow("first of equals") << QStringList{"x", "x "} << "x " << 0;
        QTest::newRow("no match") << baud << "300" << -1;
        QTest::newRow("empty text") << baud << "" << -1;
    }
    void matchEntry()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QFETCH(int, index);
        QCOMPARE(PortProfile::matchEntry(entries, text), index);
    }

    void settingsTextTheStandardProfileGivesIsAcceptedByAPort()
    {
        for (const QString& baud : PortProfile::baud1Entries())
            for (const QString& parity : PortProfile::parityEntries())
                for (const QString& bits : PortProfile::bitsEntries())
                    for (const QString& stop : PortProfile::stopBitEntries())
                        QVERIFY2(ComSettings::parse(PortProfile::settingsText(baud, parity, bits, stop)),
                                 qPrintable(baud + parity + bits + stop));
        // Refused are an empty baud rate, a missing fourth field and an unknown parity letter.
        QVERIFY(!ComSettings::parse(",N,8,1"));
        QVERIFY(!ComSettings::parse("9600,N,8"));
        QVERIFY(!ComSettings::parse("9600,X,8,1"));
        // Accepted input is normalised: the leading blank goes and the parity letter becomes a
        // capital.
        QCOMPARE(ComSettings::parse(" 9600,e,7,1.5")->text(), QString("9600,E,7,1.5"));
    }
};

QTEST_APPLESS_MAIN(tst_portprofile)
#include "tst_portprofile.moc"
