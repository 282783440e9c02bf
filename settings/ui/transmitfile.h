#pragma once
// Sending a prepared text file to the terminal: "Datei übertragen" (plain) and
// "Programm-Update" (programming mode first, the terminal's answer judged at the end).

void TransmitFile(bool Firmwareupdate);
