#pragma once
// The stream varnu-jetdump writes: the tables it read from a Jet file, for JetImport.
// magic, version, then per table asked for: its name and state (quint8); a missing table ends
// there, an unreadable one gives its reason; a found one gives the number of rows its
// definition records (quint32), its field names, its rows (each preceded by true), false, and
// why the read stopped early (empty when it reached the end). An empty table name ends the stream.
#include <QtGlobal>

namespace JetDump {
constexpr quint32 kMagic = 0x56414A44; // "VAJD"
constexpr quint16 kVersion = 2;
constexpr int kFailed = 2; // exit code with a German reason on stderr

enum class TableState : quint8 { Found = 0, Missing = 1, Unreadable = 2 };
} // namespace JetDump
