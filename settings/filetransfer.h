#pragma once
// The pure rules of sending a text file to the terminal in pieces.
#include <QByteArray>
#include <QList>
#include <QString>

constexpr int kTransferPiece = 100;

// Pieces of at most 100 characters. A "<ESC>" placeholder that a plain cut would split ends
// its piece early and starts the next one, so each piece's expansion sees it whole.
[[nodiscard]] QList<QByteArray> SplitTransferPieces(const QByteArray& text, int pieceSize = kTransferPiece);

// Maximum of the progress bar: integer part of size / 100, plus 1.
[[nodiscard]] int TransferProgressMaximum(qint64 fileSize);

// The terminal's final answer after a firmware file: empty or containing "error" fails.
[[nodiscard]] bool UpdateAccepted(const QByteArray& answer);

// Baud rate of a port settings text ("115200,N,8,1"); 0 when there is none.
[[nodiscard]] int BaudFromSettings(const QString& settings);
// How long the line needs for queued bytes (10 bit times each), in whole milliseconds, at least 1.
[[nodiscard]] int DrainMs(qint64 queued, int baud);

[[nodiscard]] QString UpdateResultMessage(bool accepted);
[[nodiscard]] QString WrongBaudMessage();
[[nodiscard]] QString TransferFileFilter();
