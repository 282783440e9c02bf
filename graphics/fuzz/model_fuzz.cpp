// Feeds arbitrary bytes to the object model's decoder; what it accepts must come back the same
// through the encoder and the decoder.
#include "graphics/drawingmodel.h"
#include "sameobjects.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 3;
    static char arg0[] = "model_fuzz", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    static QGuiApplication app(argc, argv);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QList<graphics::DrawObject>> objects = graphics::DecodeDrawingModel(bytes);
    if (objects) {
        // Not byte for byte: a picture's PNG may come out in other bytes with the same pixels.
        const std::optional<QList<graphics::DrawObject>> again =
            graphics::DecodeDrawingModel(graphics::EncodeDrawingModel(*objects));
        if (!again || !sameObjects(*objects, *again))
            std::abort();
    }
    return 0;
}
