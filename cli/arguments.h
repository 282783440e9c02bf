#pragma once
// The command line of varnu-cli as a request, and its help text. Pure: no database, no port.
#include "exitcode.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Cli {

enum class Action { Help, Version, List, SendMakro, SendTastaturtabelle, SendDrawing, SendText };
enum class ListWhat { Makros, Tastaturtabellen, Profile, Terminals };

// --port: "Com 3" or "3" pick a Com entry (its device from ComGeraet or VARNU_COM3); a path
// beginning with "/" is opened as it is. Nothing given: the Com entry of the stored profile.
struct PortChoice {
    int comNumber = 0; // 1..6; 0 with a device path or nothing given
    QString device;
    [[nodiscard]] bool given() const { return comNumber > 0 || !device.isEmpty(); }
};

struct Request {
    Action action = Action::Help;
    ListWhat list = ListWhat::Makros;
    QString operand; // macro or table name, or file path
    PortChoice port;
    bool bus = false;      // to the registered, active bus terminals
    bool checksum = false; // one terminal: ask its checksum after sending
};

struct ParseResult {
    std::optional<Request> request;
    QString error; // German, for stderr; the exit code is Usage
};

// arguments without the program name.
[[nodiscard]] ParseResult parseArguments(const QStringList& arguments);
// A port text as --port takes it; nothing on an invalid one.
[[nodiscard]] std::optional<PortChoice> parsePort(const QString& text);
[[nodiscard]] QString helpText();

} // namespace Cli
