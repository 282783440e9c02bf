// "Anzeigen suchen" over 0..127 with three terminals (addresses 1..3) on the zebu-sim program.
// Reports the elapsed time against the least time the search can take: the 100 ms query
// timeout of every unanswered address; bus pauses may end at once (Rs485::SearchMinimumMs).
// Target: ratio <= 1.05.
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "simbench.h"
#include "bus/rs485search.h"
#include "bus/ui/frmrs485.h"
#include "link/link.h"
#include "platform/ui/dialogs.h"

namespace {
constexpr int Upper = 127;
constexpr int Found = 3;
constexpr int Rs485WaitMs = 20;
} // namespace

static void BM_BusSearch128(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString link = dir.filePath("zebu-link");
    QProcess sim;
    if (!startSim(sim, link, {"--terminals", "3"})) {
        state.SkipWithError("zebu-sim did not start");
        return;
    }
    openCom1(link);
    Link::instance().setRs485Wait(Rs485WaitMs);
    Dialogs::setResponder([](const Dialogs::Request&) { return Dialogs::Reply{}; });
    frmRS485 window;
    window.txtmaxZebu->setText(QString::number(Upper));

    double seconds = 0;
    int found = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window.cmdZebusuchen_Click();
        seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        found = 0;
        for (int i = 0; i < window.ctlZebuSuchListe->topLevelItemCount(); ++i)
            found += window.ctlZebuSuchListe->topLevelItem(i)->checkState(0) == Qt::Checked;
    }
    const double minimum = Rs485::SearchMinimumMs(Upper, Found) / 1000;
    state.counters["found"] = found;
    state.counters["minimum_s"] = minimum;
    state.counters["ratio"] = seconds / minimum;
    if (found != Found)
        state.SkipWithError("the search did not find the three terminals");
    Dialogs::clearResponder();
    stopSim(sim);
}
BENCHMARK(BM_BusSearch128)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

VARNU_WIDGETS_BENCHMARK_MAIN();
