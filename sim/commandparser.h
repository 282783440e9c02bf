#pragma once

#include <QByteArray>

namespace zebu {

// How the bytes after a mnemonic are framed on the wire.
enum class Framing {
    Immediate, // no parameters: runs as soon as the mnemonic is complete ("GC", "?V")
    Params,    // parameters up to ";" ("GP 10, 20;")
    HexData,   // header fields, then hexadecimal data up to ";" ("GB", "EWB")
    Text3,     // header up to ",", then text up to chr(3) ("EWM")
    Text4,     // text up to chr(4) or the next ESC ("GT")
    TextEsc,   // text up to the next ESC ("2O")
    Raw3,      // exactly three raw bytes ("!E")
};

enum class Stream { None, GraphicText, Com2Text, MacroText, HexData, Raw };

// Receives what the parser recognises. A handler may feed further bytes into the same parser
// (a macro being played), so the parser finishes its own state before calling out.
class ParserSink {
public:
    virtual ~ParserSink() = default;
    virtual void onCommand(const QByteArray& mnemonic, const QByteArray& params) = 0;
    virtual void onPlain(quint8 c) = 0;
    virtual void onStreamByte(Stream s, quint8 c) = 0;
    virtual void onStreamEnd(Stream s, bool complete) = 0;
    virtual void onUnknown(const QByteArray& mnemonic) = 0;
};

// Byte-stream parser of the ESC command language. Memory is bounded whatever arrives: every
// buffer has a limit and overlong input is skipped up to the next terminator.
class CommandParser {
public:
    explicit CommandParser(ParserSink* sink) : m_sink(sink) {}

    void feed(quint8 c);
    void feed(const QByteArray& bytes)
    {
        for (char c : bytes)
            feed(static_cast<quint8>(c));
    }
    // Firmware programming: every byte goes to the sink as Stream::Raw until switched off.
    void setRawMode(bool on);
    [[nodiscard]] bool rawMode() const { return m_state == State::Raw; }
    [[nodiscard]] bool idle() const { return m_state == State::Normal; }
    void reset();

    static constexpr int maxMnemonic = 4;
    static constexpr int maxParams = 4096;
    static constexpr int maxHeader = 64;

    [[nodiscard]] static bool lookup(const QByteArray& mnemonic, Framing* framing, int* headerFields);
    [[nodiscard]] static bool isPrefix(const QByteArray& partial);

private:
    enum class State { Normal, Mnemonic, Params, Header, HexData, Text3, Text4, TextEsc, Raw3, Skip, Raw };

    void startMnemonic();
    void finishMnemonic();
    void abortToNormal();

    ParserSink* m_sink;
    State m_state = State::Normal;
    QByteArray m_mnemonic;
    QByteArray m_buffer;
    Framing m_framing = Framing::Immediate;
    int m_headerFields = 0;
    int m_commas = 0;
    int m_rawLeft = 0;
    int m_hexHigh = -1;
};

} // namespace zebu
