/*
 * Simulates the terminal's firmware byte by byte: line input enters through feed(), and replies
 * are collected with takeOutput(). What the parser recognises arrives in onPlain(), onCommand(),
 * onStreamByte() and onStreamEnd(). execute() runs the commands; one that is followed by data only
 * leaves its target in members, which the stream methods then fill and finish. Delays are measured
 * on m_now, which feed() and poll() advance, so the caller has to call poll() by the time
 * nextEventMs() names. Answers built by ack() and query() pass through sendReply(), where injected
 * faults act, and then go to m_out or, behind delayed output, to m_queue. Changed settings live in
 * m_live and last beyond reset() only if they were stored in the EEPROM.
 */
#include "terminal.h"

#include "glyphfont.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <climits>

namespace zebu {

namespace {

constexpr char kEsc = 27;
constexpr char kAck = 6;
constexpr char kNak = 21;

// Leading number of a parameter: blanks skipped, optional sign, digits. Overlong numbers
// saturate. False when there is no digit at all.
bool number(const QByteArray& text, qint64* out)
{
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        neg = text[i] == '-';
        ++i;
    }
    qint64 v = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        any = true;
        // Further digits are read but no longer counted. The largest result is 9,999,999,999,
        // which fits the type and lies above the limits the callers clamp to.
        if (v < 1'000'000'000)
            v = v * 10 + (text[i] - '0');
        ++i;
    }
    *out = neg ? -v : v;
    return any;
}

// Empty parameters still give one empty field, so a missing value shows up as a field without
// digits.
QList<QByteArray> fields(const QByteArray& params) { return params.split(','); }

// The i-th parameter as a number limited to 16 bits; fallback when missing.
int arg(const QList<QByteArray>& f, int i, int fallback = 0)
{
    if (i >= f.size())
        return fallback;
    // A field without digits counts as missing too: "GP" with ",20" keeps the x position and
    // changes only y.
    qint64 v;
    if (!number(f[i], &v))
        return fallback;
    return int(std::clamp<qint64>(v, -32768, 32767));
}

bool hexByte(const QByteArray& text, int* out)
{
    const QByteArray t = text.trimmed();
    // Three digits are refused even if the value would fit, which is why "EWK" strips leading
    // zeros before it calls this.
    if (t.isEmpty() || t.size() > 2)
        return false;
    bool ok = false;
    const int v = t.toInt(&ok, 16);
    if (!ok || v < 0 || v > 255)
        return false;
    *out = v;
    return true;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray dec(qint64 v) { return QByteArray::number(v); }

} // namespace

// ---------------------------------------------------------------- settings

QByteArray TerminalSettings::serialize() const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // The version is pinned so that the stored layout does not depend on the Qt release. The order
    // and width of the fields must match deserialize().
    s.setVersion(QDataStream::Qt_6_0);
    s << qint32(baud1) << qint8(parity1) << qint8(bits1) << qint8(stop1) << qint8(shake1) << qint32(buffer1)
      << qint32(baud2) << qint8(parity2) << qint8(bits2) << qint8(stop2) << qint8(shake2) << qint32(buffer2)
      << qint8(receive2) << qint16(width) << qint16(height) << qint16(resOption) << qint8(cursorMode)
      << qint8(cursorShape) << qint16(cursorSize) << qint8(textFont) << qint8(textAttr) << qint8(textMode)
      << qint8(textZoomX) << qint8(textZoomY) << qint8(touchMode) << qint8(touchBeep);
    return out;
}

bool TerminalSettings::deserialize(const QByteArray& bytes, TerminalSettings* out)
{
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_0);
    qint32 b1, buf1, b2, buf2;
    qint8 p1, bi1, st1, sh1, p2, bi2, st2, sh2, r2, cm, cs, tf, ta, tm, zx, zy, tmo, tb;
    qint16 w, h, o, csz;
    s >> b1 >> p1 >> bi1 >> st1 >> sh1 >> buf1 >> b2 >> p2 >> bi2 >> st2 >> sh2 >> buf2 >> r2 >> w >> h >> o >> cm >> cs
        >> csz >> tf >> ta >> tm >> zx >> zy >> tmo >> tb;
    // An empty or short entry runs past its end and fails here, before the target is touched;
    // reset() then takes the factory settings. The initialiser below is positional, so it has to
    // follow the declaration order of the struct.
    if (s.status() != QDataStream::Ok)
        return false;
    *out = TerminalSettings{b1, p1, bi1, st1, sh1, buf1, b2, p2, bi2, st2, sh2, buf2, r2,
                            w,  h,  o,   cm,  cs,  csz,  tf, ta, tm,  zx,  zy,  tmo,  tb};
    return true;
}

// ---------------------------------------------------------------- life cycle

Terminal::Terminal(const TerminalConfig& config) : m_config(config), m_eeprom(config.eepromChips)
{
    m_factory.width = std::clamp(config.resolution.width(), 1, FrameBuffer::maxWidth);
    m_factory.height = std::clamp(config.resolution.height(), 1, FrameBuffer::maxHeight);
    m_live = m_factory;
    reset();
}

bool Terminal::hasFlash() const
{
    // A negative status means that none was set, and the version text decides. 0 and positive
    // values override the text.
    if (m_config.flashStatus >= 0)
        return m_config.flashStatus > 0;
    return m_config.version.contains("-F512");
}

void Terminal::applySettings(const TerminalSettings& s, bool resizeDisplay)
{
    m_live = s;
    // Settings may come from the EEPROM, so the size is limited here again before the frame buffer
    // gets it.
    m_live.width = std::clamp(m_live.width, 1, FrameBuffer::maxWidth);
    m_live.height = std::clamp(m_live.height, 1, FrameBuffer::maxHeight);
    if (resizeDisplay && m_fb.size() != QSize(m_live.width, m_live.height))
        m_fb.resize({m_live.width, m_live.height});
}

void Terminal::reset()
{
    TerminalSettings stored;
    // Without a usable stored configuration the factory settings apply, so unsaved changes to
    // m_live are lost here. m_listening and output already produced are left alone.
    if (!TerminalSettings::deserialize(m_eeprom.entry(Configuration, 0), &stored))
        stored = m_factory;
    applySettings(stored, true);
    // The active rate is taken over only here. "!B" changes just m_live.baud1, so a new rate must
    // be stored with "EWC" and followed by a reset to become active.
    m_activeBaud1 = m_live.baud1;
    m_parser.reset();
    m_fb.clear();
    m_gx = m_gy = 0;
    m_tcol = m_trow = 1;
    m_gFont = 0;
    m_gZoomX = m_gZoomY = 1;
    m_gAttr = 0;
    m_xorMode = false;
    m_touch.fill({});
    m_calibrating = false;
    m_fixedText = false;
    m_scanOn = true;
    m_scanCols = m_scanRows = 8;
    m_unusedInputs = m_unusedOutputs = 0;
    m_matrixTable = m_atTable = -1;
    m_sumOn = false;
    m_sum = 0;
    m_readType = m_readIndex = -1;
    m_readDeadline = -1;
    m_fpDeadline = -1;
    m_com2Buffer.clear();
    // The autostart macro runs as if it had arrived on the line.
    if (m_eeprom.contains(Macro, 0))
        playMacro(0);
}

