#pragma once
// The rules of moving macros between table Makro and the terminal: the command texts in
// the "<ESC>" notation, the size limits, the number check and the decoding of an entry read.
#include "settings/terminalmemory.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace MakroTransfer {

constexpr int MaxLaenge = 1023;           // characters of the stored text; the end character makes 1024
constexpr int LangeAntwort = 2050;        // a read reply this long holds an entry of more than 255 characters
constexpr int MacroWriteTimeoutMs = 5000; // the terminal acknowledges a write once the EEPROM holds it
constexpr char EndeZeichen = 3;           // ends a macro in the write command

// 1024 or more characters, counted on the stored text ("<ESC>" counts five).
[[nodiscard]] bool zuLang(const QString& text);
// The terminal would end the macro at a chr(3) inside it and run the rest as commands.
[[nodiscard]] bool enthaeltEndeZeichen(const QString& text);
// The checks of a text before any write to the terminal, in this order: its length, then the end
// character. The message that refuses it, or nothing when it may go out.
[[nodiscard]] std::optional<QString> schreibHindernis(const QString& text);
inline const QString kKeinPlatzText = QStringLiteral("nicht genügend Platz im EEprom");
// A write is refused when the text is longer than the free bytes minus the EEPROM reserve.
[[nodiscard]] inline bool passtInsEEprom(qsizetype laenge, long long freieBytes)
{
    return FitsInEEprom(laenge, freieBytes);
}

// Command texts, placeholder notation, ANSI bytes; the transport expands "<ESC>".
[[nodiscard]] QByteArray schreibBefehl(int nummer, const QString& text);
[[nodiscard]] QByteArray ausfuehrBefehl(int nummer);
[[nodiscard]] QByteArray loeschBefehl(int nummer);
[[nodiscard]] QByteArray leseBefehl(int typ, int nummer);

// Value of a number field when it holds a whole macro number 0..255; nothing otherwise.
[[nodiscard]] std::optional<int> makroNummer(const QString& feld);
// Whether a field holds a number at all (blanks around it allowed).
[[nodiscard]] bool istZahl(const QString& feld);

// Decodes the reply to a read command of entry type typ (1..5) into the stored notation:
// per character four characters skipped, two hexadecimal digits, four more skipped
// (the digits are among them); a "String" or "Makro" loses the terminal's end character;
// chr(27) becomes "<ESC>". Bytes above 127 are read in the ANSI code page.
[[nodiscard]] QString dekodiereEintrag(const QByteArray& antwort, int typ);

// The German name of entry type typ (1..5), "Konfiguration" .. "Bitmap"; the stored names of
// entries read from the terminal take its first letter whatever language the window shows.
[[nodiscard]] QString typName(int typ);
inline constexpr int kTypCount = 5;

// "Terminalmakro" + "_" + "M" + "_" + "007": the name an entry read from the terminal gets.
[[nodiscard]] QString terminalName(const QString& basis, const QString& typText, int nummer);

} // namespace MakroTransfer
