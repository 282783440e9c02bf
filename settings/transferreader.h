#pragma once
// The pieces of a file transfer read from the file as they are sent, so that memory stays
// bounded whatever the file's size. Same cuts as SplitTransferPieces.
#include <QByteArray>
#include <optional>

#include "settings/filetransfer.h"

class QIODevice;

class TransferPieceReader {
public:
    explicit TransferPieceReader(QIODevice& device, int pieceSize = kTransferPiece);

    // The next piece; nullopt at the end of the file or when reading failed (see failed()).
    [[nodiscard]] std::optional<QByteArray> next();
    [[nodiscard]] bool failed() const { return m_failed; }

private:
    void fill(qsizetype wanted);

    QIODevice& m_device;
    int m_pieceSize;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};
