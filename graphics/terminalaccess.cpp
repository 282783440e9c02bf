#include "terminalaccess.h"

#include "link/main.h"

#if VARNU_GRAPHICS_SETTINGS_LANDED
#include "settings/featurethreshold.h"
#include "settings/terminalmemory.h"
#endif

namespace graphics {

GraphicsTerminal::~GraphicsTerminal() = default;

namespace {
class RealTerminal final : public GraphicsTerminal {
public:
#if VARNU_GRAPHICS_LINK_LANDED
    QByteArray Getpara(QByteArray& query) override { return Main::Getpara(query); }
    bool SendCommand(QByteArray& cmd, bool discardPending, bool waitAck) override
    {
        return Main::SendCommand(cmd, discardPending, waitAck);
    }
    bool Busy() override { return Main::Busy(); }
#else
    // The transport library has not been built into this tree yet.
    QByteArray Getpara(QByteArray&) override { return "TimeOut"; }
    bool SendCommand(QByteArray& cmd, bool, bool) override
    {
        cmd = "keine Reaktion";
        return true;
    }
    bool Busy() override { return false; }
#endif
#if VARNU_GRAPHICS_SETTINGS_LANDED
    long long GetEEpromBytes() override { return ::GetEEpromBytes(); }
    bool BitmapWidthInPixels(double v) override { return NewerVariant(FeatureThreshold::BMPinPixel, v); }
#else
    long long GetEEpromBytes() override { return 0; }
    bool BitmapWidthInPixels(double v) override { return !(v > 90000); }
#endif
};

RealTerminal g_real;
GraphicsTerminal* g_current = nullptr;
} // namespace

GraphicsTerminal& graphicsTerminal() { return g_current ? *g_current : g_real; }

void setGraphicsTerminal(GraphicsTerminal* terminal) { g_current = terminal; }

} // namespace graphics
