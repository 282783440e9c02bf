#pragma once
// The stream varnu-jetdump writes: the tables it read from a Jet file, for JetImport.
// magic, version, then per table its name, its field names and its rows (each preceded by
// true), closed by false; an empty table name ends the stream.
#include <QtGlobal>

namespace JetDump {
constexpr quint32 kMagic = 0x56414A44; // "VAJD"
constexpr quint16 kVersion = 1;
constexpr int kFailed = 2; // exit code with a German reason on stderr
} // namespace JetDump
