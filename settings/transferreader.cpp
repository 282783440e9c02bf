#include "transferreader.h"

#include <QFileDevice>

namespace {
const QByteArray kPlaceholder = "<ESC>";
// Read ahead in blocks: one system call per piece would slow a large file down for nothing.
constexpr qint64 ReadBlock = 64 * 1024;
} // namespace

TransferPieceReader::TransferPieceReader(QIODevice& device, int pieceSize)
    : m_device(device), m_pieceSize(qMax(1, pieceSize))
{
}

void TransferPieceReader::fill(qsizetype wanted)
{
    if (m_pos > 0 && m_pos >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    while (!m_atEnd && m_buffer.size() - m_pos < wanted) {
        const QByteArray block = m_device.read(ReadBlock);
        if (block.isEmpty()) {
            // read() gives nothing at the end and on an error; only the error is a failure.
            m_atEnd = true;
            if (const auto* file = qobject_cast<const QFileDevice*>(&m_device))
                m_failed = file->error() != QFileDevice::NoError;
        }
        m_buffer += block;
    }
}

std::optional<QByteArray> TransferPieceReader::next()
{
    // A cut must see the placeholder that may start in the piece's last four places whole.
    fill(m_pieceSize + kPlaceholder.size() - 1);
    const qsizetype available = m_buffer.size() - m_pos;
    if (available == 0 || m_failed)
        return std::nullopt;
    qsizetype end = qMin<qsizetype>(available, m_pieceSize);
    if (end < available && m_pieceSize > kPlaceholder.size()) {
        for (qsizetype start = end - kPlaceholder.size() + 1; start < end; ++start) {
            if (start > 0 && QByteArrayView(m_buffer).sliced(m_pos + start).startsWith(kPlaceholder)) {
                end = start;
                break;
            }
        }
    }
    QByteArray piece = m_buffer.mid(m_pos, end);
    m_pos += end;
    return piece;
}
