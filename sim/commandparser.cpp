/*
 * Splits a byte stream into ESC commands, plain characters and data streams, one byte at a time.
 * An ESC starts a mnemonic; once the table knows it, its framing selects the state that collects
 * the rest. Short parameters are buffered and delivered whole through onCommand, while texts and
 * hex data are announced by onCommand, passed on as single stream bytes and closed by onStreamEnd.
 * State is settled before onCommand and onStreamEnd are called, because a handler may feed the
 * same parser again.
 */
#include "commandparser.h"

#include <array>

namespace zebu {

namespace {

constexpr quint8 kEsc = 27;
constexpr quint8 kEtx = 3;
constexpr quint8 kEot = 4;

struct Mnemonic {
    const char* name;
    Framing framing;
    // Number of commas that end the header. It matters for HexData and Text3 framing only and is 0
    // for the others.
    int headerFields;
};

// The set is prefix-free: no complete mnemonic begins another, so a mnemonic is recognised the
// moment its last character arrives.
constexpr std::array kMnemonics{
    Mnemonic{"??", Framing::Immediate, 0},  Mnemonic{"?V", Framing::Immediate, 0},
    Mnemonic{"?C", Framing::Immediate, 0},  Mnemonic{"?c", Framing::Immediate, 0},
    Mnemonic{"?P", Framing::Immediate, 0},  Mnemonic{"?A", Framing::Immediate, 0},
    Mnemonic{"!B", Framing::Params, 0},     Mnemonic{"!S", Framing::Params, 0},
    Mnemonic{"!b", Framing::Params, 0},     Mnemonic{"!s", Framing::Params, 0},
    Mnemonic{"!R", Framing::Params, 0},     Mnemonic{"!c", Framing::Params, 0},
    Mnemonic{"!C", Framing::Params, 0},     Mnemonic{"!P", Framing::Params, 0},
    Mnemonic{"!A", Framing::Params, 0},     Mnemonic{"!E", Framing::Raw3, 0},
    Mnemonic{"2I", Framing::Params, 0},     Mnemonic{"2O", Framing::TextEsc, 0},
    Mnemonic{"R", Framing::Immediate, 0},   Mnemonic{"T?P", Framing::Immediate, 0},
    Mnemonic{"T?F", Framing::Immediate, 0}, Mnemonic{"T?A", Framing::Immediate, 0},
    Mnemonic{"T?M", Framing::Immediate, 0}, Mnemonic{"T?Z", Framing::Immediate, 0},
    Mnemonic{"TP", Framing::Params, 0},     Mnemonic{"TH", Framing::Immediate, 0},
    Mnemonic{"TF", Framing::Params, 0},     Mnemonic{"TA", Framing::Params, 0},
    Mnemonic{"TM", Framing::Params, 0},     Mnemonic{"TZ", Framing::Params, 0},
    Mnemonic{"G?P", Framing::Immediate, 0}, Mnemonic{"GP", Framing::Params, 0},
    Mnemonic{"GH", Framing::Immediate, 0},  Mnemonic{"GC", Framing::Immediate, 0},
    Mnemonic{"GL", Framing::Params, 0},     Mnemonic{"GR", Framing::Params, 0},
    Mnemonic{"GfR", Framing::Params, 0},    Mnemonic{"GE", Framing::Params, 0},
    Mnemonic{"GfE", Framing::Params, 0},    Mnemonic{"GB", Framing::HexData, 4},
    Mnemonic{"GF", Framing::Params, 0},     Mnemonic{"GZ", Framing::Params, 0},
    Mnemonic{"GA", Framing::Params, 0},     Mnemonic{"GT", Framing::Text4, 0},
    Mnemonic{"GM", Framing::Params, 0},     Mnemonic{"PK", Framing::Params, 0},
    Mnemonic{"PE", Framing::Params, 0},     Mnemonic{"PH", Framing::Params, 0},
    Mnemonic{"PC", Framing::Immediate, 0},  Mnemonic{"CGT", Framing::Immediate, 0},
    Mnemonic{"CGD", Framing::Immediate, 0}, Mnemonic{"CST", Framing::Params, 0},
    Mnemonic{"CSD", Framing::Params, 0},    Mnemonic{"C!", Framing::Immediate, 0},
    Mnemonic{"C?", Framing::Immediate, 0},  Mnemonic{"EWC", Framing::Immediate, 0},
    Mnemonic{"EDC", Framing::Immediate, 0}, Mnemonic{"E??", Framing::Immediate, 0},
    Mnemonic{"E?F", Framing::Immediate, 0}, Mnemonic{"E?B", Framing::Params, 0},
    Mnemonic{"EE", Framing::Immediate, 0},  Mnemonic{"Ee", Framing::Immediate, 0},
    Mnemonic{"EWM", Framing::Text3, 1},     Mnemonic{"ECM", Framing::Params, 0},
    Mnemonic{"EDM", Framing::Params, 0},    Mnemonic{"EWK", Framing::Params, 0},
    Mnemonic{"EMK", Framing::Params, 0},    Mnemonic{"EAK", Framing::Params, 0},
    Mnemonic{"EDK", Framing::Params, 0},    Mnemonic{"EM?", Framing::Immediate, 0},
    Mnemonic{"EA?", Framing::Immediate, 0}, Mnemonic{"EWB", Framing::HexData, 3},
    Mnemonic{"EWP", Framing::Immediate, 0}, Mnemonic{"S?F", Framing::Immediate, 0},
    Mnemonic{"SE", Framing::Immediate, 0},  Mnemonic{"FP", Framing::Immediate, 0},
    Mnemonic{"MS", Framing::Params, 0},     Mnemonic{"MC", Framing::Params, 0},
    Mnemonic{"ME", Framing::Immediate, 0},  Mnemonic{"MD", Framing::Immediate, 0},
};

// Accepts both cases, so 'b' and 'B' give 11; -1 marks anything that is not a hex digit.
int hexValue(quint8 c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool CommandParser::lookup(const QByteArray& mnemonic, Framing* framing, int* headerFields)
{
    // The comparison is case-sensitive, since "?C" and "?c" are different commands. The outputs
    // are written only on a match.
    for (const auto& m : kMnemonics) {
        if (mnemonic == m.name) {
            *framing = m.framing;
            *headerFields = m.headerFields;
            return true;
        }
    }
    return false;
}

bool CommandParser::isPrefix(const QByteArray& partial)
{
    for (const auto& m : kMnemonics) {
        if (QByteArray(m.name).startsWith(partial))
            return true;
    }
    return false;
}

// Drops an open command or stream without telling the sink, and also ends raw mode. The counters
// need no reset because finishMnemonic sets them before they are used.
void CommandParser::reset()
{
    m_state = State::Normal;
    m_mnemonic.clear();
    m_buffer.clear();
}

void CommandParser::setRawMode(bool on)
{
    // Switching on discards a half-collected command. Switching off acts only in the Raw state, so
    // a superfluous call does not disturb a command in progress.
    if (on) {
        m_buffer.clear();
        m_state = State::Raw;
    } else if (m_state == State::Raw) {
        m_state = State::Normal;
    }
}

void CommandParser::startMnemonic()
{
    m_state = State::Mnemonic;
    m_mnemonic.clear();
    m_buffer.clear();
}

void CommandParser::abortToNormal()
{
    m_state = State::Normal;
    m_buffer.clear();
}

void CommandParser::finishMnemonic()
{
    // A copy, because the sink gets a reference and may feed an ESC back in, which clears
    // m_mnemonic during the call.
    const QByteArray mn = m_mnemonic;
    m_buffer.clear();
    m_commas = 0;
    // -1 means no first digit is waiting; a digit left from an earlier hex stream must not pair
    // with the new data.
    m_hexHigh = -1;
    switch (m_framing) {
    case Framing::Immediate:
        m_state = State::Normal;
        m_sink->onCommand(mn, {});
        return;
    case Framing::Params: m_state = State::Params; return;
    case Framing::HexData:
    case Framing::Text3: m_state = State::Header; return;
    case Framing::Text4:
        m_state = State::Text4;
        // The command is announced with empty parameters before its text, so the sink can prepare
        // for the stream bytes that follow.
        m_sink->onCommand(mn, {});
        return;
    case Framing::TextEsc:
        m_state = State::TextEsc;
        m_sink->onCommand(mn, {});
        return;
    case Framing::Raw3:
        m_state = State::Raw3;
        m_rawLeft = 3;
        return;
    }
}

void CommandParser::feed(quint8 c)
{
    switch (m_state) {
    // Even ESC is data here; only setRawMode(false) or reset() leaves this state.
    case State::Raw: m_sink->onStreamByte(Stream::Raw, c); return;

    case State::Normal:
        if (c == kEsc)
            startMnemonic();
        else
            m_sink->onPlain(c);
        return;

    case State::Mnemonic: {
        if (c == kEsc) {
            // An ESC inside a mnemonic starts over: the first one was stray.
            m_sink->onUnknown(m_mnemonic);
            startMnemonic();
            return;
        }
        m_mnemonic.append(char(c));
        // Looked up after each character. For "GC" the "G" matches nothing but is a valid
        // beginning, and the "C" completes the name and runs the command at once.
        if (lookup(m_mnemonic, &m_framing, &m_headerFields)) {
            finishMnemonic();
            return;
        }
        // The longest name in the table has three characters, so the prefix test already rejects a
        // fourth; the size limit is a second bound should the table change.
        if (!isPrefix(m_mnemonic) || m_mnemonic.size() >= maxMnemonic) {
            m_sink->onUnknown(m_mnemonic);
            // Skip the rest of the unknown command; ";" or the next ESC resynchronise.
            m_state = (c == ';') ? State::Normal : State::Skip;
            m_buffer.clear();
        }
        return;
    }

    case State::Skip:
        if (c == kEsc)
            startMnemonic();
        else if (c == ';' || c == kEtx || c == kEot)
            m_state = State::Normal;
        return;

    case State::Params:
        if (c == ';') {
            // Name and parameters are copied out and the buffer emptied first, so a handler that
            // feeds further bytes finds the parser ready for a new command.
            const QByteArray mn = m_mnemonic;
            const QByteArray params = m_buffer;
            m_state = State::Normal;
            m_buffer.clear();
            m_sink->onCommand(mn, params);
        } else if (c == kEsc) {
            startMnemonic(); // command cut short: dropped
        } else if (c == kEtx || c == kEot) {
            abortToNormal();
        } else if (m_buffer.size() >= maxParams) {
            // An overlong command is dropped as a whole, not cut to maxParams: its shortened
            // parameters could mean something else. Skip then swallows the rest up to a terminator
            // or the next ESC.
            m_state = State::Skip;
            m_buffer.clear();
        } else {
            m_buffer.append(char(c));
        }
        return;

    case State::Header:
        if (c == kEsc) {
            startMnemonic();
            return;
        }
        // A semicolon ends a hex command early, before its data began, and drops it. In a Text3
        // header it is an ordinary character.
        if (c == kEtx || c == kEot || (c == ';' && m_framing == Framing::HexData)) {
            abortToNormal();
            return;
        }
        if (c == ',') {
            ++m_commas;
            // For "GB0,0,15,7,FF;" the first three commas are stored with the header and the
            // fourth ends it: the sink gets "0,0,15,7", then the data byte FF.
            if (m_commas == m_headerFields) {
                const QByteArray mn = m_mnemonic;
                const QByteArray header = m_buffer;
                m_buffer.clear();
                m_state = (m_framing == Framing::HexData) ? State::HexData : State::Text3;
                m_sink->onCommand(mn, header);
                return;
            }
        }
        if (m_buffer.size() >= maxHeader) {
            m_state = State::Skip;
            m_buffer.clear();
            return;
        }
        m_buffer.append(char(c));
        return;

    case State::HexData: {
        if (c == ';') {
            m_state = State::Normal;
            m_sink->onStreamEnd(Stream::HexData, true);
            return;
        }
        if (c == kEsc) {
            // This ESC both breaks off the data and opens the next command, so it must not be
            // lost; the sink learns from false that the data is incomplete.
            startMnemonic();
            m_sink->onStreamEnd(Stream::HexData, false);
            return;
        }
        if (c == kEtx || c == kEot) {
            m_state = State::Normal;
            m_sink->onStreamEnd(Stream::HexData, false);
            return;
        }
        const int v = hexValue(c);
        if (v < 0)
            return; // blanks and line breaks between digits are harmless
        // Two digits make one byte, high half first: '4' then '1' gives (4 << 4) | 1 = 0x41.
        // m_hexHigh is freed before the sink is called.
        if (m_hexHigh < 0) {
            m_hexHigh = v;
        } else {
            const int byte = (m_hexHigh << 4) | v;
            m_hexHigh = -1;
            m_sink->onStreamByte(Stream::HexData, quint8(byte));
        }
        return;
    }

    case State::Text3:
        // Only ETX ends macro text. ESC is passed on as content, so a macro can contain commands
        // itself. Nothing is buffered here, so the length needs no limit.
        if (c == kEtx) {
            m_state = State::Normal;
            m_sink->onStreamEnd(Stream::MacroText, true);
        } else {
            m_sink->onStreamByte(Stream::MacroText, c);
        }
        return;

    case State::Text4:
        if (c == kEot) {
            m_state = State::Normal;
            m_sink->onStreamEnd(Stream::GraphicText, true);
        } else if (c == kEsc) {
            // ESC is a regular end of this text, hence complete is true, and at the same time the
            // start of the next command.
            startMnemonic();
            m_sink->onStreamEnd(Stream::GraphicText, true);
        } else {
            m_sink->onStreamByte(Stream::GraphicText, c);
        }
        return;

    case State::TextEsc:
        if (c == kEsc) {
            startMnemonic();
            m_sink->onStreamEnd(Stream::Com2Text, true);
        } else if (c == kEot) {
            m_state = State::Normal;
            m_sink->onStreamEnd(Stream::Com2Text, true);
        } else {
            m_sink->onStreamByte(Stream::Com2Text, c);
        }
        return;

    case State::Raw3:
        // The three bytes are taken whatever their value; an ESC or semicolon among them has no
        // special meaning.
        m_buffer.append(char(c));
        if (--m_rawLeft == 0) {
            const QByteArray mn = m_mnemonic;
            const QByteArray raw = m_buffer;
            m_state = State::Normal;
            m_buffer.clear();
            m_sink->onCommand(mn, raw);
        }
        return;
    }
}

} // namespace zebu
