// The zebu-sim program over a real pty, driven by a small client and its control socket.
#include "lineclient.h"
#include "tests/support/simcontrol.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

const QByteArray E(1, char(27));

// Runs zebu-sim as a child process with its link inside a temporary directory. The destructor body
// runs before the members go, so the process is asked to end, and given five seconds for it,
// before the directory is deleted.
struct Program {
    QTemporaryDir dir;
    QProcess process;
    QString link;
    // Returns true only when the first line printed starts with "zebu-sim: ". The wait also ends
    // when the process quits, so a start with bad arguments fails quickly instead of using up the
    // five seconds.
    bool start(const QStringList& extra)
    {
        link = dir.filePath(QStringLiteral("zebu"));
        process.setProgram(QStringLiteral(VARNU_RUNTIME_DIR "/zebu-sim"));
        process.setArguments(QStringList{QStringLiteral("--link"), link} + extra);
        process.start();
        if (!process.waitForStarted(5000))
            return false;
        // The program says so once the link exists.
        return QTest::qWaitFor([this] { return process.canReadLine() || process.state() != QProcess::Running; }, 5000)
            && process.readLine().startsWith("zebu-sim: ");
    }
    ~Program()
    {
        if (process.state() == QProcess::Running) {
            process.terminate();
            process.waitForFinished(5000);
        }
    }
};

bool black(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

} // namespace

