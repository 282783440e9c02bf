#pragma once
// The one rule that picks the older or the newer protocol variant of a feature by the
// terminal's firmware version. Versions above 90000 belong to an older numbering family to
// which the thresholds apply; lower versions always get the newer variant.
#include <QString>

enum class FeatureThreshold {
    EEPromelegantloeschen, // EEPROM clear with progress lines
    BMPinPixel,            // bitmaps in the pixel format
    Checksum               // bus checksums
};

// The field of table Optionen that holds the threshold.
[[nodiscard]] QString ThresholdField(FeatureThreshold which);

// True for the newer variant. Exactly 90000 counts as the old family only for the checksum.
[[nodiscard]] bool NewerVariant(FeatureThreshold which, double version, double threshold);

// As above with the threshold read from the record of Optionen. Throws VarnuError when the
// table or the field cannot be read.
[[nodiscard]] bool NewerVariant(FeatureThreshold which, double version);
