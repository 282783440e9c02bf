// Re-rendering a selected terminal-font text of 40 characters at zoom 4 x 8 (the underline
// button: glyph file read, preview laid out, old object replaced). Target: under 5 ms.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "benchmain.h"
#include "graphics/drawing.h"
#include "graphics/grafikeditor.h"
#include "graphics/terminalfont.h"

namespace {
constexpr double kTargetMs = 5;
double gWorstMs = 0;

// Stands in for the editor's window: dialogs give empty answers, and the font settings come from
// the public fields, which the benchmark changes directly.
class BenchHost final : public graphics::GrafikEditorHost {
public:
    graphics::FontControlState font;
    QString fonts;
    QString askText(const QString&, const QString&) override { return {}; }
    QString askPictureFile(const QString&, const QString&) override { return {}; }
    void tell(const QString&) override {}
    bool askYesNo(const QString&) override { return false; }
    graphics::FontControlState fontControls() const override { return font; }
    bool drawModeButtonDown() const override { return false; }
    QString fontsFolder() const override { return fonts; }
    bool stopImmediateSending() override { return false; }
    void restartImmediateSending() override {}
};

// The largest zoomable terminal font: 8 x 16 cells.
bool writeFont(const QString& dir)
{
    // One row of 256 cells; character c starts at x = c * 8.
    QImage strip(256 * 8, 16, QImage::Format_Mono);
    strip.fill(1);
    // Bit (x + y) % 8 of the code decides each pixel, so the codes give different diagonal
    // stripes. Code 65 has bits 0 and 6 set and gets dots where x + y is 0, 6, 8, 14, 16 or 22.
    for (int c = 0; c < 256; ++c)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                if ((c >> ((x + y) % 8)) & 1)
                    strip.setPixel(c * 8 + x, y, 0);
    return strip.save(dir + QStringLiteral("/Font3.BMP"), "BMP");
}

void BM_RerenderTerminalText(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!writeFont(dir.path())) {
        state.SkipWithError("glyph file not written");
        return;
    }
    BenchHost host;
    host.fonts = dir.path();
    host.font.terminalFont = 3;
    host.font.zoomX = 4;
    host.font.zoomY = 8;
    graphics::Drawing d;
    graphics::GrafikEditor editor(d, host);
    const QString text = QStringLiteral("Temperatur Kessel 1: 85 °C, Druck 2 bar!");
    // The width check in the loop counts on exactly 40 characters.
    if (text.size() != 40 || !editor.CreateBMPfromSysFont(text, 0, 0)) {
        state.SkipWithError("text not added");
        return;
    }
    for (auto _ : state) {
        // Flipped before each click and outside the timed part, so the setting behind
        // fontControls() differs from the run before.
        host.font.underline = !host.font.underline;
        QElapsedTimer t;
        t.start();
        editor.fontButtonClicked(graphics::FontButton::Unterstrichen);
        gWorstMs = std::max(gWorstMs, t.nsecsElapsed() / 1e6);
        // One object means the old text was replaced, not joined by a second. Its width is 40
        // characters * 8 pixels * zoom 4 = 1280, so x2 is 1279.
        if (d.objects().size() != 1 || d.objects().first().x2 != 40 * 8 * 4 - 1)
            state.SkipWithError("not rendered again");
    }
}
BENCHMARK(BM_RerenderTerminalText)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace

int main(int argc, char** argv)
{
    runWidgetBenchmarks(argc, argv);
    std::printf("Re-rendering a 40-character terminal text at zoom 4 x 8: worst %.2f ms (target %.0f ms) %s\n",
                gWorstMs, kTargetMs, gWorstMs < kTargetMs ? "OK" : "TOO SLOW");
    return gWorstMs < kTargetMs ? 0 : 1;
}
