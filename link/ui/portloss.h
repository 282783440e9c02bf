#pragma once
// The user hears once that com1's device has gone: one message with the cause, after the
// operation it broke has ended (whose own messages about a silent terminal stay unshown).
#include <QString>

class QObject;

namespace PortLoss {

// "Die Verbindung zum Terminal ist unterbrochen: <cause> ..." for the message box.
[[nodiscard]] QString LostMessage(const QString& hint, bool operationStopped);
// What the page "Schnittstelle" shows once the port is open again.
[[nodiscard]] QString RestoredText(const QString& device);

// Connects the message to Link::portLost for as long as context lives.
void installNotice(QObject* context);

} // namespace PortLoss
