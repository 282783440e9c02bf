/*
 * Names the table field that holds each feature's threshold and compares a firmware version with
 * that threshold.
 */
#include "featurethreshold.h"

#include "platform/numeric.h"

namespace {
constexpr double kOldFamily = 90000;
}

QString ThresholdField(FeatureThreshold which)
{
    switch (which) {
    case FeatureThreshold::EEPromelegantloeschen: return QStringLiteral("EEPromelegantlöschenabVer");
    case FeatureThreshold::BMPinPixel: return QStringLiteral("BMPinPixelabVer");
    case FeatureThreshold::Checksum: return QStringLiteral("ChecksumabVer");
    }
    return {};
}

bool NewerVariant(FeatureThreshold which, double version, double threshold)
{
    switch (which) {
    case FeatureThreshold::EEPromelegantloeschen:
        // The clear threshold is compared as a whole number.
        return version <= kOldFamily || double(RoundWhole(threshold)) <= version;
    case FeatureThreshold::BMPinPixel: return version <= kOldFamily || version >= threshold;
    // The "<" here against "<=" above matters at exactly 90000: with a threshold of 90500 the
    // bitmap rule picks the newer variant and the checksum rule the older.
    case FeatureThreshold::Checksum: return version < kOldFamily || version >= threshold;
    }
    return true;
}
