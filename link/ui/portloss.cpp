#include "portloss.h"

#include <memory>

#include "link/link.h"
#include "platform/closerequest.h"
#include "platform/ui/dialogs.h"

namespace PortLoss {
namespace {
std::unique_ptr<Dialogs::Hush> g_hush; // while the broken operation unwinds
} // namespace

QString LostMessage(const QString& hint, bool operationStopped)
{
    QString text = QStringLiteral("Die Verbindung zum Terminal ist unterbrochen: ") + hint;
    if (operationStopped)
        text += QStringLiteral("\nDie laufende Aktion wurde abgebrochen.");
    text += QStringLiteral("\nSobald das Gerät wieder da ist, wird die Schnittstelle von selbst geöffnet.");
    return text;
}

QString RestoredText(const QString& device)
{
    return QStringLiteral("Die Schnittstelle ist wieder geöffnet (%1).").arg(device);
}

void installNotice(QObject* context)
{
    QObject::connect(&Link::instance(), &Link::portLost, context, [](const QString& hint) {
        // Inside an exchange the operation now fails on the closed port; what it would say
        // ("TimeOut", no free bytes) blames the terminal, so it stays quiet until it has ended.
        const bool running = CloseRequest::active();
        if (running && !g_hush)
            g_hush = std::make_unique<Dialogs::Hush>();
        CloseRequest::whenIdle([hint, running] {
            g_hush.reset();
            Dialogs::MsgBox(LostMessage(hint, running), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
        });
    });
}

} // namespace PortLoss
