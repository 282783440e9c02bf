#pragma once

#include <QByteArray>

#include "terminal.h"

#include <optional>

namespace zebu {

class ZebuSim;

// The text control language of zebu-sim: one command per line, the answer is zero or more
// lines followed by "OK" or "ERR <reason>". The program serves it on a Unix socket; tests can
// call execute() directly. "help" lists the commands.
class ControlChannel {
public:
    explicit ControlChannel(ZebuSim* sim) : m_sim(sim) {}

    [[nodiscard]] QByteArray execute(const QByteArray& line);

    // Text with line breaks and other control characters written as \r, \n, \xHH.
    [[nodiscard]] static QByteArray escape(const QByteArray& bytes);
    [[nodiscard]] static QByteArray unescape(const QByteArray& text);
    // nak, silence, wrong, garbage, fperror, checksum (as the "fault" command and --fault name them)
    [[nodiscard]] static std::optional<Fault> faultByName(const QByteArray& name);

private:
    ZebuSim* m_sim;
    int m_terminal = 0;
};

} // namespace zebu
