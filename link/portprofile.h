#pragma once
// The PC port's values from the texts of an interface profile (table Schnittstelle, first
// interface), and the entry matching of the profile's combo boxes.
#include <QString>
#include <QStringList>

class Recordset;

namespace PortProfile {

// List entries of cboCom(13) and cboCom(0)..cboCom(4).
const QStringList& comNrEntries(); // "Com 1" .. "Com 6", "(keine)"
const QStringList& baud1Entries();
const QStringList& parityEntries(); // "None", "Space", "Odd", "Even"
const QStringList& bitsEntries();
const QStringList& stopBitEntries();
const QStringList& shakeEntries(); // "XOn / XOff", "RTS / CTS"

// Position of the first entry equal to text, both without trailing blanks; -1 when none
// (the box then keeps its selection).
[[nodiscard]] int matchEntry(const QStringList& entries, const QString& text);

// The stored texts of the first interface.
struct Texts {
    QString comNr, baud1, parity1, bits1, stopBit1, shake1;
};
// From the current record; throws VarnuError without one.
[[nodiscard]] Texts read(const Recordset& schnittstelle);

struct PortValues {
    int port = 0;        // position of the ComNr entry + 1: "Com 1" 1 .. "(keine)" 7; 0 none selected
    QString settings;    // "9600,N,8,1"
    int handshaking = 0; // position of the Shake1 entry + 1; 0 none selected
};
[[nodiscard]] PortValues derive(const Texts& texts);
// From the selected positions and box texts, as the page has them.
[[nodiscard]] int portNumber(int comNrIndex);
[[nodiscard]] QString settingsText(const QString& baud, const QString& parity, const QString& bits,
                                   const QString& stopBits);
[[nodiscard]] int handshaking(int shakeIndex);

} // namespace PortProfile
