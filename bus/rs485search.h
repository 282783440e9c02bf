#pragma once
// The bus search and the terminal selection without widgets: the commands, how one probed
// address is judged, the entry limits and the time a search needs at least.
#include <QByteArray>
#include <QString>
#include <functional>

namespace Rs485 {

constexpr int MaxSearchAddress = 127; // single terminals in this dialog
constexpr int AllTerminals = 255;
constexpr int QueryTimeoutMs = 100;      // reply timeout of the search's queries
constexpr int SearchEndTimeoutMs = 1000; // tmrTimeout interval the search leaves behind

// Command texts with the "<ESC>" placeholder, ready for SendCommand.
[[nodiscard]] QByteArray SelectCommand(int address);
[[nodiscard]] QByteArray FoundDisplay(int address);
[[nodiscard]] QByteArray ConflictDisplay(int address);

[[nodiscard]] QString Beschreibung(int address); // "(Anzeige Nr.<a>)"

enum class AddressVerdict { NotPresent, Found, Failure };
// The "?A" reply as Getpara returned it: "TimeOut" on failure means nobody answered; any other
// failure, or an address (from the third character on) other than the probed one, is a failure.
[[nodiscard]] AddressVerdict JudgeAddressReply(int address, const QByteArray& reply, bool failed);

// The "?V" check fails on "TimeOut" and on a reply that is exactly a blank followed by the
// decimal text of its own value (what a garbled or empty version gives).
[[nodiscard]] bool VersionCheckFails(const QByteArray& reply);

// One row of ctlZebuSuchListe and what the search does for it on the line.
struct SearchRow {
    int address = 0;
    QString beschreibung;
    QString testergebnis;     // "ok", "nicht vorhanden", "Fehler/Kollision"
    QByteArray rueckgabewert; // reply of the last query
    int checksummenfaehig = 0;
    bool checked = false;
    bool red = false;          // a failure
    bool showFound = false;    // send FoundDisplay
    bool showConflict = false; // send ConflictDisplay (after FoundDisplay when both)
    bool reopenPort = false;
};

// The row for one address. versionReply is only looked at when the address was found;
// checksumNewer applies the ChecksumabVer rule to a version.
[[nodiscard]] SearchRow EvaluateProbe(int address, const QByteArray& addressReply, bool addressFailed,
                                      const QByteArray& versionReply, const std::function<bool(double)>& checksumNewer);

// txtmaxZebu when left: above 127 "127", below 0 "0", otherwise unchanged.
[[nodiscard]] QString LimitMaxZebu(const QString& text);
// The upper address of a search: the whole-number value of txtmaxZebu within 0..127 (text
// that is no number searches address 0 only).
[[nodiscard]] int SearchUpperAddress(const QString& text);
// The spin button of txtZebuAktiv: one down (not below 0), one up (not above 127).
[[nodiscard]] QString SpinDown(const QString& text);
[[nodiscard]] QString SpinUp(const QString& text);

// The least time a search of 0..upper takes when `found` of those addresses answer: every
// unanswered address waits its query timeout; a bus pause ends at the next tick of the periodic
// tmrRS485, which can come at once, so pauses and answered queries count nothing.
[[nodiscard]] double SearchMinimumMs(int upper, int found);

} // namespace Rs485