void Terminal::powerCycle()
{
    // Both steps must come before reset(), which plays the autostart macro: a terminal that is not
    // listening would ignore the macro's commands, and clearing the queue later could drop its
    // replies.
    m_listening = true;
    m_queue.clear();
    reset();
}

// ---------------------------------------------------------------- output

void Terminal::emitBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_queue.empty())
        m_out.append(bytes);
    else
        m_queue.push_back({m_queue.back().due, bytes}); // keep the order behind delayed output
}

void Terminal::emitLater(qint64 delayMs, const QByteArray& bytes)
{
    // The delay counts from the last queued item and not from now: two calls with 20 at m_now =
    // 1000 are due at 1020 and 1040. This keeps the due times in ascending order, which poll()
    // relies on.
    const qint64 base = m_queue.empty() ? m_now : std::max(m_now, m_queue.back().due);
    m_queue.push_back({base + delayMs, bytes});
}

namespace {
// What a byte looks like when sender and receiver disagree on the baud rate.
quint8 misread(quint8 c) { return quint8((c >> 1) | 0x80); }
} // namespace

QByteArray Terminal::takeOutput()
{
    QByteArray out;
    out.swap(m_out);
    // Judged when the bytes are collected and not when they were written. With a mismatch "A"
    // (0x41) comes out as 0xA0.
    if (lineMismatch()) {
        for (char& c : out)
            c = char(misread(quint8(c)));
    }
    return out;
}

bool Terminal::consumeFault(Fault f)
{
    // The counter holds how many more times the fault strikes: 0 is off, a positive count goes
    // down with each use, and a negative one stays on.
    int& n = m_faults[size_t(f)];
    if (n == 0)
        return false;
    if (n > 0)
        --n;
    return true;
}

void Terminal::sendReply(QByteArray bytes)
{
    // Checked first, so a reply that is never sent does not use up a Garbage fault.
    if (consumeFault(Fault::NoAnswer))
        return;
    if (consumeFault(Fault::Garbage)) {
        QByteArray junk;
        // Seeded from the simulated time, so the same moment gives the same junk. The top bit is
        // set in each junk byte, so none can be taken for ACK, NAK or ESC.
        quint32 seed = 0x9E3779B9u ^ quint32(m_now);
        for (int i = 0; i < 12; ++i) {
            seed = seed * 1664525u + 1013904223u;
            junk.append(char(0x80 | (seed >> 24)));
        }
        bytes.prepend(junk);
    }
    emitBytes(bytes);
}

void Terminal::ack(bool ok)
{
    // While NoAnswer is pending, the WrongChar fault is kept for a later reply, since this one
    // will not be sent.
    if (m_faults[size_t(Fault::WrongChar)] != 0 && m_faults[size_t(Fault::NoAnswer)] == 0) {
        consumeFault(Fault::WrongChar);
        sendReply(QByteArray(1, '?'));
        return;
    }
    sendReply(QByteArray(1, ok ? kAck : kNak));
}

void Terminal::query(const QByteArray& mn, const QByteArray& data)
{
    QByteArray d = data;
    if (m_faults[size_t(Fault::WrongChar)] != 0 && m_faults[size_t(Fault::NoAnswer)] == 0) {
        consumeFault(Fault::WrongChar);
        // Only the first data character is changed, and always to a different one; the ESC, the
        // mnemonic and the closing ";" stay correct.
        if (d.isEmpty())
            d = "?";
        else
            d[0] = (d[0] == '?') ? '!' : '?';
    }
    // A query is answered by its own mnemonic in a frame: "T?P" at column 3, row 2 gives ESC, then
    // "T?P3,2;".
    sendReply(QByteArray(1, kEsc) + mn + d + ';');
}

// Uses up one Nak fault, so callers place it after their validity checks and before the store. A
// request that is invalid anyway then does not consume the fault, and a refused one writes
// nothing.
bool Terminal::storeAllowed() { return !consumeFault(Fault::Nak); }

void Terminal::sendKeyCode(quint8 code)
{
    // Key codes bypass sendReply(), so the reply faults do not affect them.
    if (m_listening)
        emitBytes(QByteArray(1, char(code)));
}

// ---------------------------------------------------------------- line input

void Terminal::feed(const QByteArray& bytes, qint64 nowMs)
{
    // Time never runs backwards, even if a caller passes an older value.
    m_now = std::max(m_now, nowMs);
    // Decided once per call: a reset inside this block affects how bytes are read only from the
    // next call on.
    const bool mismatch = lineMismatch();
    for (char ch : bytes) {
        // The byte is added to the checksum before the parser sees it. So the byte that completes
        // "C?" is counted, while the one that completes "C!" is wiped out when that command sets
        // the sum to 0.
        const quint8 c = mismatch ? misread(quint8(ch)) : quint8(ch);
        // The checksum counts exactly what arrives after "C!" while this terminal listens.
        if (m_sumOn && m_listening)
            m_sum = quint16(m_sum + c);
        // Each raw byte moves the deadline on, so the end of a firmware file is recognised by
        // silence.
        if (m_parser.rawMode())
            m_fpDeadline = m_now + fpQuietMs;
        m_parser.feed(c);
    }
}

void Terminal::poll(qint64 nowMs)
{
    m_now = std::max(m_now, nowMs);
    // Due times ascend, so the loop can stop at the first item that is not due yet.
    while (!m_queue.empty() && m_queue.front().due <= m_now) {
        m_out.append(m_queue.front().bytes);
        m_queue.pop_front();
    }
    if (m_fpDeadline >= 0 && m_now >= m_fpDeadline)
        finishProgramming();
    if (m_readDeadline >= 0 && m_now >= m_readDeadline)
        answerEntryRead();
}

qint64 Terminal::nextEventMs() const
{
    // -1 means that nothing is scheduled; negative deadlines are switched off and are skipped.
    qint64 next = -1;
    auto take = [&next](qint64 t) {
        if (t >= 0 && (next < 0 || t < next))
            next = t;
    };
    if (!m_queue.empty())
        take(m_queue.front().due);
    take(m_fpDeadline);
    take(m_readDeadline);
    return next;
}

void Terminal::onUnknown(const QByteArray& mnemonic)
{
    Q_UNUSED(mnemonic);
    // A negative unknownReply keeps the terminal silent on unknown commands.
    if (m_listening && m_config.unknownReply >= 0)
        sendReply(QByteArray(1, char(m_config.unknownReply)));
}

void Terminal::onPlain(quint8 c)
{
    if (m_listening && !m_fixedText)
        printChar(c);
}

