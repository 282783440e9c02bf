/*
 * Checks how a Selection, one entry index per combo box with -1 for none, becomes the commands for
 * the terminal's two interfaces. The builders return a variant: the command bytes, or a message
 * when a box they need has no entry. Most command rows start from the defaults and change a few
 * boxes, so a row shows which field of the command a box controls.
 */
#include <QTest>

#include "link/interfaceconfig.h"

using namespace InterfaceConfig;

// Commands of the terminal's two interfaces, built from the selected entries of cboCom.
class tst_interfaceconfig : public QObject {
    Q_OBJECT

    static Selection defaults()
    {
        Selection sel;
        // Starting from -1 lets a box that gets no default show up as unselected. PortBox is set
        // by hand because ApplyDefaults for interface 2 leaves it alone, as specsAndDefaults
        // shows.
        sel.fill(-1);
        ApplyDefaults(sel, 1);
        ApplyDefaults(sel, 2);
        sel[PortBox] = 0;
        return sel;
    }
    // An unknown text gives -1, an unselected box, so a misspelt entry in a row ends in "refused"
    // instead of a wrong command.
    static int entry(int box, const QString& text) { return int(Spec(box).entries.indexOf(text)); }
    static QByteArray cmd(const Built& b)
    {
        return std::holds_alternative<QByteArray>(b) ? std::get<QByteArray>(b) : QByteArray("refused");
    }

private Q_SLOTS:
    void commands_data()
    {
        QTest::addColumn<QList<int>>("boxes"); // box, entry index pairs changed from the defaults
        QTest::addColumn<int>("which");        // 0 !B, 1 !S, 2 !b, 3 !s, 4 2I
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("defaults !B") << QList<int>{} << 0 << QByteArray("<ESC>!B19200,0,8,1,0;");
        QTest::newRow("defaults !S") << QList<int>{} << 1 << QByteArray("<ESC>!S16384;");
        QTest::newRow("defaults !b") << QList<int>{} << 2 << QByteArray("<ESC>!b9600,0,8,1,0;");
        QTest::newRow("defaults 2I") << QList<int>{} << 4 << QByteArray("<ESC>2I0;");
        // Box by box this gives 9600, Odd as 2, 7 bits, 2 stop bits and RTS / CTS as 1, hence
        // !b9600,2,7,2,1. None and XOn / XOff, the defaults, are both sent as 0.
        QTest::newRow("second: 9600 Odd 7 2 RTS")
            << QList<int>{6, entry(6, "9600"), 7,  entry(7, "Odd"),       8, entry(8, "7"),
                          9, entry(9, "2"),    10, entry(10, "RTS / CTS")}
            << 2 << QByteArray("<ESC>!b9600,2,7,2,1;");
        // The entry's size goes out in bytes: 2 k is 2 * 1024 = 2048.
        QTest::newRow("second: 2 k") << QList<int>{11, entry(11, "2 k")} << 3 << QByteArray("<ESC>!s2048;");
        QTest::newRow("second: empfangen") << QList<int>{12, entry(12, "empfangen")} << 4 << QByteArray("<ESC>2I1;");
        QTest::newRow("first: 115200 Even 7 2 RTS")
            << QList<int>{0, entry(0, "115200"), 1, entry(1, "Even"), 2, 0, 3, 1, 4, 1} << 0
            << QByteArray("<ESC>!B115200,3,7,2,1;");
        QTest::newRow("second baud list starts at 1200") << QList<int>{6, 0} << 2 << QByteArray("<ESC>!b1200,0,8,1,0;");
    }
    void commands()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(int, which);
        QFETCH(QByteArray, expected);
        Selection sel = defaults();
        // Takes the list in pairs; an empty list leaves the defaults as they are.
        for (int k = 0; k + 1 < boxes.size(); k += 2)
            sel[boxes[k]] = boxes[k + 1];
        // The order here has to match the numbers used in the column "which".
        const Built built[] = {LineCommand1(sel), BufferCommand1(sel), LineCommand2(sel), BufferCommand2(sel),
                               ReceiveModeCommand2(sel)};
        QCOMPARE(cmd(built[which]), expected);
    }

    void otherCommands()
    {
        // The builders write the escape character as the text <ESC>; Main::SendCommand turns it
        // into the byte 0x1b.
        QCOMPARE(SaveConfigCommand(), QByteArray("<ESC>EWC"));
        QCOMPARE(ResetCommand(), QByteArray("<ESC>R"));
        QCOMPARE(SendCom2Command("ABC\r\n"), QByteArray("<ESC>2OABC\r\n"));
    }

    void refusesBoxWithoutEntry()
    {
        Selection sel = defaults();
        sel[1] = -1; // stored parity matches no entry
        const Built b = LineCommand1(sel);
        QVERIFY(std::holds_alternative<QString>(b));
        const QString msg = std::get<QString>(b);
        QVERIFY2(msg.contains("Parity") && msg.contains("cboCom(1)") && msg.contains("Erste Schnittstelle"),
                 qPrintable(msg));
        QCOMPARE(FirstUnselected(sel, BoxesOfInterface(1)).value_or(-1), 1);
        // The gap in box 1 belongs to the first interface, so a search over the second one's boxes
        // finds nothing.
        QVERIFY(!FirstUnselected(sel, BoxesOfInterface(2)));
        sel[12] = -1;
        QVERIFY(std::get<QString>(ReceiveModeCommand2(sel)).contains("Zweite Schnittstelle"));
    }

    void specsAndDefaults()
    {
        // Both lists are read with the same index, so a difference in length would leave an entry
        // without its value.
        for (const ComboSpec& s : ComboSpecs())
            QCOMPARE(s.entries.size(), s.itemData.size());
        QCOMPARE(Spec(13).itemData.last(), 0); // "(keine)"
        QCOMPARE(Spec(13).entries.last(), NoPortText);
        Selection sel;
        sel.fill(-1);
        ApplyDefaults(sel, 2);
        QCOMPARE(sel[0], -1); // the first interface is not touched
        QCOMPARE(Spec(6).entries.at(sel[6]), QString("9600"));
        QCOMPARE(sel[PortBox], -1);
    }
};

QTEST_APPLESS_MAIN(tst_interfaceconfig)
#include "tst_interfaceconfig.moc"
