// CreateBitmap of a 640 x 480 picture (render, threshold, pack). Target: under 20 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include "benchmain.h"
#include "graphics/bitmapconversion.h"
#include "graphics/drawing.h"
#include "link/variablen.h"

namespace {
constexpr double kTargetMs = 20;
double gWorstMs = 0;

void BM_CreateBitmap640x480(benchmark::State& state)
{
    Variablen::dFirmwareVersion = 10800;
    QImage picture(640, 480, QImage::Format_RGB32);
    // Draws a checkerboard of 8 x 8 squares: (8, 0) gives 8 and is black, (8, 8) gives 0 and is
    // white.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            picture.setPixel(x, y, ((x ^ y) & 8) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    graphics::DrawObject o;
    o.kind = graphics::ObjKindCode::Picture;
    // Corners are inclusive, so 640 pixels end at 639.
    o.x2 = 639;
    o.y2 = 479;
    o.picture = picture;
    graphics::Drawing d;
    d.setObjects({o});
    for (auto _ : state) {
        // Done before the clock starts, so gWorstMs covers CreateBitmap alone.
        d.setCurrentTopLevel(0);
        QElapsedTimer t;
        t.start();
        const graphics::BitmapResult r = graphics::CreateBitmap(d, 640, 480, 1);
        gWorstMs = std::max(gWorstMs, t.nsecsElapsed() / 1e6);
        // A row of 640 pixels packs into 80 bytes, each written as two characters: 2 * 80 * 480 +
        // 10 = 76810.
        if (r.text.size() != 2 * 80 * 480 + 10)
            state.SkipWithError("unexpected bitmap length");
        benchmark::DoNotOptimize(r.text.data());
    }
}
BENCHMARK(BM_CreateBitmap640x480)->Unit(benchmark::kMillisecond)->Iterations(50);
} // namespace

int main(int argc, char** argv)
{
    runWidgetBenchmarks(argc, argv);
    std::printf("CreateBitmap 640 x 480: worst %.2f ms (target %.0f ms) %s\n", gWorstMs, kTargetMs,
                gWorstMs < kTargetMs ? "OK" : "TOO SLOW");
    // A missed target gives exit code 1, so a script can notice it.
    return gWorstMs < kTargetMs ? 0 : 1;
}
