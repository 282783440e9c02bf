#pragma once
// The line settings text of com1 ("9600,N,8,1") as values, and back.
#include <QString>
#include <optional>

struct ComSettings {
    int baud = 9600;
    char parity = 'N'; // N none, E even, O odd, S space, M mark
    int dataBits = 8;  // 5..8
    int stopBits = 1;  // 1 or 2 (1.5 is read as 1.5 and kept as text only)
    bool oneAndHalfStop = false;

    // Empty result for a text the port cannot take (missing or non-numeric baud, unknown parity, ...).
    [[nodiscard]] static std::optional<ComSettings> parse(const QString& text);
    [[nodiscard]] QString text() const;
};

// The error a port raises for a settings text it cannot take.
[[noreturn]] void throwInvalidSettings(const QString& text);
