#include "textexchange.h"

#include "link/main.h"

namespace SettingsText {

QByteArray Query(const char* query)
{
    QByteArray befehl = query;
    return Main::Getpara(befehl);
}

void Send(const QByteArray& cmd)
{
    QByteArray befehl = cmd; // SendCommand takes the text apart
    (void)Main::SendCommand(befehl, false, false);
}

} // namespace SettingsText
