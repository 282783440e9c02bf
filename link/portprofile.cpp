/*
 * Turns the stored texts of an interface profile into a port number, a settings text and a
 * handshake number. read fetches the texts from the current record, and derive matches them
 * against the fixed entry lists. Port and handshake come from list positions, so the order of
 * those entries is part of the result.
 */
#include "portprofile.h"

#include <QVariant>

#include "platform/recordset.h"

namespace PortProfile {
namespace {
// Strips spaces only, and only at the end: "9600  " becomes "9600", while a leading blank stays
// and prevents a match.
QString withoutTrailingBlanks(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// The entry text when the stored text matches one, else the stored text as it is.
QString entryText(const QStringList& entries, const QString& text)
{
    const int i = matchEntry(entries, text);
    return i >= 0 ? entries.at(i) : withoutTrailingBlanks(text);
}
} // namespace

const QStringList& comNrEntries()
{
    // portNumber counts from these positions, so a new entry belongs where its number fits: "Com
    // 2" at 1 gives 2.
    static const QStringList l{"Com 1", "Com 2", "Com 3", "Com 4", "Com 5", "Com 6", "(keine)"};
    return l;
}
const QStringList& baud1Entries()
{
    static const QStringList l{"2400", "4800", "9600", "14400", "19200", "38400", "57600", "115200"};
    return l;
}
const QStringList& parityEntries()
{
    static const QStringList l{"None", "Space", "Odd", "Even"};
    return l;
}
const QStringList& bitsEntries()
{
    static const QStringList l{"7", "8"};
    return l;
}
const QStringList& stopBitEntries()
{
    static const QStringList l{"1", "2"};
    return l;
}
const QStringList& shakeEntries()
{
    static const QStringList l{"XOn / XOff", "RTS / CTS"};
    return l;
}

int matchEntry(const QStringList& entries, const QString& text)
{
    const QString wanted = withoutTrailingBlanks(text);
    for (int i = 0; i < entries.size(); ++i)
        if (withoutTrailingBlanks(entries.at(i)) == wanted)
            return i;
    return -1;
}

Texts read(const Recordset& rs)
{
    const auto text = [&](const char* field) {
        return rs.Field(QString::fromLatin1(field)).toString();
    };
    return {text("ComNr"), text("Baud1"), text("Parity1"), text("Bits1"), text("StopBit1"), text("Shake1")};
}

int portNumber(int comNrIndex) { return comNrIndex + 1; }

QString settingsText(const QString& baud, const QString& parity, const QString& bits, const QString& stopBits)
{
    // The first letter is enough because the four parity words begin differently: "19200", "None",
    // "8", "1" give "19200,N,8,1".
    return baud + QLatin1Char(',') + parity.left(1) + QLatin1Char(',') + bits + QLatin1Char(',') + stopBits;
}

// "RTS / CTS" at position 1 gives 2; a text without a match arrives as -1 and gives 0.
int handshaking(int shakeIndex) { return shakeIndex < 0 ? 0 : shakeIndex + 1; }

PortValues derive(const Texts& t)
{
    PortValues v;
    v.port = portNumber(matchEntry(comNrEntries(), t.comNr));
    v.settings = settingsText(entryText(baud1Entries(), t.baud1), entryText(parityEntries(), t.parity1),
                              entryText(bitsEntries(), t.bits1), entryText(stopBitEntries(), t.stopBit1));
    v.handshaking = handshaking(matchEntry(shakeEntries(), t.shake1));
    return v;
}

} // namespace PortProfile
