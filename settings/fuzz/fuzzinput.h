#pragma once
// The fuzzer's bytes as the reply text a parser receives.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

inline QByteArray fuzzReply(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A broken promise of a parser ends the run as a finding.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            __builtin_trap();                                                                                          \
    } while (false)
