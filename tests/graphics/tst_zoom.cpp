// The editor's zoom values at load and when a resolution is applied.
#include <QTest>

#include "graphics/zoom.h"

using namespace graphics;

class tst_zoom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Loading and applying a resolution give slightly different numbers, so both pairs are pinned:
    // 240 x 64 loads with 37 of 137 but is applied with 38 of 136.
    void zoom_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("loadValue");
        QTest::addColumn<int>("loadMax");
        QTest::addColumn<int>("appliedValue");
        QTest::addColumn<int>("appliedMax");
        QTest::newRow("240 x 64") << 240 << 64 << 37 << 137 << 38 << 136;
        QTest::newRow("128 x 128") << 128 << 128 << 30 << 258 << 31 << 255;
        QTest::newRow("640 x 64") << 640 << 64 << 37 << 51 << 38 << 51;
        // The tall display gives a raw value of -8. It is expected unclamped from both functions;
        // raising it to the minimum is left to clampZoom.
        QTest::newRow("640 x 480") << 640 << 480 << -8 << 51 << -8 << 51;
    }
    void zoom()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, loadValue);
        QFETCH(int, loadMax);
        QFETCH(int, appliedValue);
        QFETCH(int, appliedMax);
        const ZoomSetting load = zoomAtLoad(x, y);
        QCOMPARE(load.value, loadValue);
        QCOMPARE(load.maximum, loadMax);
        // The applied pair is also the input of the clamp checks below, which makes the row with
        // -8 exercise the lower limit.
        const ZoomSetting applied = zoomForResolution(x, y);
        QCOMPARE(applied.value, appliedValue);
        QCOMPARE(applied.maximum, appliedMax);
        // The scroll bar never goes below one screen pixel per display pixel.
        QVERIFY(clampZoom(applied.value, applied.maximum) >= ZoomMinimum);
        QVERIFY(clampZoom(applied.value, applied.maximum) <= applied.maximum);
    }
};

QTEST_GUILESS_MAIN(tst_zoom)
#include "tst_zoom.moc"
