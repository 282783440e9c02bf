// Saving and loading a drawing file of 2000 mixed objects (shapes, texts, tags, small pictures,
// groups): SaveDrawingFile and LoadDrawingFile through a real file. Target: under 100 ms each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "benchmain.h"
#include "graphics/drawingfile.h"
#include "graphics_sample.h"

namespace {
constexpr int kObjects = 2000;
constexpr double kTargetMs = 100;
double gWorstSaveMs = 0, gWorstLoadMs = 0;

// The sample drawing with every 25th object a terminal text.
QList<graphics::DrawObject> drawing()
{
    QList<graphics::DrawObject> objects = sampleDrawing(kObjects);
    // Replaces 80 of the 2000 objects, so the count stays the same.
    for (int i = 0; i < objects.size(); i += 25) {
        graphics::DrawObject& o = objects[i];
        // Clears what the sample object had, such as points, members or a picture, before the text
        // fields are set.
        o = graphics::DrawObject();
        o.kind = graphics::ObjKindCode::Text;
        o.text = QStringLiteral("Grüße %1").arg(i);
        o.tag = QStringLiteral("1/%1").arg(32000 + i);
        o.fontName = QStringLiteral("DejaVu Sans");
        // For i = 225 the box runs from (25, 25) to (65, 32).
        o.x1 = i % 200, o.y1 = i % 50, o.x2 = o.x1 + 40, o.y2 = o.y1 + 7;
    }
    return objects;
}

QTemporaryDir& folder()
{
    // Created at the first call and shared by both benchmarks; the folder is deleted when the
    // program ends.
    static QTemporaryDir dir;
    return dir;
}

void BM_SaveDrawing2000(benchmark::State& state)
{
    // Built once, outside the timed part.
    const QList<graphics::DrawObject> objects = drawing();
    const QString path = folder().filePath(QStringLiteral("zeichnung.wmf"));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Each run saves to the same path, so later runs meet the file of the first.
        const QString error = graphics::SaveDrawingFile(path, objects, 240, 64);
        gWorstSaveMs = std::max(gWorstSaveMs, t.nsecsElapsed() / 1e6);
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_SaveDrawing2000)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_LoadDrawing2000(benchmark::State& state)
{
    // Has a file of its own, so loading works even when a filter leaves out the save benchmark.
    const QString path = folder().filePath(QStringLiteral("laden.wmf"));
    if (!graphics::SaveDrawingFile(path, drawing(), 240, 64).isEmpty()) {
        state.SkipWithError("the drawing could not be saved");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The limits 239 and 63 are one below the 240 and 64 given when saving.
        const graphics::DrawingFileLoad r = graphics::LoadDrawingFile(path, 239, 63);
        gWorstLoadMs = std::max(gWorstLoadMs, t.nsecsElapsed() / 1e6);
        // A group counts as one object here, as its members sit in its own list.
        if (!r.ok() || r.objects.size() != kObjects)
            state.SkipWithError("the drawing did not load");
        benchmark::DoNotOptimize(r.objects.data());
    }
}
BENCHMARK(BM_LoadDrawing2000)->Unit(benchmark::kMillisecond)->Iterations(30);
} // namespace

int main(int argc, char** argv)
{
    runWidgetBenchmarks(argc, argv);
    // Both must stay below the target; one slow load is enough for exit code 1.
    const bool ok = gWorstSaveMs < kTargetMs && gWorstLoadMs < kTargetMs;
    std::printf("Drawing file of %d objects: save worst %.2f ms, load worst %.2f ms (target %.0f ms each) %s\n",
                kObjects, gWorstSaveMs, gWorstLoadMs, kTargetMs, ok ? "OK" : "TOO SLOW");
    return ok ? 0 : 1;
}