void Terminal::onCommand(const QByteArray& mnemonic, const QByteArray& params)
{
    // Handled before the listening check, since a deselected terminal could not be selected again
    // otherwise. With address 5, "!A5;" selects it, "!A3;" deselects it, 255 selects and 254
    // deselects whatever the address is. Without a number nothing changes.
    if (mnemonic == "!A") {
        const int v = arg(fields(params), 0, -1);
        if (v == 255)
            m_listening = true;
        else if (v == 254)
            m_listening = false;
        else if (v >= 0)
            m_listening = (v == m_config.address);
        // "!A1;" / "!A0;" also switch the fixed-text mode of a terminal they leave listening.
        if (m_listening && (v == 0 || v == 1))
            m_fixedText = (v == 1);
        return;
    }
    if (!m_listening) {
        // A stream that begins now must still be framed, but nothing of it is used.
        m_hexTarget = HexTarget::None;
        // -2 marks a macro text to be dropped without an answer. It differs from -1, an invalid
        // number, for which onStreamEnd() sends a NAK.
        m_macroNumber = -2;
        return;
    }
    execute(mnemonic, params);
}

void Terminal::onStreamByte(Stream s, quint8 c)
{
    switch (s) {
    case Stream::GraphicText:
        if (m_listening)
            graphicText(c);
        return;
    case Stream::Com2Text:
        if (m_listening) {
            // A quarter is dropped at once, so a full buffer does not have to be shifted for each
            // further byte.
            if (m_com2Out.size() >= maxCom2Out)
                m_com2Out.remove(0, maxCom2Out / 4);
            m_com2Out.append(char(c));
        }
        return;
    case Stream::MacroText:
        if (m_macroNumber == -2)
            return;
        if (m_macroText.size() < 1023) // 1024 with the end character
            m_macroText.append(char(c));
        else
            m_macroOverflow = true;
        return;
    case Stream::HexData:
        if (m_hexTarget == HexTarget::Screen) {
            // "GB" sets m_bmNb to at least 1 whenever the screen is the target, so the division
            // holds. With a width of 10 pixels a row has 2 bytes: byte 3 is row 1, byte 1, and
            // supplies pixels 8 and 9, while its other six bits are padding.
            const qint64 row = m_bmIndex / m_bmNb;
            const int byteInRow = int(m_bmIndex % m_bmNb);
            ++m_bmIndex;
            if (row >= m_bmH)
                return;
            for (int bit = 0; bit < 8; ++bit) {
                const int px = byteInRow * 8 + bit;
                if (px >= m_bmW)
                    break;
                // The highest bit is the leftmost pixel.
                const bool black = (c >> (7 - bit)) & 1;
                const int x = m_bmX + px, y = m_bmY + int(row);
                // In XOR mode white bits leave the display as it is; otherwise they clear it, so
                // the picture covers what was there.
                if (m_xorMode) {
                    if (black)
                        m_fb.apply(x, y, PixelOp::Invert);
                } else {
                    m_fb.apply(x, y, black ? PixelOp::Set : PixelOp::Clear);
                }
            }
        } else if (m_hexTarget == HexTarget::Eeprom) {
            // Collecting stops just above the EEPROM's capacity. Longer data could not be stored
            // anyway, and the overflow mark makes onStreamEnd() refuse it.
            if (m_bmData.size() <= m_eeprom.capacity())
                m_bmData.append(char(c));
            else
                m_bmOverflow = true;
        }
        return;
    case Stream::Raw: {
        ++m_fpBytes;
        if (c == '\r' || c == '\n') {
            // Lines that do not start with ":" are not checked, though their bytes are counted.
            if (m_fpLine.startsWith(':')) {
                // Intel HEX record: the byte sum including the checksum must be 0.
                const QByteArray hex = m_fpLine.mid(1).trimmed();
                int sum = 0;
                // Ten digits are the shortest record: length, two address bytes, type and
                // checksum. In ":00000001FF" the bytes add up to 0x100, whose low byte is 0, so it
                // passes.
                bool ok = hex.size() >= 10 && hex.size() % 2 == 0;
                for (int i = 0; ok && i + 1 < hex.size(); i += 2) {
                    const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
                    if (hi < 0 || lo < 0)
                        ok = false;
                    else
                        sum += hi * 16 + lo;
                }
                if (!ok || (sum & 0xFF) != 0)
                    m_fpBad = true;
            }
            m_fpLine.clear();
        } else if (m_fpLine.size() < 1024) {
            m_fpLine.append(char(c));
        } else {
            m_fpBad = true;
        }
        return;
    }
    case Stream::None: return;
    }
}

void Terminal::onStreamEnd(Stream s, bool complete)
{
    if (s == Stream::MacroText) {
        // The collected state is copied and cleared before any return, so a dropped or broken
        // macro leaves nothing behind for the next one.
        const int n = m_macroNumber;
        m_macroNumber = -1;
        const QByteArray text = m_macroText;
        m_macroText.clear();
        const bool overflow = m_macroOverflow;
        m_macroOverflow = false;
        if (n == -2 || !m_listening)
            return;
        // The end character is part of what is stored (and read back by "E?B").
        const bool ok =
            complete && !overflow && n >= 0 && n <= 255 && storeAllowed() && m_eeprom.store(Macro, n, text + char(3));
        ack(ok);
    } else if (s == Stream::HexData) {
        const HexTarget target = m_hexTarget;
        m_hexTarget = HexTarget::None;
        // A bitmap for the screen gets no answer here; it was drawn while its bytes came in.
        if (target == HexTarget::Eeprom) {
            // The data must have exactly the announced size: 3 bytes per row and 10 rows need 30
            // bytes, and one more or less gives a NAK.
            const qint64 need = qint64(m_bmNb) * m_bmH;
            bool ok = complete && !m_bmOverflow && m_bmData.size() == need && m_bmNumber >= 0 && m_bmNumber <= 255;
            QByteArray entry;
            // The entry starts with three bytes: the low byte of the row length, then the height
            // with its low byte first. A height of 300 is stored as 2C 01.
            entry.append(char(m_bmNb)).append(char(m_bmH & 0xFF)).append(char((m_bmH >> 8) & 0xFF));
            entry.append(m_bmData);
            m_bmData.clear();
            ok = ok && storeAllowed() && m_eeprom.store(Bitmap, m_bmNumber, entry);
            ack(ok);
        }
    }
}

// ---------------------------------------------------------------- commands

