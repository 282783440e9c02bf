/*
 * Resolves a port number to a device path on every call; a blank or missing answer from one source
 * passes the question to the next.
 */
#include "commap.h"

#include <QSqlQuery>
#include <QVariant>

#include "platform/database.h"

namespace ComMap {

QString defaultDevice(int port)
{
    // Port 3 gives /dev/ttyUSB2, port 5 gives /dev/ttyS0.
    if (port >= 1 && port <= 4)
        return QStringLiteral("/dev/ttyUSB%1").arg(port - 1);
    if (port == 5 || port == 6)
        return QStringLiteral("/dev/ttyS%1").arg(port - 5);
    return {};
}

QString devicePath(int port)
{
    if (port < 1 || port > Ports)
        return {};
    const QString env = qEnvironmentVariable(qPrintable(QStringLiteral("VARNU_COM%1").arg(port))).trimmed();
    if (!env.isEmpty())
        return env;
    if (Database::isOpen()) {
        QSqlQuery q(Database::connection());
        q.prepare(QStringLiteral("SELECT Geraet FROM ComGeraet WHERE ComNr = ?"));
        q.addBindValue(port);
        // A failed query, a missing row and a blank Geraet all end in the default device.
        if (q.exec() && q.next()) {
            const QString device = q.value(0).toString().trimmed();
            if (!device.isEmpty())
                return device;
        }
    }
    return defaultDevice(port);
}

} // namespace ComMap
