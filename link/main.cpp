#include "main.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "link/ackfailure.h"
#include "link/link.h"
#include "link/linklog.h"
#include "link/replytimeout.h"
#include "link/variablen.h"
#include "platform/ansi.h"
#include "platform/serialport.h"
#include "platform/varnuerror.h"

namespace Main {
namespace {

constexpr int PieceSize = 1000;
constexpr char Esc = 27;
constexpr char Ack = 6;
constexpr char Nak = 21;
// What one read collects at most; a terminal that floods without pause ends the read here.
constexpr int ReadCap = 64 * 1024;
constexpr int QuietMs = 100;
// Kernel output queues drain without an event; the drain wait looks again this often.
constexpr int DrainPollMs = 10;
const QByteArray ClosingText = "Programm wird beendet";

int g_depth = 0;  // > 0 while a procedure of this module runs
int g_scopes = 0; // > 0 while a BusyScope lives

bool closing() { return CloseRequest::requested(); }

// Marks a procedure of this module as running; a second one entered meanwhile is refused, and
// so is every one once the program is closing.
struct Entry {
    bool refused;
    bool closing;
    CloseRequest::Activity activity;
    Entry() : refused(g_depth > 0 || Main::closing()), closing(Main::closing())
    {
        if (closing)
            qCDebug(lcLink) << "terminal exchange refused: the program is closing";
        else if (refused)
            qCWarning(lcLink) << "terminal exchange refused: another one is still waiting";
        else
            ++g_depth;
    }
    ~Entry()
    {
        if (!refused)
            --g_depth;
    }
};

SerialPort& port()
{
    SerialPort* p = Link::instance().com1();
    if (!p)
        throw VarnuError(ErrNo::PortNotOpen, QStringLiteral("Schnittstelle nicht geöffnet"));
    return *p;
}

// One pass of a wait: lets the user interface run and sleeps until the next event (a timer
// tick, received characters, written output, user input).
void pass() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

void drainWait(SerialPort& p)
{
    if (p.OutBufferCount() <= 0 || Variablen::bTimeout)
        return;
    QTimer& t = Link::instance().tmrTimeout();
    // The wait ends on the tick of tmrTimeout; without a running countdown it would never end.
    if (!t.isActive())
        t.start();
    QTimer poll;
    poll.start(DrainPollMs);
    while (p.OutBufferCount() > 0 && !Variablen::bTimeout && !closing())
        pass();
}

// Writes one text as it stands now: placeholder expanded, countdown of tmrTimeout (re)started.
void write(SerialPort& p, QByteArray& text)
{
    text = ExpandEsc(text);
    p.Output(text);
    Link::instance().tmrTimeout().start();
}

bool sendCommand(QByteArray& cmd, bool discardPending, bool waitAck)
{
    SerialPort* p = nullptr;
    try {
        p = &port();
        if (discardPending)
            p->setOutBufferCount(0);
        else
            drainWait(*p);
        if (closing()) {
            if (waitAck)
                cmd = ClosingText;
            return true;
        }

        // Each 1000-character piece waits for the output to drain and is expanded on its own,
        // so a placeholder across a boundary goes out literally. A failing piece fails the text.
        while (cmd.size() > PieceSize) {
            QByteArray piece = cmd.left(PieceSize);
            drainWait(*p);
            write(*p, piece);
            cmd.remove(0, PieceSize);
        }

        write(*p, cmd);
        if (!waitAck)
            return false;

        QTimer& t = Link::instance().tmrTimeout();
        p->setInBufferCount(0);
        Variablen::bTimeout = false;
        p->setRThreshold(0);
        while (p->InBufferCount() == 0 && t.isActive() && !closing())
            pass();
        if (closing()) {
            p->setRThreshold(1);
            cmd = ClosingText;
            return true;
        }

        const int inputLen = p->InputLen();
        p->setInputLen(1);
        const QByteArray c = p->Input();
        p->setInputLen(inputLen);
        bool failed = true;
        if (c.isEmpty()) {
            cmd = SilentText;
        } else if (c.at(0) == Ack) {
            cmd.clear();
            failed = false;
        } else if (c.at(0) == Nak) {
            cmd = NakText;
        } else {
            cmd = "unknown " + QByteArray::number(uchar(c.at(0)));
        }
        p->setRThreshold(1);
        return failed;
    } catch (const VarnuError& e) {
        qCWarning(lcLink) << "SendCommand:" << e.number << e.description;
        if (p)
            p->setRThreshold(1);
        if (waitAck)
            cmd = toAnsi(e.description);
        return true;
    }
}

void waitRs485Gap()
{
    QTimer& t = Link::instance().tmrRS485();
    Variablen::bRS485Pause = false;
    if (t.interval() <= 0)
        Link::instance().setRs485Wait(t.interval());
    else if (!t.isActive())
        t.start();
    while (!Variablen::bRS485Pause && !closing()) {
        if (!t.isActive()) // it runs for the whole run; stopped meanwhile, it would never wake us
            t.start();
        pass();
    }
}

bool readResponse(QByteArray& reply, const QByteArray& terminator)
{
    reply.clear();
    SerialPort* p = nullptr;
    int inputLen = 1;
    bool failed = false;
    try {
        p = &port();
        inputLen = p->InputLen();
        QTimer& t = Link::instance().tmrTimeout();
        if (!terminator.isEmpty()) {
            const char term = terminator.at(0);
            t.stop();
            t.start();
            Variablen::bTimeout = false;
            p->setInputLen(1);
            bool complete = false;
            for (;;) {
                // Everything already waiting is taken in one pass, up to the terminator; what
                // follows it stays for the next read.
                bool got = false;
                while (!complete && reply.size() < ReadCap) {
                    const QByteArray c = p->Input();
                    if (c.isEmpty())
                        break;
                    got = true;
                    if (c.at(0) == term)
                        complete = true;
                    else
                        reply += c.at(0);
                }
                if (got)
                    t.start();
                if (complete)
                    break;
                if (reply.size() >= ReadCap) {
                    qCWarning(lcLink) << "reply without terminator exceeds" << ReadCap << "bytes";
                    t.stop();
                }
                if (!t.isActive() || closing())
                    break;
                pass();
            }
            if ((!t.isActive() || closing()) && !complete) {
                reply = "TimeOut";
                failed = true;
            }
        } else {
            t.stop();
            const int interval = t.interval();
            t.setInterval(QuietMs);
            Variablen::bTimeout = false;
            t.start();
            p->setInputLen(1);
            for (;;) {
                bool got = false;
                while (reply.size() < ReadCap) {
                    const QByteArray c = p->Input();
                    if (c.isEmpty())
                        break;
                    got = true;
                    reply += c;
                }
                if (got)
                    t.start();
                // A timer someone else stopped counts as expired: nothing would wake the wait.
                if (Variablen::bTimeout || !t.isActive() || reply.size() >= ReadCap || closing())
                    break;
                pass();
            }
            if (reply.size() >= ReadCap)
                qCWarning(lcLink) << "free text cut at" << ReadCap << "bytes";
            t.stop();
            t.setInterval(interval);
        }
        p->setInputLen(inputLen);
    } catch (const VarnuError& e) {
        qCWarning(lcLink) << "ReadResponse:" << e.number << e.description;
        return true;
    }
    waitRs485Gap();
    return failed;
}

} // namespace

bool SendCommand(QByteArray& cmd, bool discardPending, bool waitAck)
{
    Entry entry;
    if (entry.refused) {
        if (waitAck)
            cmd = entry.closing ? ClosingText : QByteArray("Verbindung belegt");
        return true;
    }
    return sendCommand(cmd, discardPending, waitAck);
}

bool SendCommandPassingOn(QByteArray& cmd, const std::function<void(const QByteArray&)>& passOn)
{
    Entry entry;
    if (entry.refused) {
        cmd = entry.closing ? ClosingText : QByteArray("Verbindung belegt");
        return true;
    }
    SerialPort* p = nullptr;
    int inputLen = 1;
    // Everything waiting, as one piece; what the terminal sends is never dropped here.
    const auto takeWaiting = [&] {
        p->setInputLen(ReadCap);
        QByteArray bytes = p->Input();
        p->setInputLen(1);
        return bytes;
    };
    try {
        p = &port();
        inputLen = p->InputLen();
        p->setRThreshold(0);
        if (const QByteArray before = takeWaiting(); !before.isEmpty())
            passOn(before);
        QByteArray written = cmd;
        if (sendCommand(written, false, false) && !closing()) {
            p->Output({}); // the write failed: a closed or vanished port throws its own failure
            throw VarnuError(ErrNo::PortNotOpen, QStringLiteral("Schnittstelle nicht geöffnet"));
        }
        QTimer& t = Link::instance().tmrTimeout();
        Variablen::bTimeout = false;
        char answer = 0;
        QByteArray other; // what came instead, for the error text when no answer comes
        while (!answer && !closing()) {
            QByteArray bytes = takeWaiting();
            if (other.isEmpty())
                other = bytes.left(1);
            for (qsizetype i = 0; i < bytes.size(); ++i) {
                if (bytes.at(i) == Ack || bytes.at(i) == Nak) {
                    answer = bytes.at(i);
                    bytes.remove(i, 1);
                    break;
                }
            }
            if (!bytes.isEmpty())
                passOn(bytes);
            if (answer || !t.isActive())
                break;
            pass();
        }
        if (answer) {
            if (const QByteArray after = takeWaiting(); !after.isEmpty())
                passOn(after);
        }
        p->setInputLen(inputLen);
        p->setRThreshold(1);
        if (closing()) {
            cmd = ClosingText;
            return true;
        }
        if (answer == Ack)
            cmd.clear();
        else if (answer == Nak)
            cmd = "EE/Flash";
        else if (!other.isEmpty() && other.at(0) != Ack && other.at(0) != Nak)
            cmd = "unknown " + QByteArray::number(uchar(other.at(0)));
        else
            cmd = "keine Reaktion";
        return answer != Ack;
    } catch (const VarnuError& e) {
        qCWarning(lcLink) << "SendCommandPassingOn:" << e.number << e.description;
        if (p) {
            p->setInputLen(inputLen);
            p->setRThreshold(1);
        }
        cmd = toAnsi(e.description);
        return true;
    }
}

QByteArray Getpara(QByteArray& query, int timeoutMs)
{
    Entry entry;
    if (entry.refused) {
        Variablen::bLinkFehler = true;
        return "TimeOut";
    }
    SerialPort* p = nullptr;
    try {
        p = &port();
        p->setRThreshold(0);
        query.prepend(Esc);
        const int echoLength = query.size();
        p->setInBufferCount(0);
        QByteArray copy = query;
        Variablen::bLinkFehler = sendCommand(copy, false, false);
        Link::instance().tmrTimeout().setInterval(CappedReplyTimeout(timeoutMs));
        QByteArray reply;
        Variablen::bLinkFehler = readResponse(reply, ";");
        if (!Variablen::bLinkFehler && reply.startsWith(query))
            reply.remove(0, echoLength);
        p->setRThreshold(1);
        return reply;
    } catch (const VarnuError& e) {
        // Callers handle a failed query by its "TimeOut" reply and bLinkFehler.
        qCWarning(lcLink) << "Getpara:" << e.number << e.description;
        if (p)
            p->setRThreshold(1);
        Variablen::bLinkFehler = true;
        return "TimeOut";
    }
}

bool ReadResponse(QByteArray& reply, const QByteArray& terminator)
{
    Entry entry;
    if (entry.refused) {
        reply.clear();
        return true;
    }
    return readResponse(reply, terminator);
}

QByteArray ExpandEsc(const QByteArray& text)
{
    QByteArray out = text;
    out.replace("<ESC>", QByteArray(1, Esc));
    return out;
}

qint16 ComputeChecksum(const QByteArray& text)
{
    int sum = 0;
    for (const char c : text) {
        sum += uchar(c);
        if (sum > 32767)
            sum -= 65536;
    }
    return qint16(sum);
}

void WaitRs485Gap()
{
    Entry entry;
    if (entry.refused)
        return;
    waitRs485Gap();
}

bool Wait(int ms, const std::function<bool()>& stop)
{
    if (closing())
        return false;
    const CloseRequest::Activity activity;
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer); // a coarse timer may end the wait early
    end.start(std::max(0, ms));
    while (end.isActive()) {
        if ((stop && stop()) || closing())
            return false;
        pass();
    }
    return !(stop && stop()) && !closing();
}

bool CloseRequested() { return closing(); }

bool Busy() { return g_depth > 0 || g_scopes > 0; }

bool PortOpen()
{
    const SerialPort* port = Link::instance().com1();
    return port && port->PortOpen();
}

BusyScope::BusyScope() { ++g_scopes; }
BusyScope::~BusyScope() { --g_scopes; }

} // namespace Main
