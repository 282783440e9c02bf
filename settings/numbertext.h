#pragma once
// How the number-only boxes of the settings pages show a value: the decimal text of the
// leading number of what was typed or received (0 when there is none).
#include <QByteArray>
#include <QString>
#include <optional>

namespace SettingsText {

// Decimal text of a number as the classic conversion writes it: no blank, no trailing zeros.
[[nodiscard]] QString NumberText(double value);

// Whole-number conversion as the classic 16-bit conversion does it (halves to even);
// nothing outside -32768..32767, where it overflows.
[[nodiscard]] std::optional<int> WholeNumber(double value);

// The text a number-only box shows after a change: NumberText(Val(text)).
[[nodiscard]] QString NumberOnly(const QString& text);

} // namespace SettingsText
