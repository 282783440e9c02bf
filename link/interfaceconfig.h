#pragma once
// The terminal's two serial interfaces: the fourteen boxes cboCom(0)..cboCom(13) of the page
// "Schnittstelle" (their entries, item data, bound fields, initial texts and defaults) and the
// commands built from the selected entries. Pure: no widgets, no port.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QList>
#include <array>
#include <optional>
#include <variant>

namespace InterfaceConfig {

constexpr int ComboCount = 14;
constexpr int PortBox = 13; // cboCom(13) "Anschluß"

struct ComboSpec {
    int index;           // cboCom(index)
    QString field;       // bound field of table Schnittstelle
    QString initialText; // shown before a profile is bound
    QString label;       // row label of the frame "Einstellung", for messages
    QStringList entries; // list texts (the stored field values)
    QList<int> itemData; // value sent to the terminal, per entry
    int defaultEntry;    // entry chosen by "Standard - Werte"; -1 = not changed
};

// The boxes cboCom(0)..cboCom(13), by index.
[[nodiscard]] const std::array<ComboSpec, ComboCount>& ComboSpecs();
[[nodiscard]] const ComboSpec& Spec(int index);

// "Erste Schnittstelle" holds 13 and 0..5, "Zweite Schnittstelle" 6..12.
[[nodiscard]] bool IsFirstInterface(int index);

// The selected entry of every box (-1 where none matches the box's text).
using Selection = std::array<int, ComboCount>;

// The default selection of one interface (1 or 2) applied to sel: "Standard - Werte".
void ApplyDefaults(Selection& sel, int interfaceNo);

// Either the command text or the German message that names the box without a valid entry.
using Built = std::variant<QByteArray, QString>;

// First interface: ESC "!B" baud,parity,bits,stop,handshake ";" from boxes 0..4.
[[nodiscard]] Built LineCommand1(const Selection& sel);
// ESC "!S" size ";" from box 5.
[[nodiscard]] Built BufferCommand1(const Selection& sel);
// Second interface: ESC "!b" … ";" from boxes 6..10, ESC "!s" size ";" from 11,
// ESC "2I" mode ";" from 12.
[[nodiscard]] Built LineCommand2(const Selection& sel);
[[nodiscard]] Built BufferCommand2(const Selection& sel);
[[nodiscard]] Built ReceiveModeCommand2(const Selection& sel);

// The first box of the list without a selected entry, if any.
[[nodiscard]] std::optional<int> FirstUnselected(const Selection& sel, const QList<int>& boxes);
// "Kein gültiger Wert für „Baudrate“ (Erste Schnittstelle, cboCom(0)) – es wurde nichts gesendet."
[[nodiscard]] QString UnselectedMessage(int index);

// Boxes that "Schnittstelle setzen" needs for each interface (port box included for the first).
[[nodiscard]] QList<int> BoxesOfInterface(int interfaceNo);

[[nodiscard]] QByteArray SaveConfigCommand(); // ESC "EWC", acknowledged
[[nodiscard]] QByteArray ResetCommand();      // ESC "R"
// ESC "2O" followed by the text as it stands (line breaks included, nothing appended).
[[nodiscard]] QByteArray SendCom2Command(const QByteArray& text);

inline const QString NoPortText = QStringLiteral("(keine)");

} // namespace InterfaceConfig
