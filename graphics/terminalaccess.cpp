/*
 * Hands out the terminal the drawing editor talks to: the installed object if there is one, else a
 * static one that forwards to Main and the settings. The installed pointer is not owned, so it
 * must be reset before its object is destroyed.
 */
#include "terminalaccess.h"

#include "link/main.h"
#include "settings/featurethreshold.h"
#include "settings/terminalmemory.h"

namespace graphics {

GraphicsTerminal::~GraphicsTerminal() = default;

namespace {
class RealTerminal final : public GraphicsTerminal {
public:
    QByteArray Getpara(QByteArray& query) override { return Main::Getpara(query); }
    bool SendCommand(QByteArray& cmd, bool discardPending, bool waitAck) override
    {
        return Main::SendCommand(cmd, discardPending, waitAck);
    }
    bool Busy() override { return Main::Busy(); }
    bool PortOpen() override { return Main::PortOpen(); }
    // The leading :: is needed, or the method would call itself.
    long long GetEEpromBytes() override { return ::GetEEpromBytes(); }
    // Versions up to 90000 never depend on the threshold: no need to read it.
    bool BitmapWidthInPixels(double v) override { return v <= 90000 || NewerVariant(FeatureThreshold::BMPinPixel, v); }
};

RealTerminal g_real;
GraphicsTerminal* g_current = nullptr;
} // namespace

GraphicsTerminal& graphicsTerminal() { return g_current ? *g_current : g_real; }

void setGraphicsTerminal(GraphicsTerminal* terminal) { g_current = terminal; }

} // namespace graphics
