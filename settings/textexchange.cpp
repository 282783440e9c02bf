#include "textexchange.h"

#include "link/main.h"
#include "link/variablen.h"

namespace SettingsText {

QByteArray Query(const char* query)
{
    Variablen::sBefehl = query;
    Variablen::sBefehl = Main::Getpara(Variablen::sBefehl);
    return Variablen::sBefehl;
}

void Send(const QByteArray& cmd)
{
    Variablen::sBefehl = cmd;
    (void)Main::SendCommand(Variablen::sBefehl, false, false);
}

} // namespace SettingsText
