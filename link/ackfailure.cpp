/*
 * Turns the error text of a failed command into the German message shown to the user.
 */
#include "ackfailure.h"

#include "platform/ansi.h"

QString AckFailureMessage(const QByteArray& errorText, const QString& tag, bool flash)
{
    if (IsNak(errorText))
        return flash ? QStringLiteral("Fehler beim Flash") : QStringLiteral("Fehler beim EEPROM");
    return fromAnsi(errorText) + tag;
}