void Terminal::execute(const QByteArray& mn, const QByteArray& params)
{
    const QList<QByteArray> f = fields(params);

    // --- identity and interfaces
    if (mn == "?V") {
        query(mn, m_config.version);
    } else if (mn == "??") {
        // Sent as plain text, without the frame that query() puts around its data.
        sendReply(sysInfo());
    } else if (mn == "?A") {
        query(mn, "A=" + dec(m_config.address));
    } else if (mn == "!B") {
        qint64 v;
        // Read with number() because arg() limits to 16 bits and would turn 57600 into 32767. A
        // missing rate keeps the old one.
        if (number(f.value(0), &v))
            m_live.baud1 = int(std::clamp<qint64>(v, 0, 1'000'000));
        m_live.parity1 = arg(f, 1, m_live.parity1);
        m_live.bits1 = arg(f, 2, m_live.bits1);
        m_live.stop1 = arg(f, 3, m_live.stop1);
        m_live.shake1 = arg(f, 4, m_live.shake1);
    } else if (mn == "!S") {
        qint64 v;
        if (number(params, &v))
            m_live.buffer1 = int(std::clamp<qint64>(v, 0, 65536));
    } else if (mn == "!b") {
        qint64 v;
        if (number(f.value(0), &v))
            m_live.baud2 = int(std::clamp<qint64>(v, 0, 1'000'000));
        m_live.parity2 = arg(f, 1, m_live.parity2);
        m_live.bits2 = arg(f, 2, m_live.bits2);
        m_live.stop2 = arg(f, 3, m_live.stop2);
        m_live.shake2 = arg(f, 4, m_live.shake2);
    } else if (mn == "!s") {
        qint64 v;
        if (number(params, &v))
            m_live.buffer2 = int(std::clamp<qint64>(v, 0, 65536));
    } else if (mn == "2I") {
        const int mode = std::clamp(arg(f, 0, 0), 0, 2);
        // Must be set before receiveCom2() is called, which otherwise would put the input into the
        // buffer. Mode 1 delivers older buffered bytes first; mode 2 has thrown them away.
        m_live.receive2 = mode;
        if (mode == 2)
            m_com2Buffer.clear();
        if (mode >= 1) {
            receiveCom2(m_config.com2Input);
        }
    } else if (mn == "2O") {
        // the text follows as a stream
    } else if (mn == "R") {
        reset();
    } else if (mn == "!R") {
        // A missing width or height keeps its current value, but a missing option becomes 0. Both
        // positions return to the start, as the old ones could lie outside the new display.
        const int w = std::clamp(arg(f, 0, m_live.width), 1, FrameBuffer::maxWidth);
        const int h = std::clamp(arg(f, 1, m_live.height), 1, FrameBuffer::maxHeight);
        m_live.width = w;
        m_live.height = h;
        m_live.resOption = arg(f, 2, 0);
        m_fb.resize({w, h});
        m_gx = m_gy = 0;
        m_tcol = m_trow = 1;

        // --- cursor and text mode
    } else if (mn == "?C") {
        query(mn, dec(m_live.cursorMode));
    } else if (mn == "?c") {
        // shape "," size "," shape: the leading number, the value after the first "," and the
        // character four places behind that "," are what is read of it.
        QByteArray size = dec(std::clamp(m_live.cursorSize, 0, 999));
        // Padding to two digits puts the second shape where it is read: in "1,08,1" the first
        // comma is at index 1 and the shape at index 5.
        if (size.size() < 2)
            size.prepend('0');
        query(mn, dec(m_live.cursorShape) + ',' + size + ',' + dec(m_live.cursorShape));
    } else if (mn == "!c") {
        const int m = arg(f, 0, 0);
        const int p = arg(f, 1, 0);
        // The first parameter decides what the second one means: the size for the cross modes 3
        // and 4, the shape for other values, and nothing for 0.
        if (m == 3 || m == 4)
            m_live.cursorSize = std::clamp(p, 0, 999);
        else if (m != 0)
            m_live.cursorShape = (p == 0) ? 0 : 1;
    } else if (mn == "!C") {
        const int m = arg(f, 0, -1);
        // A mode outside the range is ignored here, not clamped as with the text commands.
        if (m >= 0 && m <= 6)
            m_live.cursorMode = m;
    } else if (mn == "T?P") {
        query(mn, dec(m_tcol) + ',' + dec(m_trow));
    } else if (mn == "G?P") {
        query(mn, dec(m_gx) + ',' + dec(m_gy));
    } else if (mn == "TP") {
        const QSize cell = textCell();
        // Only whole cells count: 128 pixels with an 8-pixel font at zoom 2 give 8 columns. The
        // minimum of 1 keeps the range valid when a cell is larger than the display.
        const int cols = std::max(1, m_fb.width() / cell.width());
        const int rows = std::max(1, m_fb.height() / cell.height());
        m_tcol = std::clamp(arg(f, 0, 1), 1, cols);
        m_trow = std::clamp(arg(f, 1, 1), 1, rows);
    } else if (mn == "TH") {
        m_tcol = m_trow = 1;
    } else if (mn == "GH") {
        m_gx = m_gy = 0;
    } else if (mn == "T?F") {
        query(mn, dec(m_live.textFont));
    } else if (mn == "T?A") {
        query(mn, dec(m_live.textAttr));
    } else if (mn == "T?M") {
        query(mn, dec(m_live.textMode));
    } else if (mn == "T?Z") {
        query(mn, dec(m_live.textZoomX) + ',' + dec(m_live.textZoomY));
    } else if (mn == "TF") {
        m_live.textFont = std::clamp(arg(f, 0, 0), 0, 9);
    } else if (mn == "TA") {
        m_live.textAttr = std::clamp(arg(f, 0, 0), 0, 7);
    } else if (mn == "TM") {
        m_live.textMode = std::clamp(arg(f, 0, 0), 0, 3);
    } else if (mn == "TZ") {
        m_live.textZoomX = std::clamp(arg(f, 0, 1), 1, 4);
        m_live.textZoomY = std::clamp(arg(f, 1, 1), 1, 8);

        // --- ports, clock, calibration
    } else if (mn == "!P") {
        m_outputPort = quint8(arg(f, 0, 0) & 0xFF);
    } else if (mn == "?P") {
        query(mn, dec(m_config.inputPort));
    } else if (mn == "CGT") {
        const QTime t = clock().time();
        query(mn, dec(t.hour()) + ',' + dec(t.minute()) + ',' + dec(t.second()) + ",0");
    } else if (mn == "CGD") {
        const QDate d = clock().date();
        // Qt counts the days of the week from Monday = 1, so the reply has Monday as 0.
        query(mn, dec(d.day()) + ',' + dec(d.month()) + ',' + dec(d.year()) + ',' + dec(d.dayOfWeek() - 1));
    } else if (mn == "CST") {
        const QTime t(arg(f, 0, -1), arg(f, 1, -1), arg(f, 2, -1));
        // A missing or impossible value makes the time invalid, and the command then has no
        // effect. Only the distance to the PC's clock is kept, so the simulated clock goes on
        // running: 12:00 set at 10:00 stores two hours.
        if (t.isValid()) {
            const QDateTime now = QDateTime::currentDateTime();
            const QDateTime want(clock().date(), t);
            m_clockOffsetMs = now.msecsTo(want);
        }
    } else if (mn == "CSD") {
        const QDate d(arg(f, 2, -1), arg(f, 1, -1), arg(f, 0, -1));
        if (d.isValid()) {
            const QDateTime now = QDateTime::currentDateTime();
            // The time of day comes from the simulated clock, so setting the date does not disturb
            // an earlier "CST".
            const QDateTime want(d, clock().time());
            m_clockOffsetMs = now.msecsTo(want);
        }
    } else if (mn == "PC") {
        // Touches are ignored from here until "EWP", since touch() checks this flag.
        m_calibrating = true;
        ack(true);
    } else if (mn == "EWP") {
        QByteArray cal;
        // The stored values are the corners of the display, low byte first, and not measured
        // touches.
        for (int v : {0, 0, m_fb.width() - 1, m_fb.height() - 1})
            cal.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        const bool ok = storeAllowed() && m_eeprom.store(Calibration, 0, cal);
        // Calibration ends even if storing failed; the touch keys would stay dead otherwise.
        m_calibrating = false;
        ack(ok);

        // --- memory
    } else if (mn == "EWC") {
        ack(storeAllowed() && m_eeprom.store(Configuration, 0, m_live.serialize()));
    } else if (mn == "EDC") {
        m_eeprom.remove(Configuration, 0);
        ack(true);
    } else if (mn == "E??") {
        QByteArray list;
        for (const QString& c : m_eeprom.chips())
            list += c.toLatin1() + ',';
        query(mn, list);
    } else if (mn == "E?F") {
        // An unsigned 16-bit count, reported signed as the firmware does.
        query(mn, dec(qint16(quint16(std::min(m_eeprom.freeBytes(), 65535)))));
    } else if (mn == "EE") {
        m_eeprom.clear();
        // emitLater() bypasses sendReply(), so NoAnswer has to be checked here. The memory itself
        // is cleared at once; only the answer waits.
        if (!consumeFault(Fault::NoAnswer))
            emitLater(300, QByteArray(1, kAck));
    } else if (mn == "Ee") {
        m_eeprom.clear();
        if (consumeFault(Fault::NoAnswer))
            return;
        // Progress lines: the pages still to clear, down to 0, then ACK.
        const int total = std::max(1, m_eeprom.capacity() / 32);
        const int step = std::max(1, total / 8);
        emitLater(20, dec(total) + '\r');
        for (int left = total - step; left > 0; left -= step)
            emitLater(20, dec(left) + '\r');
        emitLater(20, "0\r");
        emitLater(10, QByteArray(1, kAck));
    } else if (mn == "S?F") {
        // Without flash memory the command does not exist for this terminal and is treated like
        // any unknown one.
        if (!hasFlash())
            return onUnknown(mn);
        query(mn, dec(flashFree()));
    } else if (mn == "SE") {
        if (!hasFlash())
            return onUnknown(mn);
        const bool ok = storeAllowed();
        if (ok)
            m_flashUsed = 0;
        if (!consumeFault(Fault::NoAnswer))
            emitLater(200, QByteArray(1, ok ? kAck : kNak));
    } else if (mn == "FP") {
        sendReply("FP READY\r\n");
        // From here bytes arrive as Stream::Raw and are not read as commands. The transfer ends
        // when a deadline passes in poll(): the one set here for the first byte, then the one
        // feed() renews.
        m_parser.setRawMode(true);
        m_fpDeadline = m_now + fpStartMs; // the program waits a while before the file comes
        m_fpBytes = 0;
        m_fpLine.clear();
        m_fpBad = false;

        // --- macros and entries
    } else if (mn == "EWM") {
        qint64 n;
        // Invalid numbers stay outside 0 to 255, as -1 or 256. The text still has to be taken off
        // the line, so the NAK is sent at its end.
        m_macroNumber = number(params, &n) ? int(std::clamp<qint64>(n, -1, 256)) : -1;
        m_macroText.clear();
        m_macroOverflow = false;
    } else if (mn == "ECM") {
        qint64 n;
        if (number(params, &n) && n >= 0 && n <= 255)
            playMacro(int(n));
    } else if (mn == "EDM") {
        qint64 n;
        const bool valid = number(params, &n) && n >= 0 && n <= 255;
        if (valid)
            m_eeprom.remove(Macro, int(n));
        // Only the number is judged: deleting a macro that does not exist is acknowledged too.
        ack(valid);
    } else if (mn == "E?B") {
        // This only notes which entry is wanted. The reply is built by "!E", which puts its marker
        // behind the dump, or by answerEntryRead(), which uses ESC as the marker.
        m_readType = arg(f, 0, -1);
        m_readIndex = arg(f, 1, -1);
        // Without an end marker the entry follows after a short while on its own.
        m_readDeadline = m_now + 100;
    } else if (mn == "!E") {
        if (m_readType >= 0) {
            m_readDeadline = -1;
            // Taken whole and not from the split fields, as a marker may contain commas.
            const QByteArray marker = params;
            const int t = m_readType, i = m_readIndex;
            // The request is used up here, so a second "!E" gets no answer.
            m_readType = m_readIndex = -1;
            QByteArray dump;
            const QByteArray data = m_eeprom.entry(t, i);
            // Each byte becomes its offset and value in hexadecimal: 1B 41 gives "000:1B, 001:41,
            // ".
            for (int k = 0; k < data.size(); ++k)
                dump += QByteArray::number(k, 16).toUpper().rightJustified(3, '0') + ':'
                    + QByteArray::number(quint8(data[k]), 16).toUpper().rightJustified(2, '0') + ", ";
            sendReply(dump + marker);
        }

        // --- keyboard
    } else if (mn == "EWK") {
        qint64 n;
        bool ok = number(f.value(0), &n) && n >= 0 && n <= 255 && f.size() >= 2;
        // The first byte is the input code at which the table starts; the codes to send for it and
        // its successors follow.
        QByteArray table;
        for (int i = 1; ok && i < f.size(); ++i) {
            int v;
            // The program copies "&"-codes as typed, leading zeros included ("&0FF").
            QByteArray code = f[i].trimmed();
            while (code.size() > 2 && code.startsWith('0'))
                code.remove(0, 1);
            ok = hexByte(code, &v);
            table.append(char(v));
        }
        // 257 bytes are the start code and at most 256 key codes.
        ok = ok && table.size() <= 257 && storeAllowed() && m_eeprom.store(KeyTable, int(n), table);
        ack(ok);
    } else if (mn == "EMK") {
        // -1 selects no table. A number without a stored table is accepted as well, because the
        // key methods check for the entry at each press.
        m_matrixTable = std::clamp(arg(f, 0, -1), -1, 255);
    } else if (mn == "EAK") {
        m_atTable = std::clamp(arg(f, 0, -1), -1, 255);
    } else if (mn == "EDK") {
        const int n = arg(f, 0, -1);
        if (n >= 0 && n <= 255) {
            m_eeprom.remove(KeyTable, n);
            // Deselects the deleted table; otherwise a table stored later under the same number
            // would be active at once.
            if (m_matrixTable == n)
                m_matrixTable = -1;
            if (m_atTable == n)
                m_atTable = -1;
        }
        ack(n >= 0 && n <= 255);
    } else if (mn == "EM?") {
        query(mn,
              "MS" + dec(m_scanCols) + ',' + dec(m_scanRows) + " MC2,10,35," + dec(m_unusedInputs) + ','
                  + dec(m_unusedOutputs) + ",5 " + (m_scanOn ? "ME" : "MD") + " EMK"
                  + (m_matrixTable >= 0 ? dec(m_matrixTable) : QByteArray("-")) + tableReport(m_matrixTable));
    } else if (mn == "EA?") {
        query(mn, "AT EAK" + (m_atTable >= 0 ? dec(m_atTable) : QByteArray("-")) + tableReport(m_atTable));
    } else if (mn == "MS") {
        m_scanCols = std::clamp(arg(f, 0, 8), 1, 8);
        m_scanRows = std::clamp(arg(f, 1, 8), 1, 8);
    } else if (mn == "MC") {
        // Only the two masks are kept. "EM?" reports the other values of this command as
        // constants.
        m_unusedInputs = arg(f, 3, 0) & 0xFF;
        m_unusedOutputs = arg(f, 4, 0) & 0xFF;
    } else if (mn == "ME") {
        m_scanOn = true;
    } else if (mn == "MD") {
        m_scanOn = false;

        // --- graphics
    } else if (mn == "GC") {
        m_fb.clear();
    } else if (mn == "GP") {
        m_gx = arg(f, 0, m_gx);
        m_gy = arg(f, 1, m_gy);
    } else if (mn == "GL") {
        const int x = arg(f, 0, m_gx), y = arg(f, 1, m_gy);
        m_fb.line(m_gx, m_gy, x, y, m_xorMode ? PixelOp::Invert : PixelOp::Set);
        // The end of the line becomes the new position, so successive commands draw a connected
        // path. Rectangles and ellipses leave the position where it is.
        m_gx = x;
        m_gy = y;
    } else if (mn == "GR" || mn == "GfR") {
        const int x = arg(f, 0, m_gx), y = arg(f, 1, m_gy);
        m_fb.rect(m_gx, m_gy, x, y, mn == "GfR", m_xorMode ? PixelOp::Invert : PixelOp::Set);
    } else if (mn == "GE" || mn == "GfE") {
        m_fb.ellipse(m_gx, m_gy, arg(f, 0, 0), arg(f, 1, 0), mn == "GfE", m_xorMode ? PixelOp::Invert : PixelOp::Set);
    } else if (mn == "GB") {
        // x, y, then bytes per row (older firmware) or minus the width in pixels, then height.
        const int hdr = arg(f, 2, 0);
        m_bmX = arg(f, 0, 0);
        m_bmY = arg(f, 1, 0);
        m_bmH = std::clamp(arg(f, 3, 0), 0, 4096);
        // A header of 3 means 3 bytes per row, so 24 pixels; -20 means 20 pixels, so 3 bytes with
        // 4 padding bits. A header or height of 0 leaves no target, and the data that follows is
        // dropped.
        if (hdr > 0) {
            m_bmNb = std::min(hdr, 1024);
            m_bmW = m_bmNb * 8;
        } else {
            m_bmW = std::min(-hdr, 8192);
            m_bmNb = std::max(1, (m_bmW + 7) / 8);
        }
        m_bmIndex = 0;
        m_hexTarget = (m_bmW > 0 && m_bmH > 0) ? HexTarget::Screen : HexTarget::None;
    } else if (mn == "EWB") {
        // A bad number is not refused yet, as the data must first be taken off the line;
        // onStreamEnd() then sends the NAK.
        m_bmNumber = arg(f, 0, -1);
        m_bmNb = std::clamp(arg(f, 1, 0), 0, 1024);
        m_bmH = std::clamp(arg(f, 2, 0), 0, 4096);
        m_bmData.clear();
        m_bmOverflow = false;
        m_hexTarget = HexTarget::Eeprom;
    } else if (mn == "GF") {
        m_gFont = std::clamp(arg(f, 0, 0), 0, 9);
    } else if (mn == "GZ") {
        m_gZoomX = std::clamp(arg(f, 0, 1), 1, 8);
        m_gZoomY = std::clamp(arg(f, 1, 1), 1, 8);
    } else if (mn == "GA") {
        m_gAttr = std::clamp(arg(f, 0, 0), 0, 7);
    } else if (mn == "GT") {
        // the text follows as a stream
    } else if (mn == "GM") {
        m_xorMode = arg(f, 0, 0) == 1;

        // --- touch keys
    } else if (mn == "PK") {
        const int n = arg(f, 0, -1);
        int code = 0;
        // A faulty definition is ignored without an answer, and a key already defined under that
        // number stays.
        if (n < 0 || n > 255 || f.size() < 6 || !hexByte(f[5], &code))
            return;
        TouchKey& k = m_touch[size_t(n)];
        k.defined = true;
        k.x1 = arg(f, 1);
        k.y1 = arg(f, 2);
        k.x2 = arg(f, 3);
        k.y2 = arg(f, 4);
        k.code = quint8(code);
        k.frame = arg(f, 6, 1) == 2 ? 2 : 1;
        // The frame becomes ordinary pixels of the display, set even in XOR mode.
        if (k.frame == 2)
            m_fb.rect(k.x1, k.y1, k.x2, k.y2, false, PixelOp::Set);
    } else if (mn == "PE") {
        m_live.touchMode = std::clamp(arg(f, 0, 1), 0, 3);
    } else if (mn == "PH") {
        m_live.touchBeep = arg(f, 0, 0) ? 1 : 0;

        // --- checksum
    } else if (mn == "C!") {
        m_sumOn = true;
        m_sum = 0;
    } else if (mn == "C?") {
        // Counting goes on after the query. The sum wraps at 65536 and is sent without leading
        // zeros.
        const quint16 sum = consumeFault(Fault::WrongChecksum) ? quint16(m_sum + 1) : m_sum;
        query(mn, QByteArray::number(sum, 16).toUpper());
    } else {
        onUnknown(mn);
    }
}

