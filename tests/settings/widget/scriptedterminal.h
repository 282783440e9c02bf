#pragma once
// A terminal for the settings tests, played on the in-memory port: queries are echoed and
// answered with ";", stores with an acknowledgement; anything not scripted stays silent.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <functional>

#include "link/link.h"
#include "tests/support/memoryport.h"

class ScriptedTerminal {
public:
    ScriptedTerminal()
    {
        port = new MemoryPort;
        port->setPortOpen(true);
        port->setInputLen(1);
        port->setRThreshold(1);
        port->setResponder([this](const QByteArray& got) {
            received.append(got);
            if (onReceive)
                onReceive(got);
            return answers.value(got);
        });
        Link::instance().setCom1(port); // owned by the link from here on
    }

    // ESC + query answered with echo, reply and ";".
    void query(const QByteArray& q, const QByteArray& reply) { answers["\x1b" + q] = "\x1b" + q + reply + ";"; }
    // ESC + command answered with exactly these bytes (ACK "\x06", NAK "\x15", "" silence).
    void command(const QByteArray& c, const QByteArray& answer) { answers["\x1b" + c] = answer; }

    // Commands received, in order, without the answers.
    QList<QByteArray> received;
    QHash<QByteArray, QByteArray> answers;
    std::function<void(const QByteArray&)> onReceive;
    MemoryPort* port = nullptr;
};
