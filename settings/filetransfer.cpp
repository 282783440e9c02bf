/*
 * Holds the calculations and texts for sending a file or a firmware update to the terminal:
 * cutting the data into pieces, sizing the progress bar, timing the wait by the baud rate and
 * judging the answer. Nothing here touches the port.
 */
#include "filetransfer.h"

#include "platform/numeric.h"

#include <algorithm>

namespace {
const QByteArray kPlaceholder = "<ESC>";
}

QList<QByteArray> SplitTransferPieces(const QByteArray& text, int pieceSize)
{
    QList<QByteArray> pieces;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        // pieceSize must be positive, or pos would not move on and the loop would not end.
        qsizetype end = qMin(n, pos + pieceSize);
        if (end < n && pieceSize > kPlaceholder.size()) {
            // A placeholder cannot overlap itself, so at most one starts in the last 4 places.
            for (qsizetype start = end - kPlaceholder.size() + 1; start < end; ++start) {
                if (start > pos && text.mid(start, kPlaceholder.size()) == kPlaceholder) {
                    // Cutting before the placeholder keeps it whole: with pieces of 10 and a
                    // placeholder at 8, the first piece has 8 bytes and the next starts with the
                    // placeholder.
                    end = start;
                    break;
                }
            }
        }
        pieces.append(text.mid(pos, end - pos));
        pos = end;
    }
    return pieces;
}

// The extra 1 covers a last partial piece and gives an empty file a maximum of 1, not 0.
int TransferProgressMaximum(qint64 fileSize) { return int(fileSize / kTransferPiece) + 1; }

// No answer at all counts as a refusal.
bool UpdateAccepted(const QByteArray& answer) { return !answer.isEmpty() && !answer.toUpper().contains("ERROR"); }

int BaudFromSettings(const QString& settings)
{
    const double baud = Val(settings.section(QLatin1Char(','), 0, 0));
    // The range is checked before the cast to int; 0 stands for a rate that cannot be used.
    return baud >= 1 && baud <= 10'000'000 ? int(baud) : 0;
}

int DrainMs(qint64 queued, int baud)
{
    // Catches the 0 from BaudFromSettings, which would otherwise be a division by zero.
    if (baud <= 0)
        return 1;
    // Counts ten bit times for each queued byte: 960 bytes at 19200 baud give 500 ms. The wait
    // stays between 1 and 1000 ms.
    return int(std::clamp<qint64>(queued * 10 * 1000 / baud, 1, 1000));
}

QString UpdateResultMessage(bool accepted)
{
    // Line feed before carriage return, as the terminal's users have always seen it.
    if (accepted)
        return QStringLiteral("Übertragung erfolgreich. Update wird durchgeführt.\n\r"
                              "Bitte warten Sie bis das ZEBU neu gestartet ist.");
    return QStringLiteral("Fehler bei der Übertragung. Update wird nicht durchgeführt.\n\r"
                          "Schalten Sie das ZEBU aus und wieder ein.");
}

QString WrongBaudMessage()
{
    return QStringLiteral("Für Firmwareupdate muss die Schnittstelle auf 19200 gestellt werden!");
}

// In the "description|pattern" notation that the file boxes of Dialogs convert; the blank before
// "|" is trimmed there.
QString TransferFileFilter() { return QStringLiteral("ZEBU-Datei |*.txt"); }
