#pragma once
// Sending from varnu-cli over the open com1: a stored macro or keyboard table into the terminal's
// EEPROM, a display sequence to the display, each to one terminal or to the active bus terminals
// of table ZEBU.
// Every step is told through report (German, one line each), so that nothing is half-sent
// without saying so.
#include "exitcode.h"
#include "tastaturtabelle.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace Cli {

using Report = std::function<void(const QString& line)>;

// A stored macro as it goes into the terminal.
struct Makro {
    QString name;
    int nummer = 0; // 0..255
    QString text;   // "<ESC>" notation
};

struct MakroLookup {
    std::optional<Makro> makro;
    ExitCode failure = ExitCode::Ok; // Input or Database when no makro
};

// The record named name (table Makro, compared without regard to case, as a bound value), with
// the checks of the macro page: number 0..255, length, no end character inside. Keyboard tables
// are refused here: they go with their own command.
[[nodiscard]] MakroLookup findMakro(const QString& name, const Report& report);

// Writes the macro into the terminal's EEPROM under its number, after asking for the free space.
[[nodiscard]] ExitCode sendMakro(const Makro& makro, bool bus, const Report& report);

struct TabellenLookup {
    std::optional<Tastaturtabelle> tabelle;
    ExitCode failure = ExitCode::Ok; // Input or Database when no tabelle
};

// The matrix or AT table named name (compared without regard to case, as a bound value), its
// command built as the keyboard page builds it from the record; a broken record is refused.
[[nodiscard]] TabellenLookup findTastaturtabelle(const QString& name, const Report& report);

// As "übertragen" of the keyboard pages: after asking for the free space the table is written
// awaiting the acknowledgement and then activated ("EMK" or "EAK"); not activated when refused.
[[nodiscard]] ExitCode sendTastaturtabelle(const Tastaturtabelle& tabelle, bool bus, const Report& report);

// sequence in the "<ESC>" notation. One terminal: the display is cleared ("GC") and the sequence
// follows; with checksum the terminal is asked for its checksum afterwards. Bus: the transmission
// of the window "Terminals auswählen" to the active rows, checksums for the terminals that have one.
[[nodiscard]] ExitCode sendSequence(const QByteArray& sequence, bool bus, bool checksum, const Report& report);

} // namespace Cli
