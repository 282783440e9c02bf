#pragma once
// What the drawing editor asks of the terminal and of the terminal settings: the transport,
// the free EEPROM and the firmware threshold rule. The default goes to the real transport;
// tests install their own.
#include <QByteArray>

namespace graphics {

class GraphicsTerminal {
public:
    virtual ~GraphicsTerminal();
    virtual QByteArray Getpara(QByteArray& query) = 0;
    virtual bool SendCommand(QByteArray& cmd, bool discardPending, bool waitAck) = 0;
    virtual bool Busy() = 0;
    virtual bool PortOpen() = 0;
    virtual long long GetEEpromBytes() = 0;
    // True when firmware version v uses the bitmap width in pixels (BMPinPixelabVer rule).
    virtual bool BitmapWidthInPixels(double v) = 0;
};

GraphicsTerminal& graphicsTerminal();
void setGraphicsTerminal(GraphicsTerminal* terminal); // nullptr: back to the real one

} // namespace graphics
