/*
 * Passes line input to a group of terminals and merges their answers into the bytes a listener on
 * the wire would see. feed and poll drive the terminals; collect then takes the pending output of
 * each and hands the non-empty answers to garble. nextEventMs tells when poll is next due.
 */
#include "bus.h"

#include <algorithm>

namespace zebu {

Bus::Bus(const QList<TerminalConfig>& terminals)
{
    for (const TerminalConfig& c : terminals)
        m_terminals.push_back(std::make_unique<Terminal>(c));
    // Keeps at least one terminal, so front() in feed is valid.
    if (m_terminals.empty())
        m_terminals.push_back(std::make_unique<Terminal>());
}

QByteArray Bus::garble(const QList<QByteArray>& answers)
{
    if (answers.size() == 1)
        return answers.first();
    qsizetype len = 0;
    for (qsizetype k = 0; k < answers.size(); ++k)
        len = std::max(len, answers[k].size() + k);
    // 0xFF is neutral for AND, so a byte sent by one terminal alone passes unchanged. The answers
    // 06 06 and 15 (hex) give 06 04: the second starts one place later, and 06 & 15 is 04.
    QByteArray out(len, char(0xFF));
    for (qsizetype k = 0; k < answers.size(); ++k) {
        for (qsizetype i = 0; i < answers[k].size(); ++i)
            out[i + k] = char(quint8(out[i + k]) & quint8(answers[k][i]));
    }
    return out;
}

QByteArray Bus::collect()
{
    QList<QByteArray> answers;
    for (auto& t : m_terminals) {
        QByteArray a = t->takeOutput();
        if (!a.isEmpty())
            answers.append(a);
    }
    if (answers.isEmpty())
        return {};
    return garble(answers);
}

QByteArray Bus::feed(const QByteArray& bytes, qint64 nowMs)
{
    // Byte by byte, so that an answer meets only the answers given to the same byte.
    QByteArray out;
    // One terminal cannot collide with another, so the whole block goes in at once.
    if (m_terminals.size() == 1) {
        m_terminals.front()->feed(bytes, nowMs);
        return collect();
    }
    for (char c : bytes) {
        for (auto& t : m_terminals)
            t->feed(QByteArray(1, c), nowMs);
        out += collect();
    }
    return out;
}

QByteArray Bus::poll(qint64 nowMs)
{
    for (auto& t : m_terminals)
        t->poll(nowMs);
    return collect();
}

qint64 Bus::nextEventMs() const
{
    // -1 means that no terminal has anything due.
    qint64 next = -1;
    for (const auto& t : m_terminals) {
        const qint64 e = t->nextEventMs();
        if (e >= 0 && (next < 0 || e < next))
            next = e;
    }
    return next;
}

} // namespace zebu
