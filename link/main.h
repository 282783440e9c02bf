#pragma once
// The transport (module Main): the only way the program talks to the terminal.
// All waits sleep in the event loop until the next event; none spins.
#include <QByteArray>
#include <functional>

#include "platform/closerequest.h"

namespace Main {

// Writes cmd (split into 1000-character pieces, "<ESC>" expanded per piece).
// Returns false on success, true on failure. With waitAck, cmd becomes the error text:
// "" after ACK, "EE/Flash" after NAK, "unknown <code>" for another character,
// "keine Reaktion" when nothing arrived, the port's failure text when writing failed
// (closed or vanished port) and "Verbindung belegt" when another exchange was waiting.
[[nodiscard]] bool SendCommand(QByteArray& cmd, bool discardPending, bool waitAck);

// An acknowledged command while the terminal may also be sending text of its own (its second
// interface passing data on): writes cmd as SendCommand does and waits for ACK or NAK, and
// every other byte that arrives, before or after the acknowledgement, goes to passOn as it
// comes instead of being discarded or taken for the answer. Result and error text as with
// SendCommand; when no ACK or NAK came before tmrTimeout ran out, "unknown <code>" of the first
// other byte that came instead, or "keine Reaktion" when nothing came.
bool SendCommandPassingOn(QByteArray& cmd, const std::function<void(const QByteArray&)>& passOn);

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
// Ends early when stop() turns true; it is asked after every event. False when stopped, and
// at once when the program is asked to close.
bool Wait(int ms, const std::function<bool()>& stop = {});

// True while one of the procedures above is running. A user action that would start another
// exchange then is not run (it would share sBefehl and the timeout timer); a procedure entered
// meanwhile returns its failure at once without touching the line.
[[nodiscard]] bool Busy();

// True once the program has been asked to close (window, "Beenden", SIGTERM) while an exchange
// was still running. Every wait above then ends at once as failed, a procedure entered returns
// its failure without touching the line ("Programm wird beendet" for acknowledged commands),
// and a loop of exchanges should stop at its next check.
[[nodiscard]] bool CloseRequested();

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

private:
    CloseRequest::Activity m_activity; // a close waits until the longer exchange has unwound
};

} // namespace Main
