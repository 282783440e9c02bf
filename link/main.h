#pragma once
// The transport (module Main): the only way the program talks to the terminal.
// All waits sleep in the event loop until the next event; none spins.
#include <QByteArray>
#include <functional>

namespace Main {

// Writes cmd (split into 1000-character pieces, "<ESC>" expanded per piece).
// Returns false on success, true on failure. With waitAck, cmd becomes the error text:
// "" after ACK, "EE/Flash" after NAK, "unknown <code>" for another character,
// "keine Reaktion" when nothing arrived, the port's failure text when writing failed
// (closed or vanished port) and "Verbindung belegt" when another exchange was waiting.
[[nodiscard]] bool SendCommand(QByteArray& cmd, bool discardPending, bool waitAck);

// Sends ESC + query, returns the reply without echo and ";" or "TimeOut".
// query becomes ESC + query. bLinkFehler holds the failure flag. A port failure (closed,
// vanished) also gives "TimeOut" with bLinkFehler set, at once; nothing is thrown.
[[nodiscard]] QByteArray Getpara(QByteArray& query, int timeoutMs = 500);

// With a one-character terminator reads up to it (excluded); with an empty terminator
// until the line has been quiet for 100 ms. Returns true on timeout or error. The silence
// timeout restarts with every character. A read collects at most 64 KiB: a terminated read
// fails with "TimeOut" there, a free-text read ends with what it has.
[[nodiscard]] bool ReadResponse(QByteArray& reply, const QByteArray& terminator);

[[nodiscard]] QByteArray ExpandEsc(const QByteArray& text);
[[nodiscard]] qint16 ComputeChecksum(const QByteArray& text);
void WaitRs485Gap();

// Lets ms milliseconds pass, sleeping in the event loop (the user interface stays responsive).
// Ends early when stop() turns true; it is asked after every event. False when stopped.
bool Wait(int ms, const std::function<bool()>& stop = {});

// True while one of the procedures above is running. A user action that would start another
// exchange then is not run (it would share sBefehl and the timeout timer); a procedure entered
// meanwhile returns its failure at once without touching the line.
[[nodiscard]] bool Busy();

// True when com1 exists and is open (what "send" checks before it converts a drawing).
[[nodiscard]] bool PortOpen();

// Keeps Busy() true across a longer exchange made of several of the procedures above and
// pauses between them (a file transfer): user actions meanwhile are refused as during one
// wait. The procedures themselves still run for the holder.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

} // namespace Main
