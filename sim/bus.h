#pragma once

#include "terminal.h"

#include <memory>
#include <vector>

namespace zebu {

// Several terminals on one line. Every terminal hears every byte; what they send at the same
// moment meets on the wire: two answers at once come out garbled (the later sender is a byte
// behind, and a low bit of either wins, as on an RS485 pair).
class Bus {
public:
    explicit Bus(const QList<TerminalConfig>& terminals = {TerminalConfig{}});

    [[nodiscard]] int count() const { return int(m_terminals.size()); }
    [[nodiscard]] Terminal& terminal(int i) { return *m_terminals.at(size_t(i)); }
    [[nodiscard]] const Terminal& terminal(int i) const { return *m_terminals.at(size_t(i)); }

    // Line input; returns what the terminals answer at once.
    QByteArray feed(const QByteArray& bytes, qint64 nowMs);
    QByteArray poll(qint64 nowMs);
    [[nodiscard]] qint64 nextEventMs() const;
    // Output the terminals produced by themselves (keys, touches), combined as on the wire.
    QByteArray collect();

    [[nodiscard]] static QByteArray garble(const QList<QByteArray>& answers);

private:
    std::vector<std::unique_ptr<Terminal>> m_terminals;
};

} // namespace zebu
