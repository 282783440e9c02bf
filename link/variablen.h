#pragma once
// The program's shared globals (module Variablen). Start values are set at start-up.
#include <QByteArray>

namespace Variablen {
inline QByteArray sESC = "<ESC>";   // placeholder prefix of all commands
inline QByteArray sBefehl;          // shared command and reply text (wire text)
inline bool bLinkFehler = false;    // result of the last recorded exchange; true = failure
inline bool bTimeout = false;       // set by the tick of tmrTimeout
inline bool bRS485Pause = false;    // set by every tick of tmrRS485
inline bool bProgInit = true;       // start-up in progress, port not opened yet
inline double dFirmwareVersion = 0; // 0 = not read yet
inline int iFlashStatus = 2;        // 2 unknown, -1 present, 0 absent
inline int iTouchMode = 1;
inline bool bTouchHupe = true;
inline bool bZeichnungGeaendert = false;
inline bool bGefuellt = true;
inline int iAusgangMaske = 255;
inline int iEingangMaske = 255;
inline long long lBMPSchwarzschwelle = 0x808080; // bitmap black threshold (Optionen)
} // namespace Variablen
