// Dragging one object across a 2000-object drawing in the editor: the time from the pointer
// move to the finished repaint, per move (offscreen platform, real scene and view).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWindow>

#include "benchmain.h"
#include "graphics/ui/display.h"
#include "graphics/ui/frmgrafik.h"
#include "graphics_sample.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kObjects = 2000;
// An unset, zero or non-numeric DRAG_ITER reads as 0 and falls back to 300. It must stay above the
// BENCHMARK line, which uses the value during static initialisation.
int kIterations = qEnvironmentVariableIntValue("DRAG_ITER") ? qEnvironmentVariableIntValue("DRAG_ITER") : 300;
constexpr double kSmoothMs = 16; // one frame at 60 Hz
std::vector<double> gMoves;

// Counts the paint events of the widget it is installed on and passes them on, so painting still
// takes place.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    // A move has no button of its own; the ones held down are passed in buttons.
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    // Delivers the event before returning, so it can live on the stack.
    QApplication::sendEvent(w, &e);
}

void BM_DragIn2000(benchmark::State& state)
{
    graphics::frmGrafik form;
    form.resize(1000, 420);
    form.show();
    graphics::Display* display = form.display();
    display->drawing().setObjects(sampleDrawing(kObjects));
    QElapsedTimer exposed;
    exposed.start();
    // An unexposed window is not painted, so wait for it, but no longer than 5 seconds.
    while (!(form.windowHandle() && form.windowHandle()->isExposed()) && exposed.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    QWidget* vp = display->viewport();
    PaintCounter counter;
    // Installed after the pending events are handled, so that paints from showing the form are not
    // taken for the answer to a move.
    vp->installEventFilter(&counter);
    // A filled rectangle of the sample at (0, 0)-(17, 9).
    QPoint at = display->viewportPointOf(QPoint(5, 5));
    send(vp, QEvent::MouseButtonPress, at, Qt::LeftButton);
    if (qEnvironmentVariableIsSet("DRAG_DEBUG"))
        std::printf("exposed %d selected %d at %d,%d paints %d\n", form.windowHandle()->isExposed(),
                    int(display->drawing().ObjCount(2)), at.x(), at.y(), counter.paints);
    int step = 0;
    for (auto _ : state) {
        // Moves within x 5 to 104 and y 5 to 44; step 45 goes to (50, 10).
        const QPoint to = display->viewportPointOf(QPoint(5 + (step % 100), 5 + (step % 40)));
        ++step;
        // Read before the move, so a paint during send counts too.
        const int before = counter.paints;
        QElapsedTimer t;
        t.start();
        send(vp, QEvent::MouseMove, to, Qt::LeftButton);
        // The move asks for a repaint of the changed area; it is painted at the next pass.
        while (counter.paints == before && t.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (counter.paints == before)
            state.SkipWithError("no repaint after the move");
        gMoves.push_back(t.nsecsElapsed() / 1e6);
        at = to;
    }
    send(vp, QEvent::MouseButtonRelease, at, Qt::NoButton);
}
BENCHMARK(BM_DragIn2000)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
} // namespace

int main(int argc, char** argv)
{
    runWidgetBenchmarks(argc, argv);
    std::sort(gMoves.begin(), gMoves.end());
    // Picks by position, hence the sort: of 300 moves, index 150 is the median and index 285 the
    // 95th percentile.
    const double median = gMoves.empty() ? 0 : gMoves[gMoves.size() / 2];
    const double p95 = gMoves.empty() ? 0 : gMoves[gMoves.size() * 95 / 100];
    std::printf("Drag in %d objects: per move median %.2f ms, 95th percentile %.2f ms (smooth below %.0f ms) %s\n",
                kObjects, median, p95, kSmoothMs, p95 < kSmoothMs ? "OK" : "NOT SMOOTH");
    return p95 < kSmoothMs ? 0 : 1;
}
