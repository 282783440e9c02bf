// "übertragen" in "Terminals auswählen" of a drawing that fills a 240 x 64 display (one bitmap
// of the whole display) to three terminals of zebu-sim --baud-pace at 115200 baud, every row
// checked and verified. Reports the elapsed time until the transmission has returned against
// the least it can take (bytes at 10 bit times each; the wait of L / 6000 s that the broadcast
// keeps before asking, which overlaps the drawing still on the line). Target: ratio <= 1.05.
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>

#include "simbench.h"
#include "bus/ui/frmzebu.h"
#include "bus/zebuauswahl.h"
#include "link/main.h"
#include "link/variablen.h"
#include "platform/database.h"

namespace {
constexpr int Baud = 115200;

QByteArray fullDisplayBitmap()
{
    QByteArray data(240 / 8 * 64, '\0');
    QRandomGenerator random(7);
    for (char& c : data)
        c = char(random.bounded(256));
    return "<ESC>GB0,0,-240,64," + data.toHex().toUpper() + ";";
}
} // namespace

static void BM_BroadcastFullDisplay(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("VARNU_HOME", home.path().toUtf8());
    Database::open();
    QSqlQuery q(Database::connection());
    for (int a = 1; a <= 3; ++a) {
        q.prepare("INSERT INTO ZEBU (Adresse, Bezeichnung, aktiv, Checksum) VALUES (?, ?, 1, 1)");
        q.addBindValue(a);
        q.addBindValue(QStringLiteral("Terminal %1").arg(a));
        q.exec();
    }

    const QString link = home.filePath("zebu-link");
    QProcess sim;
    if (!startSim(sim, link, {"--baud-pace", "--terminals", "3"})) {
        state.SkipWithError("zebu-sim did not start");
        return;
    }
    openCom1(link, QStringLiteral("115200,N,8,1"));
    Variablen::sESC = "<ESC>";
    Link::instance().setRs485Wait(1); // the pause after each reply is not the transmission's

    const QByteArray sequence = fullDisplayBitmap();
    double seconds = 0;
    bool failed = false;
    for (auto _ : state) {
        frmZebu window({[&] { return sequence; }, {}});
        QElapsedTimer clock;
        clock.start();
        failed = window.SendRS485() || failed;
        seconds = clock.elapsed() / 1000.0;
        state.SetIterationTime(seconds);
    }
    // The least one transmission can take: the drawing's bytes or the wait, whichever is longer
    // (the wait starts when the program has handed the last byte to the line, which may still be
    // carrying it), then the three checksum exchanges and the closing deselection on the wire.
    const QByteArray P = bus::Payload(sequence) + bus::EndOfTransmission();
    const qsizetype drawing = Main::ExpandEsc(bus::SelectAndStart(bus::AlleTerminals) + P).size();
    qsizetype exchanges = Main::ExpandEsc(bus::EndOfTransmission()).size();
    for (int a = 1; a <= 3; ++a)
        exchanges += Main::ExpandEsc(bus::Select(a) + "<ESC>C?").size() + 8; // reply: ESC "C?" 4 digits ";"
    const double drawingWire = double(drawing) * 10 / Baud;
    const double wait = bus::BroadcastWaitMs(P.size()) / 1000.0;
    const double floor = std::max(drawingWire, wait) + double(exchanges) * 10 / Baud;
    if (failed)
        state.SkipWithError("a terminal reported a wrong checksum");
    state.counters["bytes"] = double(drawing + exchanges);
    state.counters["elapsed_s"] = seconds;
    state.counters["drawing_wire_s"] = drawingWire;
    state.counters["wait_s"] = wait;
    state.counters["minimum_s"] = floor;
    state.counters["ratio"] = seconds / floor;

    stopSim(sim);
    Database::close();
}
BENCHMARK(BM_BroadcastFullDisplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

VARNU_WIDGETS_BENCHMARK_MAIN()
