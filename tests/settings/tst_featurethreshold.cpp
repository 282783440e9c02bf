/*
 * Feeds a table of feature, version and threshold into NewerVariant and compares the resulting
 * bool, then checks the field name that ThresholdField gives for three features. The table rows
 * come from rule_data() and are played one at a time by rule(); fieldNames() needs no table. The
 * rows are grouped by version range, because the same threshold counts in one range and is ignored
 * in another. The tests share no state, so their order does not matter.
 */
#include <QTest>

#include "settings/featurethreshold.h"

// Test columns are stored by meta type, so the type is declared here before addColumn and QFETCH
// carry it.
Q_DECLARE_METATYPE(FeatureThreshold)

class tst_featurethreshold : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rule_data()
    {
        QTest::addColumn<FeatureThreshold>("which");
        QTest::addColumn<double>("version");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<bool>("newer");
        const auto ee = FeatureThreshold::EEPromelegantloeschen;
        const auto bmp = FeatureThreshold::BMPinPixel;
        const auto cs = FeatureThreshold::Checksum;
        // Below the old family every feature takes the newer variant, whatever the threshold.
        QTest::newRow("ee low version") << ee << 1.23 << 99999.0 << true;
        // 99999 lies far above 1.23, so a plain "version >= threshold" would answer false here;
        // the low version has to be decided before the threshold is looked at.
        QTest::newRow("bmp low version") << bmp << 1.23 << 99999.0 << true;
        QTest::newRow("cs low version") << cs << 1.23 << 99999.0 << true;
        // Exactly 90000: newer for clear and bitmaps, decided by the threshold for checksums.
        QTest::newRow("ee 90000") << ee << 90000.0 << 99999.0 << true;
        QTest::newRow("bmp 90000") << bmp << 90000.0 << 99999.0 << true;
        QTest::newRow("cs 90000 below threshold") << cs << 90000.0 << 90100.0 << false;
        QTest::newRow("cs 90000 at threshold") << cs << 90000.0 << 90000.0 << true;
        // Old family: the threshold decides.
        QTest::newRow("ee below threshold") << ee << 90100.0 << 90200.0 << false;
        QTest::newRow("ee at threshold") << ee << 90200.0 << 90200.0 << true;
        QTest::newRow("ee above threshold") << ee << 90300.0 << 90200.0 << true;
        QTest::newRow("bmp below threshold") << bmp << 90100.0 << 90200.0 << false;
        QTest::newRow("bmp at threshold") << bmp << 90200.0 << 90200.0 << true;
        QTest::newRow("cs below threshold") << cs << 90100.0 << 90200.0 << false;
        QTest::newRow("cs at threshold") << cs << 90200.0 << 90200.0 << true;
        // The clear threshold is rounded to a whole number first (halves to even).
        QTest::newRow("ee threshold rounds down") << ee << 90200.0 << 90200.4 << true;
        // 90200.5 lies midway between 90200 and 90201 and goes to the even one, so version 90200
        // still reaches it. Rounding halves up would give 90201 and turn the result to false.
        QTest::newRow("ee threshold half to even") << ee << 90200.0 << 90200.5 << true;
        QTest::newRow("ee threshold rounds up") << ee << 90200.0 << 90200.6 << false;
        // Bitmaps compare with the raw threshold: 90200 < 90200.4 is false here, while the same
        // numbers give true for the clear feature.
        QTest::newRow("bmp threshold not rounded") << bmp << 90200.0 << 90200.4 << false;
    }
    void rule()
    {
        QFETCH(FeatureThreshold, which);
        QFETCH(double, version);
        QFETCH(double, threshold);
        QFETCH(bool, newer);
        QCOMPARE(NewerVariant(which, version, threshold), newer);
    }

    void fieldNames()
    {
        QCOMPARE(ThresholdField(FeatureThreshold::EEPromelegantloeschen),
                 QString::fromUtf8("EEPromelegantlöschenabVer"));
        QCOMPARE(ThresholdField(FeatureThreshold::BMPinPixel), QStringLiteral("BMPinPixelabVer"));
        QCOMPARE(ThresholdField(FeatureThreshold::Checksum), QStringLiteral("ChecksumabVer"));
    }
};

// No application object is created, as the functions are called directly without an event loop.
// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(tst_featurethreshold)
#include "tst_featurethreshold.moc"