class tst_program : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersQueriesAndDrawsIntoThePng()
    {
        Program sim;
        const QString png = sim.dir.filePath(QStringLiteral("display.png"));
        QVERIFY(sim.start({QStringLiteral("--png"), png, QStringLiteral("--resolution"), QStringLiteral("320x240"),
                           QStringLiteral("--version"), QStringLiteral("91000")}));
        QVERIFY(QFileInfo(sim.link).isSymLink());
        LineClient pc(sim.link);
        QVERIFY(pc.isOpen());
        pc.write(E + "?V");
        QCOMPARE(pc.read(";"), E + "?V91000;");
        pc.write(E + "??");
        const QByteArray info = pc.read("\r\n");
        QVERIFY(info.contains("WIDTH=320"));
        QVERIFY(info.contains("HEIGHT=240"));

        // Lines, rectangles, ellipses, a bitmap and terminal texts, as a drawing is sent.
        pc.write(E + "GC" + E + "GP 0, 239;" + E + "GL 319, 0;" // line
                 + E + "GP 50, 33;" + E + "GfR 10, 58;"         // filled rectangle
                 + E + "GP 150, 150;" + E + "GR 100, 100;"      // rectangle
                 + E + "GP 250, 60;" + E + "GfE 20, 10;"        // filled ellipse
                 + E + "GB200,200,-16,2,FFFF8001;"              // bitmap
                 + E + "GP10,200;" + E + "GF0;" + E + "GZ2,2;" + E + "GA0;" + E + "GTHallo\x04");
        // The program writes the PNG in its own time, so the file is reloaded until it has the
        // right size and shows the bitmap. FFFF8001 is two rows of 16 pixels: FFFF fills row 200
        // from x 200 to 215, and 8001 sets only the ends of row 201, so (215,201) is black and
        // (201,201) stays white.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QImage img(png);
                return !img.isNull() && img.size() == QSize(320, 240) && black(img, 200, 200) && black(img, 215, 201);
            },
            5000));
        const QImage img(png);
        QVERIFY(black(img, 0, 239) && black(img, 319, 0));
        QVERIFY(black(img, 30, 45));
        // GR draws the outline only: (100,120) is on the left edge, (125,125) in the empty middle.
        QVERIFY(black(img, 100, 120) && !black(img, 125, 125));
        // With radii 20 and 10 around (250,60) the ellipse reaches x 230 and y 50, so (231,60) is
        // in and (250,45) is out.
        QVERIFY(black(img, 250, 60) && black(img, 231, 60) && !black(img, 250, 45));
        QVERIFY(!black(img, 201, 201));
        // Counting ink in the 80 by 16 box at the text position shows that text was drawn without
        // tying the test to the shape of the letters.
        int textInk = 0;
        for (int y = 200; y < 216; ++y)
            for (int x = 10; x < 90; ++x)
                textInk += black(img, x, y) ? 1 : 0;
        QVERIFY(textInk > 100);
    }

    void controlInterface()
    {
        Program sim;
        QVERIFY(sim.start({}));
        LineClient pc(sim.link);
        Control ctl(sim.link + QStringLiteral(".ctl"));
        QVERIFY(ctl.isOpen());
        QVERIFY(ctl.ask("help").contains("touch X Y"));
        QVERIFY(ctl.ask("key at a").endsWith("OK\n"));
        QCOMPARE(pc.read("a"), QByteArray("a"));
        QVERIFY(ctl.ask("key matrix 1 3").endsWith("OK\n"));
        QCOMPARE(pc.read(QByteArray(1, char(147))), QByteArray(1, char(147)));
        // ask() returns with the reply, so the fault is set before EWC goes out on the other
        // channel.
        QVERIFY(ctl.ask("fault nak").endsWith("OK\n"));
        pc.write(E + "EWC");
        QCOMPARE(pc.read(QByteArray(1, 21)), QByteArray(1, 21));
        pc.write(E + "2Ohello\r\n" + E + "!P37;");
        // The line and the control socket are separate channels with no common order, so the
        // question is repeated until the output has arrived. The reply shows CR and LF as escapes
        // and then ends with a real newline.
        QVERIFY(QTest::qWaitFor([&] { return ctl.ask("com2out").startsWith("hello\\r\\n\n"); }, 3000));
        const QByteArray state = ctl.ask("state");
        QVERIFY(state.contains("port_p0=37\n"));
        QVERIFY(state.contains("width=240\n"));
        pc.write(E + "GP 0,0;" + E + "GL 3,0;");
        QVERIFY(QTest::qWaitFor([&] { return ctl.ask("display").startsWith("####...."); }, 3000));
        QVERIFY(ctl.ask("com2 in\\r").endsWith("OK\n"));
        pc.write(E + "2I1;");
        QCOMPARE(pc.read("in\r"), QByteArray("in\r"));
        QVERIFY(ctl.ask("fault bogus").startsWith("ERR "));
        QVERIFY(ctl.ask("frobnicate").startsWith("ERR "));
        QVERIFY(ctl.ask("received").contains("\\x1BEWC"));
    }

    void droppedLinkAndCleanExit()
    {
        Program sim;
        QVERIFY(sim.start({}));
        Control ctl(sim.link + QStringLiteral(".ctl"));
        {
            LineClient pc(sim.link);
            // Nothing asks for the link back: after the drop the program restores it by itself,
            // and the test just waits for it.
            QVERIFY(ctl.ask("drop 200").endsWith("OK\n"));
            QVERIFY(QTest::qWaitFor([&] { return pc.hungUp(); }, 3000));
        }
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(sim.link).isSymLink(); }, 3000));
        LineClient again(sim.link);
        again.write(E + "?A");
        QCOMPARE(again.read(";"), E + "?AA=1;");
        sim.process.terminate();
        QVERIFY(sim.process.waitForFinished(5000));
        // terminate() sends SIGTERM, so exit code 0 shows that the program handles the signal and
        // leaves in an orderly way, removing link and socket.
        QCOMPARE(sim.process.exitCode(), 0);
        QVERIFY(!QFileInfo(sim.link).isSymLink());
        QVERIFY(!QFileInfo::exists(sim.link + QStringLiteral(".ctl")));
    }

    void twoTerminalsBehaveAsABus()
    {
        Program sim;
        const QString png = sim.dir.filePath(QStringLiteral("bus.png"));
        // Terminals 0 and 1 share address 3, and terminal 2 has address 5.
        QVERIFY(sim.start({QStringLiteral("--terminals"), QStringLiteral("3,3,5"), QStringLiteral("--png"), png}));
        LineClient pc(sim.link);
        pc.write(E + "!A5;" + E + "?A");
        QCOMPARE(pc.read(";"), E + "?AA=5;");
        pc.write(E + "!A3;" + E + "?A");
        // Both terminals at address 3 answer together, so something arrives but not the proper
        // reply. A garbled answer may lack the semicolon, hence the shorter limit.
        const QByteArray garbled = pc.read(";", 1000);
        QVERIFY(!garbled.isEmpty());
        QVERIFY(garbled != E + "?AA=3;");
        pc.write(E + "!A4;" + E + "?A");
        QCOMPARE(pc.read(";", 300), QByteArray());
        // Only the selected terminal draws; each terminal has its own picture.
        pc.write(E + "!A5;" + E + "GP 0,0;" + E + "GfR 9,9;");
        // The first terminal's picture has the plain name and the later ones get -1 and -2, so
        // address 5, the third in the list, draws into bus-2.png.
        const QString third = sim.dir.filePath(QStringLiteral("bus-2.png"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QImage i(third);
                return !i.isNull() && black(i, 5, 5);
            },
            5000));
        QVERIFY(!black(QImage(png), 5, 5));
        QVERIFY(!black(QImage(sim.dir.filePath(QStringLiteral("bus-1.png"))), 5, 5));
    }

    // A terminal that gets the sum wrong: from the command line for one terminal, then cleared
    // and set again through the control interface.
    void checksumFaultFromTheSwitchAndTheControl()
    {
        // checksum@1 counts terminals from 0 and so hits the one with address 2.
        Program sim;
        QVERIFY(sim.start({QStringLiteral("--terminals"), QStringLiteral("2"), QStringLiteral("--fault"),
                           QStringLiteral("checksum@1")}));
        LineClient pc(sim.link);
        Control ctl(sim.link + QStringLiteral(".ctl"));
        QVERIFY(ctl.isOpen());
        // "C!" then "C?" alone: the sum is ESC C ? = 27 + 67 + 63 = 9D.
        const auto sumOf = [&](int address) {
            pc.write(E + "!A" + QByteArray::number(address) + ";" + E + "C!" + E + "C?");
            return pc.read(";");
        };
        QCOMPARE(sumOf(1), E + "C?9D;");
        // The faulty sum is one too high: 9E instead of 9D.
        QCOMPARE(sumOf(2), E + "C?9E;");
        QCOMPARE(sumOf(2), E + "C?9E;"); // until cleared
        QVERIFY(ctl.ask("fault clear").endsWith("OK\n"));
        QCOMPARE(sumOf(2), E + "C?9D;");
        QVERIFY(ctl.ask("terminal 0").endsWith("OK\n"));
        QVERIFY(ctl.ask("fault checksum").endsWith("OK\n"));
        QCOMPARE(sumOf(1), E + "C?9E;");
        QCOMPARE(sumOf(1), E + "C?9D;"); // once by default

        // There is no terminal 4 here, so the program quits without its ready line and start()
        // returns false.
        Program bad;
        QVERIFY(!bad.start({QStringLiteral("--fault"), QStringLiteral("checksum@4")}));
    }

    void refusesToReplaceAFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
        f.close();
        QProcess p;
        p.start(QStringLiteral(VARNU_RUNTIME_DIR "/zebu-sim"), {QStringLiteral("--link"), path});
        QVERIFY(p.waitForFinished(5000));
        // The program has to give up by itself within the five seconds and with an error code,
        // leaving the file's content as it was.
        QVERIFY(p.exitCode() != 0);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep"));
    }
};

QTEST_GUILESS_MAIN(tst_program)
#include "tst_program.moc"
