/*
 * Puts itself in place of the editor's terminal for as long as an instance lives, so there should
 * be one at a time. A test sets the public fields to script the answers and reads the lists
 * afterwards.
 */
#pragma once
// A scripted terminal for the drawing editor's tests: records what is sent and answers queries.
#include "graphics/terminalaccess.h"

#include <QByteArrayList>
#include <functional>

class FakeGraphicsTerminal final : public graphics::GraphicsTerminal {
public:
    FakeGraphicsTerminal() { graphics::setGraphicsTerminal(this); }
    ~FakeGraphicsTerminal() override { graphics::setGraphicsTerminal(nullptr); }

    QByteArrayList queries;
    QByteArrayList sent;
    QList<bool> waitedForAck; // per sent command
    QByteArray versionReply = "90512";
    QByteArray sendError; // error text of SendCommand; empty = success
    long long freeEeprom = 30000;
    double pixelThreshold = 95000; // BMPinPixelabVer
    bool busy = false;
    bool portOpen = true;

    QByteArray Getpara(QByteArray& query) override
    {
        queries.append(query);
        // The caller's query is changed through the reference; the recorded one stays without the
        // prefix.
        query = "<ESC>" + query;
        return versionReply;
    }
    bool SendCommand(QByteArray& cmd, bool, bool waitAck) override
    {
        // True means failure. With the port closed nothing is recorded and cmd stays as it was.
        if (!portOpen)
            return true;
        sent.append(cmd);
        waitedForAck.append(waitAck);
        // The error text replaces the command, which was recorded before.
        if (waitAck)
            cmd = sendError;
        return !sendError.isEmpty();
    }
    bool Busy() override { return busy; }
    bool PortOpen() override { return portOpen; }
    long long GetEEpromBytes() override { return freeEeprom; }
    // With the default threshold 90000 and 95000 give true, 90001 to 94999 false.
    bool BitmapWidthInPixels(double v) override { return v <= 90000 || v >= pixelThreshold; }
};