// ---------------------------------------------------------------- streams and helpers

void Terminal::playMacro(int n)
{
    // The depth limit stops macros that call themselves, be it through "ECM" or through an "R" in
    // the autostart macro, which makes reset() play it again.
    if (m_macroLevel >= macroDepth || !m_eeprom.contains(Macro, n))
        return;
    QByteArray text = m_eeprom.entry(Macro, n);
    // The end character was stored only for reading back and must not reach the parser.
    if (text.endsWith(char(3)))
        text.chop(1);
    ++m_macroLevel;
    // Played text is input to the parser, not line input: it is not part of the checksum.
    for (char c : text)
        m_parser.feed(quint8(c));
    --m_macroLevel;
}

void Terminal::answerEntryRead()
{
    m_readDeadline = -1;
    if (m_readType < 0)
        return;
    execute("!E", QByteArray(1, kEsc));
}

void Terminal::finishProgramming()
{
    m_fpDeadline = -1;
    // Raw mode has to end before the reset below, so that the autostart macro is read as commands
    // again.
    m_parser.setRawMode(false);
    if (!m_fpLine.isEmpty()) {
        // a last line without line break
        onStreamByte(Stream::Raw, '\n');
        // The line break added above is not part of the file, so it is taken out of the count
        // again.
        --m_fpBytes;
    }
    // The fault stands first in the condition, so each transfer uses up one count even if its data
    // is bad as well.
    const bool failed = consumeFault(Fault::FpError) || m_fpBad || m_fpBytes == 0;
    if (failed) {
        sendReply(m_fpBytes == 0 ? QByteArray("ERROR: no data\r\n") : QByteArray("ERROR: checksum\r\n"));
    } else {
        ++m_fpOk;
        sendReply("PROGRAMMING OK " + dec(m_fpBytes) + " BYTES\r\n");
        // A successful update restarts the terminal; after a failed one its state stays. reset()
        // does not clear waiting output, so the message sent before it survives.
        reset();
    }
}

