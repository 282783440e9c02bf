// Start-up fill of the macro page with 10 000 records in table Makro: the macro list and the
// two keyboard table boxes, up to the first painting. Targets: under 0.5 s, under 150 MB resident.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sys/resource.h>

#include "macros/makroliste.h"
#include "macros/ui/makropage.h"
#include "platform/database.h"

namespace {
constexpr int kRecords = 10000;
constexpr double kSecondsTarget = 0.5;
constexpr double kMegabytesTarget = 150;

// Clears the table first, so it holds exactly kRecords rows whatever was there before. One
// transaction spans the delete and all inserts, which saves a commit per row.
void seed()
{
    QSqlDatabase db = Database::connection();
    db.transaction();
    QSqlQuery q(db);
    q.exec(QStringLiteral("DELETE FROM Makro"));
    q.prepare(QStringLiteral("INSERT INTO Makro (Bezeichnung, Typ, Nr_im_Display, Wert, lfdNr) VALUES (?,?,?,?,?)"));
    // "Makro" stands twice, so of every six records two are plain macros and each other type gets
    // one.
    const char* const types[] = {"Makro", "Makro", "MatrixTab", "ATTab", "Grafik", "Terminal"};
    for (int i = 0; i < kRecords; ++i) {
        // Pads the number to five digits: i = 42 gives "Eintrag 00042 Größe". The names stay
        // unique, and their text order is also their number order.
        q.addBindValue(QStringLiteral("Eintrag %1 Größe").arg(i, 5, 10, QLatin1Char('0')));
        q.addBindValue(QString::fromLatin1(types[i % 6]));
        q.addBindValue(i % 256);
        // Index 4 is "Grafik": those records repeat the text 40 times, all others 3 times.
        q.addBindValue(QStringLiteral("<ESC>GC<ESC>GT Text %1").arg(i).repeated(i % 6 == 4 ? 40 : 3));
        q.addBindValue(i);
        q.exec();
    }
    db.commit();
}

// ru_maxrss is the peak of the process, not its present size, so the value never falls and
// includes what seed() needed.
double residentMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double gWorst = 0;

// Each iteration builds a new window and times it from construction to the first painting. The
// window owns the page and both boxes, and they are destroyed after the time is taken.
void BM_MacroStartupFill(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QWidget window;
        auto* page = new MakroPage(&window);
        auto* cboTastTabBez = new QComboBox(&window);
        auto* cboATTabBez = new QComboBox(&window);
        page->FillMakroliste();
        cboTastTabBez->addItems(MakroListe::namen(QStringLiteral("MatrixTab")));
        cboATTabBez->addItems(MakroListe::namen(QStringLiteral("ATTab")));
        window.resize(900, 600);
        window.show();
        (void)window.grab(); // the first painting
        const double seconds = clock.nsecsElapsed() / 1e9;
        gWorst = std::max(gWorst, seconds);
        state.SetIterationTime(seconds);
        benchmark::DoNotOptimize(page->findChild<QTreeWidget*>(QStringLiteral("ctlMakroliste"))->topLevelItemCount());
    }
    state.counters["records"] = kRecords;
    state.counters["rss_MB"] = residentMegabytes();
}
BENCHMARK(BM_MacroStartupFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    // QApplication picks its platform while it is constructed, so the variable has to be set
    // before. A value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VARNU_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    Database::open();
    seed();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Database::close();

    // The exit code is 1 when a target is missed, so a script can tell without reading the text.
    // The slowest iteration counts, not the average.
    const double mb = residentMegabytes();
    const bool ok = gWorst < kSecondsTarget && mb < kMegabytesTarget;
    std::printf("macros start-up fill, %d records: slowest %.3f s (target < %.1f s), peak resident %.1f MB "
                "(target < %.0f MB): %s\n",
                kRecords, gWorst, kSecondsTarget, mb, kMegabytesTarget, ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
