/*
 * Carries out text commands that operate a simulated terminal and returns the answer as text. Each
 * line is split into words, the first selects the action, and the rest is checked before the
 * simulator or the selected terminal is touched. An answer ends with a line "OK" after an optional
 * body, or is a single "ERR" line with the reason. The selected terminal persists between calls in
 * m_terminal. Binary data crosses the channel in the form written by escape and read by unescape.
 */
#include "controlchannel.h"

#include "zebusim.h"

#include <QSaveFile>
#include <QTimer>

namespace zebu {

namespace {

const char kHelp[] = "terminal N              commands below act on terminal N (0-based)\n"
                     "key at C|#DEC|&HEX      a key of the AT keyboard\n"
                     "key matrix ROW COL      a key of the matrix keyboard (0..7 each)\n"
                     "touch X Y [press|release|tap]\n"
                     "com2 TEXT               TEXT arrives on interface 2 (\\r \\n \\xHH escapes)\n"
                     "com2out                 what left interface 2 so far (escaped); com2out clear\n"
                     "port N                  value of input port P1\n"
                     "address N               bus address of the terminal\n"
                     "fault nak|silence|wrong|garbage|fperror|checksum [COUNT]   COUNT -1: until cleared\n"
                     "fault clear\n"
                     "drop [MS]               drop the link, make a new one after MS (default 1000, 0 never)\n"
                     "restore                 make a new link now\n"
                     "display                 the display as text ('#' black), one line per row\n"
                     "state                   the terminal's state, one key=value per line\n"
                     "received | sent         bytes from / to the PC so far (escaped)\n"
                     "png FILE                write the display as PNG\n"
                     "power                   switch the terminal off and on\n";

QByteArray ok(const QByteArray& body = {})
{
    QByteArray out = body;
    // Puts "OK" on a line of its own even if the body lacks a final line break: "a" becomes "a",
    // then "OK". An empty body adds no blank line.
    if (!out.isEmpty() && !out.endsWith('\n'))
        out.append('\n');
    return out + "OK\n";
}

QByteArray err(const QByteArray& why) { return "ERR " + why + '\n'; }

} // namespace

QByteArray ControlChannel::escape(const QByteArray& bytes)
{
    QByteArray out;
    for (char ch : bytes) {
        const quint8 c = quint8(ch);
        // The backslash is doubled so that a literal one cannot be mistaken for the start of an
        // escape.
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c >= 32 && c < 127)
            out += char(c);
        else
            out += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

// Inverse of escape that also accepts "\e" for byte 27. An unknown escape yields the character
// after the backslash, which is how a doubled backslash becomes a single one.
QByteArray ControlChannel::unescape(const QByteArray& text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char n = text[++i];
        if (n == 'r') {
            out += '\r';
        } else if (n == 'n') {
            out += '\n';
        } else if (n == 'e') {
            out += char(27);
        } else if (n == 'x' && i + 2 < text.size() + 0) {
            bool okHex = false;
            // i stands on the 'x', so the digits are the next two characters: "\x1B" gives byte
            // 27, and i then moves past both. If they are not hex, just the 'x' is written and
            // they are read as normal text.
            const int v = text.mid(i + 1, 2).toInt(&okHex, 16);
            if (okHex) {
                out += char(v);
                i += 2;
            } else {
                out += 'x';
            }
        } else {
            out += n;
        }
    }
    return out;
}

QByteArray ControlChannel::execute(const QByteArray& rawLine)
{
    const QByteArray line = rawLine.trimmed();
    // w has runs of blanks reduced to one and serves for keywords and numbers. Free text such as
    // the com2 argument is cut from line instead, so that its inner blanks survive.
    const QList<QByteArray> w = line.simplified().split(' ');
    const QByteArray cmd = w.value(0).toLower();
    if (cmd.isEmpty())
        return ok();
    // Guards the access below in case the remembered number no longer exists.
    if (m_terminal >= m_sim->terminalCount())
        m_terminal = 0;
    Terminal& t = m_sim->terminal(m_terminal);
    bool okNum = false;

    if (cmd == "help")
        return ok(kHelp);
    if (cmd == "terminal") {
        // value(1) gives an empty array if the word is missing, toInt then fails, and the same
        // error covers a missing and a malformed number.
        const int n = w.value(1).toInt(&okNum);
        if (!okNum || n < 0 || n >= m_sim->terminalCount())
            return err("no such terminal");
        m_terminal = n;
        return ok();
    }
    if (cmd == "key") {
        const QByteArray kind = w.value(1).toLower();
        if (kind == "at") {
            // The rest of the line as typed, so that a blank can be a key too.
            const qsizetype at = line.indexOf(' ', line.indexOf(' ') + 1);
            // In "key at #13" the second blank is at index 6, so k is "#13" and the code becomes
            // 13; "&0D" gives the same.
            const QByteArray k = at < 0 ? QByteArray() : line.mid(at + 1);
            int code = -1;
            // Tested before the prefixes, so that a lone "#" or "&" is that key itself and not an
            // empty number.
            if (k.size() == 1) {
                code = quint8(k[0]);
            } else if (k.startsWith('#')) {
                code = k.mid(1).toInt(&okNum);
                if (!okNum)
                    code = -1;
            } else if (k.startsWith('&')) {
                code = k.mid(1).toInt(&okNum, 16);
                if (!okNum)
                    code = -1;
            }
            // Catches the -1 of unreadable input as well as numbers that do not fit a byte.
            if (code < 0 || code > 255)
                return err("key: one character, #decimal or &hex");
            m_sim->injectAtKey(quint8(code), m_terminal);
            return ok();
        }
        if (kind == "matrix") {
            bool okR = false, okC = false;
            const int r = w.value(2).toInt(&okR), c = w.value(3).toInt(&okC);
            if (!okR || !okC || r < 0 || r > 7 || c < 0 || c > 7)
                return err("key matrix ROW COL, 0..7");
            m_sim->injectMatrixKey(r, c, m_terminal);
            return ok();
        }
        return err("key at|matrix");
    }
    if (cmd == "touch") {
        bool okX = false, okY = false;
        const int x = w.value(1).toInt(&okX), y = w.value(2).toInt(&okY);
        if (!okX || !okY)
            return err("touch X Y [press|release|tap]");
        const QByteArray ph = w.value(3).toLower();
        // A missing or unknown phase counts as a tap.
        const TouchPhase phase = ph == "press" ? TouchPhase::Press
            : ph == "release"                  ? TouchPhase::Release
                                               : TouchPhase::Tap;
        m_sim->injectTouch(x, y, phase, m_terminal);
        return ok();
    }
    if (cmd == "com2") {
        const qsizetype at = line.indexOf(' ');
        m_sim->injectCom2(unescape(at < 0 ? QByteArray() : line.mid(at + 1)), m_terminal);
        return ok();
    }
    if (cmd == "com2out") {
        // Taken before the clearing, so "com2out clear" still returns the text it removes.
        const QByteArray text = escape(t.com2Output());
        if (w.value(1) == "clear")
            t.clearCom2Output();
        return ok(text);
    }
    if (cmd == "port" || cmd == "address") {
        const int v = w.value(1).toInt(&okNum);
        if (!okNum || v < 0 || v > 255)
            return err("a number 0..255");
        if (cmd == "port")
            t.setInputPort(quint8(v));
        else
            t.setAddress(v);
        return ok();
    }
    if (cmd == "fault") {
        const QByteArray kind = w.value(1).toLower();
        if (kind == "clear") {
            // Clearing goes through the simulator, whereas a fault is set on the selected terminal
            // below.
            m_sim->clearFaults();
            return ok();
        }
        // Without a count the fault is set for one time. Negative counts are let through because
        // -1 has its own meaning, "until cleared".
        int count = 1;
        if (w.size() > 2) {
            count = w.value(2).toInt(&okNum);
            if (!okNum)
                return err("count must be a number");
        }
        const std::optional<Fault> f = faultByName(kind);
        if (!f)
            return err("fault nak|silence|wrong|garbage|fperror|checksum|clear");
        t.setFault(*f, count);
        return ok();
    }
    if (cmd == "drop") {
        int ms = 1000;
        if (w.size() > 1) {
            ms = w.value(1).toInt(&okNum);
            if (!okNum || ms < 0)
                return err("drop [MS]");
        }
        m_sim->dropLink();
        if (ms > 0) {
            // The timer may fire long after this call, so the lambda holds the simulator and not
            // this object. With sim as context, Qt drops the call if the simulator is destroyed
            // first. After "drop 0" no timer is started and the link waits for "restore".
            ZebuSim* sim = m_sim;
            QTimer::singleShot(ms, sim, [sim] { sim->restoreLink(); });
        }
        return ok();
    }
    // The link is made during the call, so a failure can be reported with the simulator's own
    // error text.
    if (cmd == "restore")
        return m_sim->restoreLink() ? ok() : err(m_sim->errorString().toLocal8Bit());
    if (cmd == "display")
        return ok(t.display().toText());
    if (cmd == "state")
        return ok(t.stateText());
    if (cmd == "received")
        return ok(escape(m_sim->received()));
    if (cmd == "sent")
        return ok(escape(m_sim->sent()));
    if (cmd == "png") {
        const qsizetype at = line.indexOf(' ');
        if (at < 0)
            return err("png FILE");
        // The name is the rest of the line and may contain blanks. QSaveFile replaces an existing
        // file only on commit, which is reached only after the image was written, so a failure
        // leaves the old file intact.
        QSaveFile file(QString::fromLocal8Bit(line.mid(at + 1)));
        if (!file.open(QIODevice::WriteOnly) || !t.display().toImage().save(&file, "PNG") || !file.commit())
            return err("cannot write the file");
        return ok();
    }
    if (cmd == "power") {
        t.powerCycle();
        return ok();
    }
    return err("unknown command, try help");
}

std::optional<Fault> ControlChannel::faultByName(const QByteArray& name)
{
    static const QList<QPair<QByteArray, Fault>> names{{"nak", Fault::Nak},         {"silence", Fault::NoAnswer},
                                                       {"wrong", Fault::WrongChar}, {"garbage", Fault::Garbage},
                                                       {"fperror", Fault::FpError}, {"checksum", Fault::WrongChecksum}};
    for (const auto& [n, f] : names) {
        // Lowercased here too, so the lookup does not rely on the caller having done it. No match
        // gives nullopt, which execute answers with the list of valid names.
        if (n == name.toLower())
            return f;
    }
    return std::nullopt;
}

} // namespace zebu