QSize Terminal::textCell() const
{
    const QSize c = GlyphFont::font(m_live.textFont).cellSize();
    return {c.width() * m_live.textZoomX, c.height() * m_live.textZoomY};
}

void Terminal::drawGlyph(int x, int y, quint8 code, int font, int zx, int zy, int attr, PixelOp op, bool replace)
{
    const GlyphFont& g = GlyphFont::font(font);
    const int w = g.cellSize().width(), h = g.cellSize().height();
    if (x >= m_fb.width() || y >= m_fb.height() || x + w * zx <= 0 || y + h * zy <= 0)
        return; // wholly outside the display
    for (int gy = 0; gy < h; ++gy) {
        for (int gx = 0; gx < w; ++gx) {
            // The attributes build on each other in this order: bold and underline add ink, then
            // inverse flips the whole cell, so the underline ends up white in an inverse cell.
            bool ink = g.ink(code, gx, gy);
            if ((attr & 2) && !ink)
                ink = g.ink(code, gx - 1, gy); // bold: one pixel wider
            if ((attr & 1) && gy == h - 1)
                ink = true; // underline
            if (attr & 4)
                ink = !ink; // inverse
            for (int sy = 0; sy < zy; ++sy) {
                for (int sx = 0; sx < zx; ++sx) {
                    const int px = x + gx * zx + sx, py = y + gy * zy + sy;
                    // Replacing writes the background too and ignores op; otherwise only inked
                    // pixels are touched.
                    if (replace)
                        m_fb.apply(px, py, ink ? PixelOp::Set : PixelOp::Clear);
                    else if (ink)
                        m_fb.apply(px, py, op);
                }
            }
        }
    }
}

