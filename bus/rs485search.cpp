/*
 * Builds the command texts of the bus search and turns the raw replies of a probe into one result
 * row, without touching the line or a widget. EvaluateProbe() judges the address reply first and
 * then the version; the flags in its row tell the caller what to show, what to send and whether to
 * reopen the port. The helpers for the entry fields work on text and read it as a number through
 * Val(). Nothing here keeps state between calls.
 */
#include "rs485search.h"

#include <algorithm>
#include <cmath>

#include "platform/numeric.h"

namespace Rs485 {

QByteArray SelectCommand(int address) { return "<ESC>!A" + QByteArray::number(address) + ";"; }

QByteArray FoundDisplay(int address)
{
    return "<ESC>GC<ESC>GP50,150;<ESC>GF8;<ESC>GZ3,3;<ESC>GA0;<ESC>GT Adresse : <ESC>GP130,90;<ESC>GT"
        + QByteArray::number(address);
}

QByteArray ConflictDisplay(int address)
{
    return "<ESC>GC<ESC>GP10,150;<ESC>GF8;<ESC>GZ3,3;<ESC>GA0;<ESC>GTKonflikt ! <ESC>GP20,90;<ESC>GTAdresse : "
        + QByteArray::number(address);
}

QString Beschreibung(int address) { return QStringLiteral("(Anzeige Nr.%1)").arg(address); }

AddressVerdict JudgeAddressReply(int address, const QByteArray& reply, bool failed)
{
    if (failed)
        return reply == "TimeOut" ? AddressVerdict::NotPresent : AddressVerdict::Failure;
    // The first two characters are skipped and the rest is read as the number, so for address 17
    // the digits 17 must start at the third character.
    const double value = Val(reply.mid(2));
    return RoundWhole(value) == address ? AddressVerdict::Found : AddressVerdict::Failure;
}

namespace {
// The decimal text of a number as the classic Str gives it for the version check.
QByteArray decimalText(double v)
{
    // Whole numbers are written without point or exponent; the bound also keeps the cast within
    // qlonglong. Others get up to 15 significant digits, so 2.5 gives "2.5".
    if (v == std::floor(v) && std::abs(v) < 1e15)
        return QByteArray::number(qlonglong(v));
    return QByteArray::number(v, 'g', 15);
}
} // namespace

bool VersionCheckFails(const QByteArray& reply)
{
    if (reply == "TimeOut")
        return true;
    const double v = Val(reply);
    // The match is exact: " 2.5" fails the check, while "2.5" without the blank and " 2.50" with
    // its extra digit both pass.
    return reply == " " + decimalText(v);
}

SearchRow EvaluateProbe(int address, const QByteArray& addressReply, bool addressFailed, const QByteArray& versionReply,
                        const std::function<bool(double)>& checksumNewer)
{
    SearchRow row;
    row.address = address;
    row.beschreibung = Beschreibung(address);
    switch (JudgeAddressReply(address, addressReply, addressFailed)) {
    case AddressVerdict::NotPresent:
        row.testergebnis = QStringLiteral("nicht vorhanden");
        row.rueckgabewert = "TimeOut";
        return row;
    case AddressVerdict::Failure:
        row.testergebnis = QStringLiteral("Fehler/Kollision");
        row.rueckgabewert = addressReply;
        row.red = true;
        row.showConflict = true;
        row.reopenPort = true;
        return row;
    case AddressVerdict::Found: break;
    }
    const bool versionFailed = VersionCheckFails(versionReply);
    row.testergebnis = QStringLiteral("ok");
    row.rueckgabewert = versionReply;
    row.showFound = true;
    row.checked = !versionFailed;
    // An empty checksumNewer is tested before it would be called and gives 0. The whole && chain
    // is the condition of the ?: here.
    row.checksummenfaehig = !versionFailed && checksumNewer && checksumNewer(Val(versionReply)) ? 1 : 0;
    if (versionFailed) {
        // The row keeps "ok" and the version text, but counts as a failure.
        row.red = true;
        row.showConflict = true;
        row.reopenPort = true;
    }
    return row;
}

namespace {
long long whole(const QString& text) { return RoundWhole(Val(text)); }
} // namespace

QString LimitMaxZebu(const QString& text)
{
    // Compares the unrounded value, so 127.4 becomes "127" and -0.3 becomes "0". Text within the
    // limits is returned as typed, not normalised.
    const double v = Val(text);
    if (v > MaxSearchAddress)
        return QString::number(MaxSearchAddress);
    if (v < 0)
        return QStringLiteral("0");
    return text;
}

// Clamps while the value is still a long long, so a huge entry ends at 127 instead of overflowing
// the int.
int SearchUpperAddress(const QString& text) { return int(std::clamp<long long>(whole(text), 0, MaxSearchAddress)); }

QString SpinDown(const QString& text)
{
    // Only the lower end is held here: 0 stays 0, while 200 gives 199.
    const long long v = whole(text) - 1;
    return v < 0 ? QStringLiteral("0") : QString::number(v);
}

QString SpinUp(const QString& text)
{
    const long long v = whole(text) + 1;
    return v > MaxSearchAddress ? QString::number(MaxSearchAddress) : QString::number(v);
}

// The + 1 counts address 0. With upper = 10 and 3 terminals found, 8 addresses stay silent, which
// makes 800 ms.
double SearchMinimumMs(int upper, int found) { return double(upper + 1 - found) * QueryTimeoutMs; }

} // namespace Rs485
