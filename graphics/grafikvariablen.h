#pragma once
// Globals of the drawing editor (module Variablen, the part the graphics subsystem owns).
namespace Variablen {
inline int iTouchTastenNr = 0;     // touch keys of the running sequence, numbered in emission order
inline bool bFontSync = false;     // the editor copies object attributes into the font controls
inline bool bErsterPaint = true;   // the editor window has not been painted yet
inline bool bRenderFertig = false; // the last render into the off-screen picture finished
inline bool bInvertiert = false;   // inverted attribute last chosen for a terminal text
} // namespace Variablen
