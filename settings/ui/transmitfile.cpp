#include "transmitfile.h"

#include "settings/filetransfer.h"
#include "settings/settingslog.h"

#include "settings/transferreader.h"

#include "link/main.h"
#include "link/portcalls.h"
#include "link/variablen.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frminfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QProgressBar>

namespace {
// The terminal needs these pauses around a firmware file (programming mode, final answer).
constexpr int UpdatePauseMs = 2000;

// The transport waits for the output to drain by looking again every few milliseconds; for
// a stream of short pieces that leaves the line idle between them. Sleeping for the time the
// line needs for what is still queued hands the next piece over as the previous one ends.
// A queue that stops shrinking is left to the transport's own wait with its timeout.
void sleepUntilDrained(int baud, const std::function<bool()>& stop)
{
    int queued = Main::OutputQueued();
    while (queued > 0) {
        if (!Main::Wait(DrainMs(queued, baud), stop))
            return;
        const int now = Main::OutputQueued();
        if (now >= queued)
            return;
        queued = now;
    }
}
} // namespace

void TransmitFile(bool Firmwareupdate)
{
    if (Main::Busy())
        return;
    if (Firmwareupdate && !Main::PortSettings().contains(QStringLiteral("19200"))) {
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
    // The file is read piece by piece as it goes out: memory stays small for any size.
    const qint64 size = file.size();
    TransferPieceReader pieces(file);

    // No other exchange may slip into the pauses between the pieces.
    Main::BusyScope busy;
    frmInfo& info = frmInfo::instance();
    // The window is shared; a caption left by the last user would name the wrong action.
    info.setCaption(Firmwareupdate ? QStringLiteral("Programm-Update") : QStringLiteral("Datei übertragen"));
    info.setInfo(QStringLiteral("Moment bitte ..."));
    info.setRange(0, TransferProgressMaximum(size));
    info.setValue(0);
    info.ctlFortschritt->setVisible(true);
    info.offerCancel(true);
    info.showProgress();
    const auto cancelled = [&info] {
        return info.cancelRequested() || Main::CloseRequested();
    };
    QCoreApplication::processEvents(); // let the window paint before the first piece

    if (Firmwareupdate) {
        QByteArray programming = Variablen::sESC + "FP";
        (void)Main::SendCommand(programming, true, false);
        (void)Main::Wait(UpdatePauseMs);
        QByteArray discarded;
        (void)Main::ReadResponse(discarded, {});
    }

    const int baud = BaudFromSettings(Main::PortSettings());
    int step = 0;
    while (!cancelled()) {
        std::optional<QByteArray> piece = pieces.next();
        if (!piece)
            break;
        sleepUntilDrained(baud, cancelled);
        if (cancelled())
            break;
        if (Main::SendCommand(*piece, false, false)) {
            qCDebug(lcSettings) << "TransmitFile: sending failed after" << step << "pieces";
            info.hideProgress();
            return;
        }
        info.setValue(++step);
    }
    if (pieces.failed()) {
        qCDebug(lcSettings) << "TransmitFile: cannot read" << path << file.errorString();
        info.hideProgress();
        return;
    }
    // Cancelled: what went out stays sent. A terminal left half-programmed must be restarted.
    if (cancelled()) {
        qCDebug(lcSettings) << "TransmitFile: cancelled after" << step << "pieces";
        info.hideProgress();
        if (Firmwareupdate)
            Dialogs::MsgBox(UpdateResultMessage(false));
        return;
    }

    if (Firmwareupdate) {
        (void)Main::Wait(UpdatePauseMs);
        QByteArray answer;
        (void)Main::ReadResponse(answer, {});
        Dialogs::MsgBox(UpdateResultMessage(UpdateAccepted(answer)));
    }
    info.hideProgress();
}
