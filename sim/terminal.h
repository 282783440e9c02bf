#pragma once

#include "commandparser.h"
#include "eeprom.h"
#include "framebuffer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSize>
#include <QStringList>

#include <array>
#include <deque>

namespace zebu {

// What one simulated terminal is built with.
struct TerminalConfig {
    int address = 1;                  // bus address 0..127
    QSize resolution{240, 64};        // factory display size
    QByteArray version = "2.31-F512"; // reply to "?V"; "-F512" means flash functions
    QStringList eepromChips{QStringLiteral("24C64")};
    int flashStatus = -1;  // -1: from the version text, 0 none, 1 present
    int unknownReply = -1; // byte sent for an unknown command, -1 nothing
    quint8 inputPort = 0;  // value read by "?P"
    QByteArray com2Input;  // arrives on interface 2 when its receiving is switched on
};

enum class Fault {
    Nak,           // store commands answer NAK and store nothing
    NoAnswer,      // replies (ACK, NAK, query replies, free text) are not sent
    WrongChar,     // ACK/NAK become "?", a query reply gets a wrong first data character
    Garbage,       // a burst of garbage goes in front of the reply
    FpError,       // firmware programming ends with "ERROR"
    WrongChecksum, // the reply to "C?" is off by one (a transmission the terminal got wrong)
};
constexpr int faultCount = 6;

enum class TouchPhase { Press, Release, Tap };

struct TouchKey {
    bool defined = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    quint8 code = 0;
    int frame = 1; // 1 without frame, 2 with frame
};

// Everything a terminal remembers across "EWC" + "R".
struct TerminalSettings {
    int baud1 = 19200, parity1 = 0, bits1 = 8, stop1 = 1, shake1 = 0, buffer1 = 16384;
    int baud2 = 9600, parity2 = 0, bits2 = 8, stop2 = 1, shake2 = 0, buffer2 = 16384;
    int receive2 = 0;
    int width = 240, height = 64, resOption = 0;
    int cursorMode = 0, cursorShape = 0, cursorSize = 8;
    int textFont = 0, textAttr = 0, textMode = 0, textZoomX = 1, textZoomY = 1;
    int touchMode = 1, touchBeep = 0;

    [[nodiscard]] QByteArray serialize() const;
    [[nodiscard]] static bool deserialize(const QByteArray& bytes, TerminalSettings* out);
};

// One ZEBU: command parser, memory, display and keys. Time is given by the caller in
// milliseconds so that the model is deterministic; delayed output (progress lines, slow
// operations) is released by poll().
class Terminal : private ParserSink {
public:
    explicit Terminal(const TerminalConfig& config = {});

    // Bytes arriving on interface 1.
    void feed(const QByteArray& bytes, qint64 nowMs);
    // Releases delayed output and ends the firmware transfer after a quiet line.
    void poll(qint64 nowMs);
    // Milliseconds (absolute) of the next thing poll() would do, -1 when nothing is pending.
    [[nodiscard]] qint64 nextEventMs() const;
    [[nodiscard]] QByteArray takeOutput();
    // Baud rate the PC side uses (0: not checked). When it differs from interface 1's rate, the
    // terminal sees wrong bytes and its answers arrive as wrong bytes, as on a real line.
    void setLineBaud(int baud) { m_lineBaud = baud; }
    // New line settings ("!B") take effect at the next restart, like on the real terminal.
    [[nodiscard]] bool lineMismatch() const { return m_lineBaud > 0 && m_lineBaud != m_activeBaud1; }
    [[nodiscard]] int activeBaud() const { return m_activeBaud1; }
    [[nodiscard]] bool hasOutput() const { return !m_out.isEmpty(); }

    // Input of the terminal's own keys and sensors; the codes go out at once (when selected).
    void pressMatrixKey(int row, int column);
    void pressAtKey(quint8 code);
    void touch(int x, int y, TouchPhase phase = TouchPhase::Tap);
    void receiveCom2(const QByteArray& bytes);
    void setInputPort(quint8 v) { m_config.inputPort = v; }

    // count: how many times (replies / stores) the fault applies; -1 until cleared, 0 clears.
    void setFault(Fault f, int count = 1) { m_faults[size_t(f)] = count; }
    void clearFaults() { m_faults.fill(0); }
    [[nodiscard]] int fault(Fault f) const { return m_faults[size_t(f)]; }

    void reset();      // the "R" command: restart from the stored configuration
    void powerCycle(); // same, and the selection goes back to "listening"

