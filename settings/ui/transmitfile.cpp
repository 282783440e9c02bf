#include "transmitfile.h"

#include "settings/filetransfer.h"
#include "settings/settingslog.h"

#include "link/link.h"
#include "link/main.h"
#include "link/variablen.h"
#include "platform/serialport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frminfo.h"
#include "platform/varnuerror.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProgressBar>
#include <QTimer>

namespace {
// Restarts tmrTimeout with 2 s and sleeps in the event loop until it ticks.
void waitTwoSeconds()
{
    QTimer& timer = Link::instance().tmrTimeout();
    timer.stop();
    timer.setInterval(2000);
    Variablen::bTimeout = false;
    QEventLoop loop;
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Should anything stop the timer meanwhile, the pause still ends.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(3000);
    QObject::connect(CloseRequest::notifier(), &CloseRequest::Notifier::requested, &loop, &QEventLoop::quit);
    timer.start();
    if (!Main::CloseRequested())
        loop.exec();
}

void sleepMs(int ms)
{
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    QObject::connect(CloseRequest::notifier(), &CloseRequest::Notifier::requested, &loop, &QEventLoop::quit);
    if (!Main::CloseRequested())
        loop.exec();
}

// The transport waits for the output to drain by looking again every few milliseconds; for
// a stream of short pieces that leaves the line idle between them. Sleeping for the time the
// line needs for what is still queued hands the next piece over as the previous one ends.
// A queue that stops shrinking is left to the transport's own wait with its timeout.
void sleepUntilDrained(SerialPort& port, int baud)
{
    int queued = port.OutBufferCount();
    while (queued > 0) {
        sleepMs(DrainMs(queued, baud));
        const int now = port.OutBufferCount();
        if (now >= queued)
            return;
        queued = now;
    }
}

QString portSettings()
{
    SerialPort* com1 = Link::instance().com1();
    return com1 ? com1->Settings() : QString();
}
} // namespace

void TransmitFile(bool Firmwareupdate)
{
    if (Main::Busy())
        return;
    if (Firmwareupdate && !portSettings().contains(QStringLiteral("19200"))) {
        Dialogs::MsgBox(WrongBaudMessage());
        return;
    }

    // From here on any failure ends the transfer without a message.
    const QString path = Dialogs::OpenFileName(TransferFileFilter());
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcSettings) << "TransmitFile: cannot open" << path << file.errorString();
        return;
    }
    const qint64 size = file.size();
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCDebug(lcSettings) << "TransmitFile: cannot read" << path << file.errorString();
        return;
    }
    file.close();

    // No other exchange may slip into the pauses between the pieces.
    Main::BusyScope busy;
    frmInfo& info = frmInfo::instance();
    // The window is shared; a caption left by the last user would name the wrong action.
    info.setCaption(Firmwareupdate ? QStringLiteral("Programm-Update") : QStringLiteral("Datei übertragen"));
    info.setInfo(QStringLiteral("Moment bitte ..."));
    info.setRange(0, TransferProgressMaximum(size));
    info.setValue(0);
    info.ctlFortschritt->setVisible(true);
    info.showProgress();
    QCoreApplication::processEvents(); // let the window paint before the first piece

    using Variablen::sBefehl;
    if (Firmwareupdate) {
        sBefehl = Variablen::sESC + "FP";
        Main::SendCommand(sBefehl, true, false);
        waitTwoSeconds();
        QByteArray discarded;
        Main::ReadResponse(discarded, {});
    }

    const int baud = BaudFromSettings(portSettings());
    int step = 0;
    for (const QByteArray& piece : SplitTransferPieces(contents)) {
        try {
            if (SerialPort* com1 = Link::instance().com1())
                sleepUntilDrained(*com1, baud);
        } catch (const VarnuError& e) {
            qCDebug(lcSettings) << "TransmitFile:" << e.description;
        }
        sBefehl = piece;
        if (Main::SendCommand(sBefehl, false, false)) {
            qCDebug(lcSettings) << "TransmitFile: sending failed after" << step << "pieces";
            info.hideProgress();
            return;
        }
        info.setValue(++step);
    }

    if (Firmwareupdate) {
        waitTwoSeconds();
        QByteArray answer;
        Main::ReadResponse(answer, {});
        Dialogs::MsgBox(UpdateResultMessage(UpdateAccepted(answer)));
    }
    info.hideProgress();
}
