#pragma once
// The multi-terminal transmission without its window: the rows of the target list, the command
// texts, the checksum rule, the wait lengths and the transmission itself over an abstract line,
// so that the order of what goes on the bus can be checked without a terminal.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

namespace bus {

inline constexpr int AlleTerminals = 255; // "!A255;": every terminal listens
inline constexpr int KeinTerminal = 254;  // "!A254;": none listens

enum class RowColour { Unchanged, Green, Red };
inline const QColor Gruen{0, 128, 0};   // checksum verified
inline const QColor Hellrot{255, 0, 0}; // checksum mismatch

// One row of ctlZebuAktivliste: the text, the two hidden values, the check mark and the colour.
struct ZebuRow {
    QString Bezeichnung;
    int Adresse = AlleTerminals;
    bool Checksum = false;
    bool checked = false;
    RowColour colour = RowColour::Unchanged;
    friend bool operator==(const ZebuRow&, const ZebuRow&) = default;
};

// The record source of the registry's list (as the registry's data control reads it).
inline const QString ZebuSource = QStringLiteral("select * from ZEBU Order by Adresse");

// The rows of source from its first record to the end, checked where aktiv is yes. Any failure,
// an empty table included, appends the fallback row "Standard" (broadcast, no checksum, checked).
[[nodiscard]] QList<ZebuRow> LoadRows(const QString& source = ZebuSource);
[[nodiscard]] ZebuRow StandardRow();

// Command texts, with the "<ESC>" placeholder as every command of the program.
[[nodiscard]] QByteArray Payload(const QByteArray& sequence); // clear, cursor off, the drawing
[[nodiscard]] QByteArray SelectAndStart(int address);         // "!A a;" "C!"
[[nodiscard]] QByteArray Select(int address);                 // "!A a;"
[[nodiscard]] QByteArray EndOfTransmission();                 // "!A254;"
inline const QByteArray ChecksumQuery = "C?";                 // for Getpara, which adds ESC

// The sum a terminal reports when it got text and then the checksum query: the 16-bit signed
// sum of text followed by ESC "C?", with ESC expanded.
[[nodiscard]] qint16 ExpectedChecksum(const QByteArray& text);
// The reply read as the number "&H" + reply: up to four hexadecimal digits are a signed 16-bit
// number (FFFF is -1), five to eight a 32-bit one; no digits (e.g. "TimeOut") read as 0. More
// than eight digits give a value outside every 32-bit number, so they never match.
[[nodiscard]] qint64 ReadChecksum(const QByteArray& reply);

// How long the terminals get before they are asked: L / 6000 s after a broadcast, L / 3000 s
// after a single terminal's transmission, L counted with the placeholders. Rounded up to ms.
[[nodiscard]] int BroadcastWaitMs(qsizetype length);
[[nodiscard]] int OneByOneWaitMs(qsizetype length);

// Judges a row by the reply of its terminal: a match makes it green and unchecked, a mismatch
// red and checked (so that a repeat sends to it again). Returns true on a mismatch.
bool Judge(ZebuRow& row, qint64 reply, qint16 expected);

// What the transmission needs of the line and the window around it.
class BusLine {
public:
    virtual ~BusLine();
    virtual void send(const QByteArray& text) = 0;        // without acknowledgement
    virtual QByteArray query(const QByteArray& text) = 0; // Getpara: reply or "TimeOut"
    virtual void wait(int ms) = 0;                        // ends early once cancelled
    // After each row: show it and let the user interface run.
    virtual void rowDone(int index, const ZebuRow& row) = 0;
    // True once the window went away; looked at after everything above that can wait.
    [[nodiscard]] virtual bool cancelled() const = 0;
};

struct TransmitResult {
    bool mismatch = false;  // any checksum differed
    bool cancelled = false; // ended early; the rows after the cancel are as they were
};

// SendRS485 on rows: a broadcast when every row is checked, else one by one to the checked
// rows; always ending with "!A254;" (also when cancelled, so no terminal stays selected).
TransmitResult SendRS485(QList<ZebuRow>& rows, const QByteArray& sequence, BusLine& line);

} // namespace bus
