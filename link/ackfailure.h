#pragma once
// The one reading of a failed acknowledged command (the error text SendCommand leaves behind).
#include <QByteArray>
#include <QString>

namespace Main {
inline constexpr char NakText[] = "EE/Flash";          // the terminal answered NAK
inline constexpr char SilentText[] = "keine Reaktion"; // nothing arrived in time
}

// True when the terminal refused the command (NAK) rather than the line failing.
[[nodiscard]] inline bool IsNak(const QByteArray& errorText) { return errorText == Main::NakText; }

// What the user is told: "Fehler beim EEPROM" (or "… Flash") after a NAK, otherwise the error
// text followed by the tag of the action (" / cmdSetFesttext").
[[nodiscard]] QString AckFailureMessage(const QByteArray& errorText, const QString& tag, bool flash = false);
