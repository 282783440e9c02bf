/*
 * Opens com1 on a chosen port number and tells the user what went wrong. OpenCom closes, renumbers
 * and opens the port, going on after a failed step, and then cleans up according to the last
 * error. OpenComAtStartup first finds the stored profile, then uses OpenCom, and applies line
 * settings only to a port that has opened. Both depend on bProgInit, which makes OpenCom do
 * nothing while it is set.
 */
#include "opencom.h"

#include <QComboBox>
#include <QVariant>

#include "link/link.h"
#include "link/linklog.h"
#include "link/portprofile.h"
#include "link/variablen.h"
#include "platform/recordset.h"
#include "platform/serialport.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"

namespace {
void warn(const QString& text) { Dialogs::MsgBox(text, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation); }
QString portError(int number) { return QStringLiteral("Schnittstellenfehler ") + QString::number(number); }
} // namespace

int OpenCom(int port, const std::function<void()>& showNoPort)
{
    // This 0 means that nothing was tried, not that the port is open.
    if (Variablen::bProgInit)
        return 0;
    if (!Link::instance().hasPort()) {
        qCWarning(lcLink) << "OpenCom: there is no port to open";
        if (showNoPort)
            showNoPort();
        return ErrNo::PortNotOpen;
    }
    SerialPort& com1 = *Link::instance().com1();
    // Every step runs; the most recent error decides.
    int error = 0;
    try {
        if (com1.PortOpen())
            com1.setPortOpen(false);
    } catch (const VarnuError& e) {
        error = e.number;
    }
    try {
        com1.setCommPort(port);
    } catch (const VarnuError& e) {
        error = e.number;
        warn(portError(e.number));
        // An error of this closing is swallowed so that the refused port number remains the
        // recorded cause.
        try {
            com1.setPortOpen(false);
        } catch (const VarnuError&) {
        }
    }
    try {
        com1.setPortOpen(true);
    } catch (const VarnuError& e) {
        // Replaces an earlier error: if the number was refused but the opening reports
        // PortNotFound, the missing port decides the message below.
        error = e.number;
    }
    if (error == 0)
        return 0;

    // Read before the clean-up below uses the port again.
    const QString hint = com1.lastFailureHint();
    qCWarning(lcLink) << "OpenCom" << port << "failed:" << error << hint;
    try {
        if (error == ErrNo::PortNotFound) {
            warn(QStringLiteral("Schnittstelle nicht vorhanden"));
            com1.setCommPort(0);
        } else if (error == ErrNo::PortInUse) {
            warn(QStringLiteral("Schnittstelle belegt"));
            com1.setCommPort(0);
        } else {
            warn(portError(error));
            com1.setPortOpen(false);
        }
    } catch (const VarnuError& e) {
        qCWarning(lcLink) << "OpenCom clean-up:" << e.number << e.description;
    }
    if (showNoPort)
        showNoPort();
    Q_EMIT Link::instance().portFailure(error, hint);
    return error;
}

int OpenComAtStartup(Recordset& schnittstelle, Recordset& defaults, const StartupHooks& hooks)
{
    // While positioning, bProgInit keeps the reposition from rewriting Default.schnittstelle.
    PortProfile::Texts texts;
    try {
        // Without a current record in defaults the value stays invalid, no profile matches, and
        // the loop runs to the end.
        const QVariant stored = defaults.hasCurrent() ? defaults.Field(QStringLiteral("schnittstelle")) : QVariant();
        schnittstelle.MoveFirst();
        while (schnittstelle.hasCurrent()) {
            // Read before the comparison, so texts holds the last record visited. With satznr 1,
            // 2, 3 and a stored 2 the loop stops on 2; with a stored 9 it runs past 3 and keeps
            // the texts of 3. An empty table leaves the texts empty, which gives port 0.
            texts = PortProfile::read(schnittstelle);
            if (stored.isValid() && schnittstelle.Field(QStringLiteral("satznr")).toInt() == stored.toInt())
                break;
            schnittstelle.MoveNext();
        }
    } catch (const VarnuError& e) {
        qCWarning(lcLink) << "profile not found:" << e.number << e.description;
    }
    // Past the last record the boxes still show the last profile: that one is opened.
    const PortProfile::PortValues values = PortProfile::derive(texts);

    // Must come before OpenCom, which would otherwise return 0 without opening anything.
    Variablen::bProgInit = false;
    const int result = OpenCom(values.port, hooks.showNoPort);
    Variablen::bLinkFehler = result != 0;
    if (result != 0) {
        if (hooks.showSchnittstellePage)
            hooks.showSchnittstellePage();
        return result;
    }
    if (!Link::instance().hasPort())
        return ErrNo::PortNotOpen;
    SerialPort& com1 = *Link::instance().com1();
    try {
        com1.setInputLen(1);
        com1.setSettings(values.settings);
        com1.setHandshaking(values.handshaking);
        com1.setRTSEnable(true);
    } catch (const VarnuError& e) {
        // bLinkFehler stays false on this path, because the port itself did open; only the return
        // value tells of the refused settings.
        qCWarning(lcLink) << "profile settings refused:" << e.number << e.description;
        warn(e.description);
        return e.number;
    }
    return 0;
}

void selectMatchingEntry(QComboBox& box)
{
    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    const int i = PortProfile::matchEntry(entries, box.currentText());
    // Setting the index may raise the change event again; the second call finds the box already on
    // the match and ends there.
    if (i >= 0 && i != box.currentIndex())
        box.setCurrentIndex(i);
}
