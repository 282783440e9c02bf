// "Send" of a drawing that fills a 240 x 64 display (a picture over the whole display and
// shapes on it) to zebu-sim --baud-pace at 115200 baud. Reports the elapsed time until the
// terminal has taken the last byte (it answers a query sent behind the drawing) against the
// wire minimum (bytes x 10 / 115200 s; target: ratio at most 1.03).
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include "simbench.h"
#include "graphics/createpic.h"
#include "graphics/drawing.h"
#include "graphics/drawingcommands.h"
#include "link/link.h"
#include "link/main.h"
#include "link/variablen.h"

namespace {
constexpr int Baud = 115200;

class BenchHost final : public graphics::DrawingCommandsHost {
public:
    explicit BenchHost(graphics::Drawing& d) : m_drawing(d) {}
    QByteArray lastSequence;
    QString askOpenFile(const QString&, const QString&) override { return {}; }
    graphics::DrawingSaveChoice askSaveFile(const QString&, const QString&) override { return {}; }
    void tell(const QString&) override {}
    QByteArray CreateMakrosequenz() override
    {
        QStringList messages;
        lastSequence = graphics::CreateMakrosequenz(m_drawing, messages);
        return lastSequence;
    }
    void showFileName(const QString&) override {}
    void drawingLoaded() override {}
    void showInterfacePage() override {}
    void setSendIndicator(bool) override {}
    void insertSystemFontText(const QString&) override {}
    void insertPicture(const QImage&) override {}
    void SaveBMPinEEProm() override {}

private:
    graphics::Drawing& m_drawing;
};

// A noisy picture over the whole display and 200 shapes over it.
void fillDisplay(graphics::Drawing& d)
{
    QImage picture(240, 64, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 240; ++x)
            picture.setPixel(x, y, random.bounded(2) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    d.NewPicture = picture;
    d.AddObject(QStringLiteral("0 0 239 63"), 12);
    for (int i = 0; i < 200; ++i) {
        const int x = int(random.bounded(200)), y = int(random.bounded(40));
        d.AddObject(QStringLiteral("%1 %2 %3 %4").arg(x).arg(y).arg(x + 30).arg(y + 20), 2);
    }
}
} // namespace

static void BM_SendFullDisplay(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString link = dir.filePath("zebu-link");
    QProcess sim;
    if (!startSim(sim, link, {"--baud-pace"})) {
        state.SkipWithError("zebu-sim did not start");
        return;
    }
    openCom1(link, QStringLiteral("115200,N,8,1"));
    Variablen::sESC = "<ESC>";
    // The pause after each reply belongs to the query behind the drawing, not to the send.
    Link::instance().setRs485Wait(1);
    Variablen::dFirmwareVersion = 10800; // pixel-width bitmaps without asking
    Variablen::lBMPSchwarzschwelle = 8421504;

    graphics::Drawing drawing;
    fillDisplay(drawing);
    BenchHost host(drawing);
    graphics::DrawingCommands commands(drawing, host);

    double seconds = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        commands.send();
        // The terminal has taken the drawing when it answers a query sent behind it.
        QByteArray marker = "?V";
        if (Main::Getpara(marker, 30000) == "TimeOut")
            state.SkipWithError("the terminal did not answer after the drawing");
        seconds = clock.elapsed() / 1000.0;
        bytes = Main::ExpandEsc("<ESC>GC" + host.lastSequence).size() + 3;
        state.SetIterationTime(seconds);
    }
    const double wire = double(bytes) * 10 / Baud;
    state.counters["bytes"] = double(bytes);
    state.counters["elapsed_s"] = seconds;
    state.counters["wire_minimum_s"] = wire;
    state.counters["ratio"] = seconds / wire;

    stopSim(sim);
}
BENCHMARK(BM_SendFullDisplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

VARNU_WIDGETS_BENCHMARK_MAIN()
