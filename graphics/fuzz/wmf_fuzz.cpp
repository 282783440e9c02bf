// Feeds arbitrary bytes to the metafile reader and plays what it accepts onto a small image.
#include "graphics/wmfreader.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 3;
    static char arg0[] = "wmf_fuzz", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    static QGuiApplication app(argc, argv);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const graphics::WmfResult r = graphics::ReadWmf(bytes);
    if (r.picture) {
        const QSize s = r.picture->pixelSize().boundedTo(QSize(64, 64));
        (void)graphics::RenderWmf(*r.picture, s);
    }
    return 0;
}
