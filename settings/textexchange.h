#pragma once
// The two exchanges the settings pages make through the shared command text sBefehl.
#include <QByteArray>

namespace SettingsText {

// sBefehl = query; sBefehl = Getpara(sBefehl); returns the reply ("TimeOut" after a timeout).
[[nodiscard]] QByteArray Query(const char* query);

// sBefehl = cmd, sent without acknowledgement; the result is not judged.
void Send(const QByteArray& cmd);

} // namespace SettingsText
