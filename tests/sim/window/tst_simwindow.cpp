// The zebu-sim window: the display enlarged, touch keys under the mouse, typed AT keys, matrix buttons.
#include "simwindow.h"

#include "sim/zebusim.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zebu;

namespace {
const QByteArray E(1, char(27));
}

class tst_simwindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheDisplayAndTakesInput()
    {
        SimConfig c;
        // The test feeds the simulator directly and reads what it sent, so no link is needed.
        c.openLink = false;
        ZebuSim sim(c);
        SimWindow w(&sim, 2);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* screen = w.findChild<QWidget*>(QStringLiteral("screen"));
        QVERIFY(screen);

        // Draws a filled rectangle from 10,10 to 20,20 and defines a touch key over 50,14 to
        // 109,43 with the hex code 41, which is "A".
        sim.feed(E + "GP 10,10;" + E + "GfR 20,20;" + E + "PK0,50,14,109,43,41,2;" + E + "PE2;");
        QApplication::processEvents();
        // Display pixel 15,15 lies inside the rectangle and maps to 4 + 15 * 2 = 34 in the
        // picture; pixel 30,5 lies outside and must stay light.
        const QImage shot = screen->grab().toImage();
        // 2 x enlargement, 4 pixels of margin
        QCOMPARE(qGray(shot.pixel(4 + 15 * 2, 4 + 15 * 2)) < 128, true);
        QCOMPARE(qGray(shot.pixel(4 + 30 * 2, 4 + 5 * 2)) > 128, true);

        sim.clearSent();
        // Display point 60,20 is inside the touch key.
        QTest::mousePress(screen, Qt::LeftButton, {}, QPoint(4 + 60 * 2, 4 + 20 * 2));
        QCOMPARE(sim.sent(), QByteArray("A")); // touch mode 2: code on press
        QTest::mouseRelease(screen, Qt::LeftButton, {}, QPoint(4 + 60 * 2, 4 + 20 * 2));
        QCOMPARE(sim.sent(), QByteArray("A"));

        auto* at = w.findChild<QLineEdit*>(QStringLiteral("atField"));
        QVERIFY(at);
        sim.clearSent();
        QTest::keyClicks(at, QStringLiteral("xy"));
        QCOMPARE(sim.sent(), QByteArray("xy"));
        // The field only passes keys on; it must not collect what was typed.
        QVERIFY(at->text().isEmpty());

        auto* key = w.findChild<QPushButton*>(QStringLiteral("matrix(25)")); // row 1, column 3
        QVERIFY(key);
        sim.clearSent();
        key->click();
        QCOMPARE(sim.sent(), QByteArray(1, char(147)));
    }
};

// Widgets need a QApplication, so the variant without an application object would not do here.
QTEST_MAIN(tst_simwindow)
#include "tst_simwindow.moc"
