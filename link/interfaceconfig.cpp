/*
 * One table of box descriptions drives this code: defaults, validity checks, messages and commands
 * look up a box by its index. A selection holds positions in the entry lists, not values; the
 * command builders check those positions, translate them into item data and join the results.
 * Nothing is sent from here: the caller gets either the bytes or a message text.
 */
#include "interfaceconfig.h"

#include "variablen.h"

namespace InterfaceConfig {

namespace {
// Derives the item data from the texts, so "9600" becomes 9600; a text that is not a number would
// silently become 0.
QList<int> sameNumbers(const QStringList& entries)
{
    QList<int> data;
    for (const QString& e : entries)
        data << e.toInt();
    return data;
}

// Order matters in these lists: entry k is paired with item data k, so choosing "Odd" sends 2.
const QStringList parity{"None", "Space", "Odd", "Even"};
const QStringList bits{"7", "8"};
const QStringList stop{"1", "2"};
const QStringList shake{"XOn / XOff", "RTS / CTS"};
const QStringList buffer{"1 k", "2 k", "4 k", "8 k", "16 k"};
const QList<int> bufferData{1024, 2048, 4096, 8192, 16384};
const QStringList baud1{"2400", "4800", "9600", "14400", "19200", "38400", "57600", "115200"};
const QStringList baud2{"1200", "2400", "4800", "9600", "14400", "19200", "38400", "57600"};

std::array<ComboSpec, ComboCount> makeSpecs()
{
    // Rows must stay in index order, because Spec takes a row by its position. The last number is
    // a position as well: 4 in baud1 means 19200, while 3 in baud2 means 9600.
    return {{
        {0, "Baud1", "(Baudrate)", "Baudrate", baud1, sameNumbers(baud1), 4},
        {1, "Parity1", "(Parity)", "Parity", parity, {0, 1, 2, 3}, 0},
        {2, "Bits1", "(Anzahl Bits)", "Anzahl Bits", bits, {7, 8}, 1},
        {3, "StopBit1", "(Stop-Bits)", "Stop-Bits", stop, {1, 2}, 0},
        {4, "Shake1", "(Handshake)", "Handshake", shake, {0, 1}, 0},
        {5, "Puffer1", "(Puffer)", "Puffer", buffer, bufferData, 4},
        {6, "Baud2", "(Baudrate)", "Baudrate", baud2, sameNumbers(baud2), 3},
        {7, "Parity2", "(Parity)", "Parity", parity, {0, 1, 2, 3}, 0},
        {8, "Bits2", "(Anzahl Bits)", "Anzahl Bits", bits, {7, 8}, 1},
        {9, "Stopbit2", "(Stop-Bits)", "Stop-Bits", stop, {1, 2}, 0},
        {10, "Shake2", "(Handshake)", "Handshake", shake, {0, 1}, 0},
        {11, "Puffer2", "(Puffer)", "Puffer", buffer, bufferData, 4},
        {12, "RecCom2", "(Betriebsart)", "Betriebsart", {"aus", "empfangen", "empf. & Puffer löschen"}, {0, 1, 2}, 0},
        {13,
         "ComNr",
         "(Anschluß)",
         "Anschluß",
         {"Com 1", "Com 2", "Com 3", "Com 4", "Com 5", "Com 6", "(keine)"},
         {1, 2, 3, 4, 5, 6, 0},
         -1},
    }};
}

// The item data of the selected entries of the boxes, joined by ",", or the message.
Built joined(const Selection& sel, const QByteArray& mnemonic, const QList<int>& boxes)
{
    // Checking first keeps the at() below in range, provided each row has as many item data as
    // entries.
    if (const auto bad = FirstUnselected(sel, boxes))
        return UnselectedMessage(*bad);
    QByteArray cmd = Variablen::sESC + mnemonic;
    for (int k = 0; k < boxes.size(); ++k) {
        const int i = boxes[k];
        if (k > 0)
            cmd += ",";
        // With the defaults of the first interface, positions 4, 0, 1, 0, 0 become "19200,0,8,1,0"
        // between the mnemonic "!B" and the closing ";".
        cmd += QByteArray::number(Spec(i).itemData.at(sel[i]));
    }
    return cmd + ";";
}
} // namespace

const std::array<ComboSpec, ComboCount>& ComboSpecs()
{
    static const std::array<ComboSpec, ComboCount> specs = makeSpecs();
    return specs;
}

const ComboSpec& Spec(int index) { return ComboSpecs().at(index); }

// The port box has number 13 yet belongs to the first interface, so a plain range test would miss
// it.
bool IsFirstInterface(int index) { return index == PortBox || (index >= 0 && index <= 5); }

void ApplyDefaults(Selection& sel, int interfaceNo)
{
    // The port box has default -1 and keeps its selection. An interface number other than 1 is
    // treated as the second interface.
    for (const ComboSpec& s : ComboSpecs())
        if (s.defaultEntry >= 0 && IsFirstInterface(s.index) == (interfaceNo == 1))
            sel[s.index] = s.defaultEntry;
}

std::optional<int> FirstUnselected(const Selection& sel, const QList<int>& boxes)
{
    // The order of the list decides which box is reported when several are invalid.
    for (int i : boxes)
        if (sel[i] < 0 || sel[i] >= Spec(i).entries.size())
            return i;
    return std::nullopt;
}

QString UnselectedMessage(int index)
{
    const ComboSpec& s = Spec(index);
    const QString frame =
        IsFirstInterface(index) ? QStringLiteral("Erste Schnittstelle") : QStringLiteral("Zweite Schnittstelle");
    return QStringLiteral("Kein gültiger Wert für „%1“ (%2, cboCom(%3)) – es wurde nichts gesendet.")
        .arg(s.label, frame)
        .arg(index);
}

QList<int> BoxesOfInterface(int interfaceNo)
{
    if (interfaceNo == 1)
        return {0, 1, 2, 3, 4, 5, PortBox};
    return {6, 7, 8, 9, 10, 11, 12};
}

Built LineCommand1(const Selection& sel) { return joined(sel, "!B", {0, 1, 2, 3, 4}); }
Built BufferCommand1(const Selection& sel) { return joined(sel, "!S", {5}); }
Built LineCommand2(const Selection& sel) { return joined(sel, "!b", {6, 7, 8, 9, 10}); }
Built BufferCommand2(const Selection& sel) { return joined(sel, "!s", {11}); }
Built ReceiveModeCommand2(const Selection& sel) { return joined(sel, "2I", {12}); }

QByteArray SaveConfigCommand() { return Variablen::sESC + "EWC"; }
QByteArray ResetCommand() { return Variablen::sESC + "R"; }
QByteArray SendCom2Command(const QByteArray& text) { return Variablen::sESC + "2O" + text; }

} // namespace InterfaceConfig
