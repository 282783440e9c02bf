// libFuzzer target: any byte sequence on the line leaves the terminals running with bounded
// memory. Build with -DVARNU_FUZZ=ON and clang, run build/bin/zebu-sim-fuzz.
#include "sim/bus.h"
#include "sim/controlchannel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace zebu;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void exercise(Bus& bus, const uint8_t* data, size_t size)
{
    qint64 now = 0;
    qsizetype outTotal = 0;
    // The input in chunks whose sizes come from the data itself, with time passing in between.
    size_t i = 0;
    while (i < size) {
        const size_t chunk = std::min<size_t>(1 + (data[i] % 61), size - i);
        const QByteArray bytes(reinterpret_cast<const char*>(data + i), qsizetype(chunk));
        i += chunk;
        const uint8_t last = data[i - 1];
        outTotal += bus.feed(bytes, now).size();
        now += last % 7 == 0 ? 600 : 3;
        outTotal += bus.poll(now).size();
        if (last % 13 == 0)
            bus.terminal(0).pressMatrixKey(last % 8, (last / 8) % 8);
        if (last % 17 == 0)
            bus.terminal(0).touch(last, last / 4);
        outTotal += bus.collect().size();
    }
    for (int guard = 0; guard < 10000 && bus.nextEventMs() >= 0; ++guard)
        outTotal += bus.poll(now = std::max(now, bus.nextEventMs())).size();
    for (int t = 0; t < bus.count(); ++t) {
        const Terminal& term = bus.terminal(t);
        check(term.com2Output().size() <= Terminal::maxCom2Out);
        check(term.eeprom().usedBytes() <= term.eeprom().capacity());
        check(term.display().width() <= FrameBuffer::maxWidth && term.display().height() <= FrameBuffer::maxHeight);
        (void)term.stateText();
    }
    // Output is bounded by the input: at most a few kilobytes of reply per input byte.
    check(outTotal <= qsizetype(size) * 4096 + 65536);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        Bus single;
        exercise(single, data, size);
    }
    {
        // Two terminals at one address and a third: selection, collisions, garbled answers.
        TerminalConfig a, b;
        a.address = 1;
        b.address = 1;
        TerminalConfig c;
        c.address = 2;
        c.eepromChips = QStringList(5, QStringLiteral("24C64"));
        Bus bus({a, b, c});
        exercise(bus, data, size);
    }
    (void)ControlChannel::unescape(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
