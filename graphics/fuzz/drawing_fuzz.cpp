// Feeds arbitrary bytes to the drawing loader: our model from comment records, or the shapes of
// a foreign metafile as objects, or the picture as a whole.
#include "graphics/drawingfile.h"
#include "sameobjects.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 3;
    static char arg0[] = "drawing_fuzz", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    static QGuiApplication app(argc, argv);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const graphics::DrawingFileLoad r = graphics::ReadDrawingWmf(bytes, 239, 63);
    // What loads, from our model or from foreign shapes, must save and load again unchanged.
    if (r.ok()) {
        const graphics::DrawingFileLoad again =
            graphics::ReadDrawingWmf(graphics::WriteDrawingWmf(r.objects, 240, 64), 239, 63);
        if (!again.ok() || !sameObjects(r.objects, again.objects))
            std::abort();
    }
    return 0;
}