void Terminal::printChar(quint8 c)
{
    const QSize cell = textCell();
    const int cols = std::max(1, m_fb.width() / cell.width());
    const int rows = std::max(1, m_fb.height() / cell.height());
    // In the last row the picture moves up by one cell and the cursor stays. The column is not
    // changed, so a new line needs "\r" as well.
    auto newLine = [&] {
        if (m_trow >= rows)
            m_fb.scrollUp(cell.height());
        else
            ++m_trow;
    };
    switch (c) {
    case '\r': m_tcol = 1; return;
    case '\n': newLine(); return;
    case 8: m_tcol = std::max(1, m_tcol - 1); return;
    case 12:
        m_fb.clear();
        m_tcol = m_trow = 1;
        return;
    default: break;
    }
    if (c < 32)
        return;
    // Mode 0 replaces the whole cell and does not use its entry. Modes 1, 2 and 3 invert, clear
    // and set only the inked pixels.
    static constexpr PixelOp ops[4] = {PixelOp::Set, PixelOp::Invert, PixelOp::Clear, PixelOp::Set};
    const int mode = std::clamp(m_live.textMode, 0, 3);
    drawGlyph((m_tcol - 1) * cell.width(), (m_trow - 1) * cell.height(), c, m_live.textFont, m_live.textZoomX,
              m_live.textZoomY, m_live.textAttr, ops[mode], mode == 0);
    // The line wraps as soon as its last column is filled, so a character in the last cell of the
    // display scrolls at once.
    if (++m_tcol > cols) {
        m_tcol = 1;
        newLine();
    }
}

void Terminal::graphicText(quint8 c)
{
    if (c < 32)
        return;
    // The glyph normally covers its whole cell; in XOR mode it only inverts the inked pixels.
    const QSize cell = GlyphFont::font(m_gFont).cellSize();
    // Graphics text looks exactly like the editor's preview: bold is a font of its own there
    // (fonts 5..8), so the attribute adds no pixels here.
    drawGlyph(m_gx, m_gy, c, m_gFont, m_gZoomX, m_gZoomY, m_gAttr & ~2, PixelOp::Invert, !m_xorMode);
    // There is no wrap at the display's edge; x stops at 32767, the largest value a parameter can
    // give.
    m_gx = std::min(m_gx + cell.width() * m_gZoomX, 32767);
}

QDateTime Terminal::clock() const { return QDateTime::currentDateTime().addMSecs(m_clockOffsetMs); }

QByteArray Terminal::sysInfo() const
{
    QByteArray chips = m_eeprom.chips().join(QLatin1Char('+')).toLatin1();
    return "ZEBU Grafik-Miniterminal, Firmware " + m_config.version + ", WIDTH=" + dec(m_fb.width())
        + ", HEIGHT=" + dec(m_fb.height()) + ", EEPROM " + chips + (hasFlash() ? ", Flash 512k" : "") + ", Adresse "
        + dec(m_config.address) + "\r\n";
}

// ---------------------------------------------------------------- keys, touch, interface 2

// The active table as its store command without the ";" that ends the reply:
// " EWKn,start,c1,c2,..." (hexadecimal), empty without a stored active table.
QByteArray Terminal::tableReport(int n) const
{
    if (n < 0 || !m_eeprom.contains(KeyTable, n))
        return {};
    const QByteArray t = m_eeprom.entry(KeyTable, n);
    QByteArray out = " EWK" + QByteArray::number(n);
    for (const char c : t)
        out += ',' + QByteArray::number(quint8(c), 16).toUpper();
    return out;
}

