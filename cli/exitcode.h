#pragma once
// Exit codes of varnu-cli: what a script tells apart without reading the messages.
namespace Cli {

enum class ExitCode : int {
    Ok = 0,
    Usage = 2,    // arguments the program does not understand
    Input = 3,    // a missing or unreadable file, an unknown name, a record that cannot be sent
    Port = 4,     // the port does not open, or writing to it failed
    Terminal = 5, // the terminal did not answer, refused (NAK) or reported a wrong checksum
    Database = 6, // varnu.db cannot be opened or read
};

[[nodiscard]] constexpr int code(ExitCode c) { return static_cast<int>(c); }

} // namespace Cli