    // State, read by tests and the control interface.
    [[nodiscard]] const TerminalConfig& config() const { return m_config; }
    [[nodiscard]] const TerminalSettings& settings() const { return m_live; }
    [[nodiscard]] const FrameBuffer& display() const { return m_fb; }
    [[nodiscard]] const Eeprom& eeprom() const { return m_eeprom; }
    [[nodiscard]] Eeprom& eeprom() { return m_eeprom; }
    [[nodiscard]] int address() const { return m_config.address; }
    void setAddress(int a) { m_config.address = a; }
    [[nodiscard]] bool listening() const { return m_listening; }
    void setListening(bool on) { m_listening = on; }
    [[nodiscard]] bool fixedText() const { return m_fixedText; }
    [[nodiscard]] quint8 outputPort() const { return m_outputPort; }
    [[nodiscard]] QPoint graphicsPos() const { return {m_gx, m_gy}; }
    [[nodiscard]] QPoint textPos() const { return {m_tcol, m_trow}; }
    [[nodiscard]] int graphicsFont() const { return m_gFont; }
    [[nodiscard]] bool programming() const { return m_parser.rawMode(); }
    [[nodiscard]] bool hasFlash() const;
    [[nodiscard]] qint64 flashFree() const { return m_flashSize - m_flashUsed; }
    [[nodiscard]] const QByteArray& com2Output() const { return m_com2Out; }
    void clearCom2Output() { m_com2Out.clear(); }
    [[nodiscard]] const std::array<TouchKey, 256>& touchKeys() const { return m_touch; }
    [[nodiscard]] int activeMatrixTable() const { return m_matrixTable; }
    [[nodiscard]] int activeAtTable() const { return m_atTable; }
    [[nodiscard]] bool matrixScanning() const { return m_scanOn; }
    [[nodiscard]] quint16 checksum() const { return m_sum; }
    [[nodiscard]] bool checksumRunning() const { return m_sumOn; }
    [[nodiscard]] int firmwareUpdates() const { return m_fpOk; }
    [[nodiscard]] QDateTime clock() const;
    [[nodiscard]] QByteArray stateText() const;
    [[nodiscard]] QByteArray sysInfo() const;

    static constexpr qint64 fpQuietMs = 1000;  // after the file: the line quiet this long ends it
    static constexpr qint64 fpStartMs = 30000; // waiting for the file to begin
    static constexpr int maxCom2Out = 65536;
    static constexpr int macroDepth = 8;

private:
    // ParserSink
    void onCommand(const QByteArray& mnemonic, const QByteArray& params) override;
    void onPlain(quint8 c) override;
    void onStreamByte(Stream s, quint8 c) override;
    void onStreamEnd(Stream s, bool complete) override;
    void onUnknown(const QByteArray& mnemonic) override;

    void execute(const QByteArray& mn, const QByteArray& params);
    void emitBytes(const QByteArray& bytes);
    void emitLater(qint64 delayMs, const QByteArray& bytes);
    bool consumeFault(Fault f);
    void sendReply(QByteArray bytes);
    void ack(bool ok);
    void query(const QByteArray& mn, const QByteArray& data);
    void sendKeyCode(quint8 code);
    bool storeAllowed();
    void applySettings(const TerminalSettings& s, bool resizeDisplay);
    void drawGlyph(int x, int y, quint8 code, int font, int zx, int zy, int attr, PixelOp op, bool replace);
    void printChar(quint8 c);
    void graphicText(quint8 c);
    void finishProgramming();
    void answerEntryRead();
    void playMacro(int n);
    [[nodiscard]] QByteArray tableReport(int n) const;
    [[nodiscard]] QSize textCell() const;

    TerminalConfig m_config;
    TerminalSettings m_factory;
    TerminalSettings m_live;
    CommandParser m_parser{this};
    FrameBuffer m_fb;
    Eeprom m_eeprom;
    qint64 m_now = 0;
    QByteArray m_out;
    struct Pending {
        qint64 due;
        QByteArray bytes;
    };
    std::deque<Pending> m_queue;
    std::array<int, faultCount> m_faults{};

    bool m_listening = true;
    bool m_fixedText = false;
    quint8 m_outputPort = 0;
    int m_gx = 0, m_gy = 0;
    int m_tcol = 1, m_trow = 1;
    int m_gFont = 0, m_gZoomX = 1, m_gZoomY = 1, m_gAttr = 0;
    bool m_xorMode = false;
    std::array<TouchKey, 256> m_touch{};
    bool m_calibrating = false;

    // keyboard
    bool m_scanOn = true;
    int m_scanCols = 8, m_scanRows = 8;
    int m_unusedInputs = 0, m_unusedOutputs = 0;
    int m_matrixTable = -1, m_atTable = -1;

    // second interface
    QByteArray m_com2Out;
    QByteArray m_com2Buffer;

    // checksum after "C!"
    bool m_sumOn = false;
    quint16 m_sum = 0;

    // clock: offset to the PC clock
    qint64 m_clockOffsetMs = 0;

    // streams
    int m_macroNumber = -1;
    QByteArray m_macroText;
    bool m_macroOverflow = false;
    enum class HexTarget { None, Screen, Eeprom } m_hexTarget = HexTarget::None;
    int m_bmX = 0, m_bmY = 0, m_bmW = 0, m_bmNb = 0, m_bmH = 0;
    qint64 m_bmIndex = 0;
    int m_bmNumber = 0;
    QByteArray m_bmData;
    bool m_bmOverflow = false;

    // entry read "E?B" .. "!E"
    int m_readType = -1, m_readIndex = -1;
    qint64 m_readDeadline = -1;

    // firmware programming
    qint64 m_fpDeadline = -1;
    qint64 m_fpBytes = 0;
    QByteArray m_fpLine;
    bool m_fpBad = false;
    int m_fpOk = 0;

    qint64 m_flashSize = 327680;
    qint64 m_flashUsed = 4096;

    int m_macroLevel = 0;
    int m_lineBaud = 0;
    int m_activeBaud1 = 19200;
};

} // namespace zebu