void Terminal::pressMatrixKey(int row, int column)
{
    if (!m_scanOn || row < 0 || row > 7 || column < 0 || column > 7)
        return;
    if (row >= m_scanRows || column >= m_scanCols)
        return;
    // The two masks run in opposite directions: bit 7 of the outputs is row 0, while bit 0 of the
    // inputs is column 0. An output mask of 0x80 therefore silences row 0.
    if ((m_unusedOutputs >> (7 - row)) & 1 || (m_unusedInputs >> column) & 1)
        return;
    if (m_matrixTable >= 0 && m_eeprom.contains(KeyTable, m_matrixTable)) {
        // A table maps the key's input code 128 + 8 * row + column from its start code on.
        const QByteArray t = m_eeprom.entry(KeyTable, m_matrixTable);
        // Row 2, column 3 has input code 147; with a start code of 128 that is index 19, stored in
        // byte 20 behind the start byte. An entry of FF silences the key, and a key outside the
        // table falls through to its standard code.
        const int idx = 128 + 8 * row + column - quint8(t[0]);
        if (idx >= 0 && idx + 1 < t.size()) {
            const quint8 code = quint8(t[idx + 1]);
            if (code != 0xFF)
                sendKeyCode(code);
            return;
        }
    }
    // The standard codes are 16 apart per row, unlike the input codes above: row 2, column 3 sends
    // 163.
    sendKeyCode(quint8(128 + 16 * row + column));
}

void Terminal::pressAtKey(quint8 code)
{
    if (m_atTable >= 0 && m_eeprom.contains(KeyTable, m_atTable)) {
        const QByteArray t = m_eeprom.entry(KeyTable, m_atTable);
        // A start code of 0x41 maps 0x43 to index 2, stored in byte 3. Codes outside the table are
        // sent unchanged, and FF has no special meaning here.
        const int idx = code - quint8(t[0]);
        if (idx >= 0 && idx + 1 < t.size())
            code = quint8(t[idx + 1]);
    }
    sendKeyCode(code);
}

void Terminal::touch(int x, int y, TouchPhase phase)
{
    if (m_calibrating || m_live.touchMode == 0)
        return;
    // The search runs by key number, and the first defined key that contains the point wins where
    // keys overlap. The edges count as inside.
    for (const TouchKey& k : m_touch) {
        if (!k.defined)
            continue;
        if (x < std::min(k.x1, k.x2) || x > std::max(k.x1, k.x2) || y < std::min(k.y1, k.y2)
            || y > std::max(k.y1, k.y2))
            continue;
        // Touch mode 1 sends the code on release, 2 on press and 3 on both, so mode 3 gives two
        // codes for one touch.
        const bool press = phase != TouchPhase::Release;
        const bool release = phase != TouchPhase::Press;
        const int mode = m_live.touchMode;
        if (press && (mode == 2 || mode == 3))
            sendKeyCode(k.code);
        if (release && (mode == 1 || mode == 3))
            sendKeyCode(k.code);
        return;
    }
}

void Terminal::receiveCom2(const QByteArray& bytes)
{
    if (m_live.receive2 >= 1 && m_listening) {
        // Older buffered bytes go out ahead of the new ones, so the order of arrival is kept.
        QByteArray all = m_com2Buffer + bytes;
        m_com2Buffer.clear();
        emitBytes(all);
        return;
    }
    // While reception is off or the terminal is not listening, bytes wait here up to the size set
    // by "!s"; what exceeds it is lost.
    const int room = std::max(0, m_live.buffer2 - int(m_com2Buffer.size()));
    m_com2Buffer.append(bytes.left(room));
}

// ---------------------------------------------------------------- state as text

QByteArray Terminal::stateText() const
{
    QByteArray s;
    auto line = [&s](const char* key, const QByteArray& value) {
        s += QByteArray(key) + '=' + value + '\n';
    };
    line("address", dec(m_config.address));
    line("listening", m_listening ? "1" : "0");
    line("version", m_config.version);
    line("width", dec(m_fb.width()));
    line("height", dec(m_fb.height()));
    line("eeprom_capacity", dec(m_eeprom.capacity()));
    line("eeprom_free", dec(m_eeprom.freeBytes()));
    QByteArray entries;
    for (const auto& k : m_eeprom.keys())
        entries += dec(k.first) + ':' + dec(k.second) + ' ';
    line("eeprom_entries", entries.trimmed());
    line("config_saved", m_eeprom.contains(Configuration, 0) ? "1" : "0");
    line("flash", hasFlash() ? dec(flashFree()) : QByteArray("none"));
    line("interface1",
         dec(m_live.baud1) + ',' + dec(m_live.parity1) + ',' + dec(m_live.bits1) + ',' + dec(m_live.stop1) + ','
             + dec(m_live.shake1) + ' ' + dec(m_live.buffer1));
    line("interface2",
         dec(m_live.baud2) + ',' + dec(m_live.parity2) + ',' + dec(m_live.bits2) + ',' + dec(m_live.stop2) + ','
             + dec(m_live.shake2) + ' ' + dec(m_live.buffer2));
    // Differs from the rate in the interface1 line after "!B" until a reset.
    line("interface1_active_baud", dec(m_activeBaud1));
    line("receive2", dec(m_live.receive2));
    // Written in hexadecimal because the raw bytes could contain line breaks, which would break
    // the format of one key per line.
    line("com2_out", m_com2Out.toHex());
    line("cursor", dec(m_live.cursorMode) + ',' + dec(m_live.cursorShape) + ',' + dec(m_live.cursorSize));
    line("text_pos", dec(m_tcol) + ',' + dec(m_trow));
    line("text_mode",
         dec(m_live.textFont) + ',' + dec(m_live.textAttr) + ',' + dec(m_live.textMode) + ',' + dec(m_live.textZoomX)
             + ',' + dec(m_live.textZoomY));
    line("graphics_pos", dec(m_gx) + ',' + dec(m_gy));
    line("graphics_text", dec(m_gFont) + ',' + dec(m_gZoomX) + ',' + dec(m_gZoomY) + ',' + dec(m_gAttr));
    line("draw_mode", m_xorMode ? "1" : "0");
    line("fixed_text", m_fixedText ? "1" : "0");
    line("port_p0", dec(m_outputPort));
    line("port_p1", dec(m_config.inputPort));
    int keys = 0;
    for (const TouchKey& k : m_touch)
        keys += k.defined ? 1 : 0;
    line("touch_keys", dec(keys));
    line("touch_mode", dec(m_live.touchMode) + ',' + dec(m_live.touchBeep));
    line("matrix",
         QByteArray(m_scanOn ? "on" : "off") + ' ' + dec(m_scanCols) + 'x' + dec(m_scanRows) + " table "
             + dec(m_matrixTable));
    line("at_table", dec(m_atTable));
    line("checksum", m_sumOn ? QByteArray::number(m_sum, 16).toUpper() : QByteArray("off"));
    line("programming", m_parser.rawMode() ? "1" : "0");
    line("firmware_updates", dec(m_fpOk));
    line("black_pixels", dec(m_fb.blackCount()));
    return s;
}

} // namespace zebu
