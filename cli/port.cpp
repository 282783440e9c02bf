/*
 * Opens and closes the serial port for one run. openPort takes the line settings from the stored
 * profile, lets the command line override only the port, and leaves the opened port in Link.
 * closePort belongs after the sending: it waits for the output queue to empty before it lets the
 * port go.
 */
#include "port.h"

#include "link/link.h"
#include "link/main.h"
#include "link/portcalls.h"
#include "link/portprofile.h"
#include "link/variablen.h"
#include "platform/commap.h"
#include "platform/qtcomport.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"

namespace Cli {

namespace {

constexpr int kNoPort = 7; // "(keine)"

// The profile Default.schnittstelle names; past the last record the last one, as at start-up.
PortProfile::PortValues storedProfile()
{
    PortProfile::Texts texts;
    try {
        Recordset defaults(QStringLiteral("Default"));
        Recordset profiles(QStringLiteral("Schnittstelle"));
        const QVariant stored = defaults.hasCurrent() ? defaults.Field(QStringLiteral("schnittstelle")) : QVariant();
        if (profiles.RecordCount() > 0) {
            for (profiles.MoveFirst(); !profiles.Eof(); profiles.MoveNext()) {
                // Overwritten for each record until one matches, which is how the last profile
                // remains when none does: with records 1, 2, 3 and a stored 9, texts ends up
                // holding record 3.
                texts = PortProfile::read(profiles);
                if (stored.isValid() && profiles.Field(QStringLiteral("satznr")).toInt() == stored.toInt())
                    break;
            }
        }
    } catch (const VarnuError&) {
        // No profile: the port's own defaults (9600,N,8,1) and no port entry.
    }
    return PortProfile::derive(texts);
}

void applyRs485Wait()
{
    try {
        Recordset optionen(QStringLiteral("Optionen"));
        if (optionen.hasCurrent()) {
            const QVariant ms = optionen.Field(QStringLiteral("rs485wait"));
            if (!ms.isNull())
                Link::instance().setRs485Wait(ms.toLongLong());
        }
    } catch (const VarnuError&) {
        // The default gap stays.
    }
}

} // namespace

PortResult openPort(const PortChoice& choice)
{
    const PortProfile::PortValues profile = storedProfile();
    int port = profile.port;
    // A device path beats a Com number, and either beats the profile's port; the settings stay
    // those of the profile.
    if (!choice.device.isEmpty()) {
        // ComMap takes a device for an entry from VARNU_COM<n>; the path given wins for this run.
        port = 1;
        qputenv("VARNU_COM1", choice.device.toLocal8Bit());
    } else if (choice.comNumber > 0) {
        port = choice.comNumber;
    }
    if (port <= 0 || port >= kNoPort)
        return {false, QStringLiteral("Im gespeicherten Profil ist keine Schnittstelle gewählt; bitte --port angeben")};

    auto* com = new QtComPort;
    Link::instance().setCom1(com);
    applyRs485Wait();
    // Looked up only after the variable above is set, since the path depends on it.
    const QString device = ComMap::devicePath(port);
    // An error while applying the settings ends in the same catch as a failed opening, so a half
    // set up port does not stay in Link.
    try {
        com->setCommPort(port);
        com->setPortOpen(true);
        com->setInputLen(1);
        com->setSettings(profile.settings);
        com->setHandshaking(profile.handshaking);
        com->setRTSEnable(true);
    } catch (const VarnuError& e) {
        QString text = QStringLiteral("Com %1 (%2): %3").arg(port).arg(device, e.description);
        // The hint has to be read before Link lets go of the port below.
        if (!com->lastFailureHint().isEmpty())
            text += QStringLiteral(". ") + com->lastFailureHint();
        Link::instance().setCom1(nullptr);
        return {false, text};
    }
    Variablen::bProgInit = false;
    return {true, {}};
}

bool closePort()
{
    constexpr int kDrainLimitMs = 60000; // 64 KiB at 9600 baud, with room to spare
    if (Main::OutputQueued() > 0)
        (void)Main::Wait(kDrainLimitMs, [] { return Main::OutputQueued() == 0; });
    // Counted again after the wait, and before the port is released, so a queue that is still
    // filled gives false.
    const bool drained = Main::OutputQueued() == 0;
    Link::instance().setCom1(nullptr);
    return drained;
}

} // namespace Cli
