/*
 * Carries out the drawing page's commands between a Drawing, the terminal and a host that supplies
 * dialogs, messages and the conversion to a byte sequence. A toolbar index is dispatched to one
 * command, and a command returns early when its dialog is cancelled or a precondition fails.
 * Loading and saving share a remembered path and type, so a later save writes to the same file
 * without asking until the name is forgotten. File functions answer with an error text, empty on
 * success, which the commands pass to the host.
 */
#include "drawingcommands.h"

#include "drawing.h"
#include "drawingfile.h"
#include "logging.h"
#include "terminalaccess.h"
#include "wmfreader.h"
#include "link/main.h"
#include "link/variablen.h"
#include "macros/makrostore.h"
#include "macros/savemakro.h"
#include "platform/ansi.h"
#include "platform/varnuerror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>
#include <QScopeGuard>

namespace graphics {

DrawingCommandsHost::~DrawingCommandsHost() = default;

const QString DrawingCommands::LoadFilter = QStringLiteral("Miniterminal(WMF) |*.wmf");
const QString DrawingCommands::SaveFilter = QStringLiteral("Miniterminal(WMF) |*.wmf|Bitmap |*.BMP");
const QString DrawingCommands::TextFilter = QStringLiteral("Text (txt) |*.txt");
const QString DrawingCommands::PortNotOpenText = QStringLiteral("stellen Sie zuerst eine Schnittstelle ein ");

DrawingCommands::DrawingCommands(Drawing& drawing, DrawingCommandsHost& host) : m_drawing(drawing), m_host(host) {}

bool DrawingCommands::cmdToolbar_Click(CmdToolbar button)
{
    switch (button) {
    case CmdToolbar::BitmapInsEEprom: m_host.SaveBMPinEEProm(); return true;
    case CmdToolbar::Befehlstext: befehlstextSpeichern(); return true;
    case CmdToolbar::Neu: neu(); return true;
    case CmdToolbar::Laden: laden(); return true;
    case CmdToolbar::Speichern: speichern(); return true;
    case CmdToolbar::Drucken: return true; // printing does nothing
    case CmdToolbar::Senden: send(); return true;
    case CmdToolbar::AlsMakro: alsMakroSpeichern(); return true;
    case CmdToolbar::Loeschen: loeschen(); return true;
    case CmdToolbar::Reset: break; // the main window's own, on every page
    }
    // Reached by Reset and by an index without an enumerator, such as 3.
    return false;
}

// Clears the terminal's display and its cursor, then the canvas; a closed port ends it first.
void DrawingCommands::neu()
{
    GraphicsTerminal& terminal = graphicsTerminal();
    if (terminal.Busy())
        return;
    QByteArray cmd = Variablen::sESC + "GC" + Variablen::sESC + "!C0;";
    // True means the exchange failed, as send() stores it in bLinkFehler. The canvas is then left
    // alone, so a failed clear does not cost the user the drawing.
    if (terminal.SendCommand(cmd, false, false))
        return;
    m_drawing.clear();
}

void DrawingCommands::laden()
{
    const QString path = m_host.askOpenFile(LoadFilter, QStringLiteral("Datei laden"));
    if (path.isEmpty())
        return;
    DrawingFileLoad load = LoadDrawingFile(path, m_drawing.MaxX(), m_drawing.MaxY());
    if (!load.ok()) {
        m_host.tell(load.error); // the drawing stays as it was
        return;
    }
    m_drawing.setObjects(std::move(load.objects));
    Variablen::bZeichnungGeaendert = true;
    m_host.drawingLoaded();
    m_path = path;
    // The next save writes a metafile again, even if the previous drawing was last saved as a
    // bitmap.
    m_type = DrawingFileType::Metafile;
    m_host.showFileName(m_path);
    // A warning accompanies a successful load, so it is told after the objects and the name are in
    // place.
    if (!load.warning.isEmpty())
        m_host.tell(load.warning);
}

void DrawingCommands::speichern()
{
    // Works on a copy: m_path and m_type change only after a successful write, so a failed save
    // does not leave a name behind that has no file.
    DrawingSaveChoice choice{m_path, m_type};
    if (choice.path.isEmpty()) {
        choice = m_host.askSaveFile(SaveFilter, QStringLiteral("Datei speichern"));
        if (choice.path.isEmpty())
            return;
        choice.path =
            withDefaultSuffix(choice.path,
                              choice.type == DrawingFileType::Bitmap ? QStringLiteral("BMP") : QStringLiteral("wmf"));
    }
    const QList<DrawObject>& objects = m_drawing.objects();
    const QString error = choice.type == DrawingFileType::Bitmap
        ? SaveDrawingBitmap(choice.path, objects, m_drawing.PixelWidth(), m_drawing.PixelHeight())
        : SaveDrawingFile(choice.path, objects, m_drawing.PixelWidth(), m_drawing.PixelHeight());
    if (!error.isEmpty()) {
        m_host.tell(error);
        return;
    }
    m_path = choice.path;
    m_type = choice.type;
    m_host.showFileName(m_path);
}

void DrawingCommands::forgetFileName() { m_path.clear(); }

void DrawingCommands::speichernAls()
{
    forgetFileName();
    speichern();
}

void DrawingCommands::befehlstextSpeichern()
{
    // Converted before the dialog opens, so the conversion's own messages appear before a file
    // name is asked for.
    const QByteArray sequence = m_host.CreateMakrosequenz();
    const DrawingSaveChoice choice = m_host.askSaveFile(TextFilter, QStringLiteral("Befehlstext speichern"));
    if (choice.path.isEmpty())
        return;
    const QString error = SaveasText(sequence, withDefaultSuffix(choice.path, QStringLiteral("txt")));
    if (!error.isEmpty())
        m_host.tell(error);
}

void DrawingCommands::alsMakroSpeichern()
{
    MakroStore* store = MakroStore::instance();
    if (!store)
        return;
    const QByteArray sequence = m_host.CreateMakrosequenz();
    store->SaveMakro(MakroTabelle::NeuerName, QStringLiteral("Grafik"), fromAnsi(sequence), -1, true, false);
}

void DrawingCommands::loeschen()
{
    // Leaving here also keeps the changed flag untouched when there is nothing to delete.
    if (!selectionDeletable(m_drawing.SelectionState()))
        return;
    m_drawing.DeleteSelected();
    Variablen::bZeichnungGeaendert = true;
}

void DrawingCommands::send()
{
    GraphicsTerminal& terminal = graphicsTerminal();
    // The port is tested before Busy(): a closed port gets a message and the page to set it up, a
    // running exchange ends the command silently.
    if (!terminal.PortOpen()) {
        m_host.tell(PortNotOpenText);
        m_host.showInterfacePage();
        return;
    }
    if (terminal.Busy())
        return; // another exchange waits: it would share the command text and the timer
    m_host.setSendIndicator(true);
    // The guard turns the indicator off on both ways out below, bus and single terminal, and on an
    // exception. processEvents leaves user input queued, so no click can start another command in
    // between.
    const auto off = qScopeGuard([this] { m_host.setSendIndicator(false); });
    // The indicator is painted before the conversion and the write keep the loop busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Both functions are tested first because calling an empty std::function throws. active is
    // asked at each send, so the bus can come and go without a new handover.
    if (m_bus.active && m_bus.Uebertragen && m_bus.active()) {
        m_bus.Uebertragen();
        return;
    }
    // The same ESC GC that neu() sends comes ahead of the drawing's own sequence.
    QByteArray cmd = Variablen::sESC + "GC" + m_host.CreateMakrosequenz();
    Variablen::bLinkFehler = terminal.SendCommand(cmd, false, false);
}

namespace {
// A metafile on the clipboard, as the picture it shows.
QImage clipboardMetafile(const QMimeData& data)
{
    for (const QString& format :
         {QStringLiteral("image/x-wmf"), QStringLiteral("image/wmf"), QStringLiteral("application/x-msmetafile")}) {
        if (!data.hasFormat(format))
            continue;
        const WmfResult wmf = ReadWmf(data.data(format));
        // The first format present decides: if its data cannot be read, the others are not tried
        // and the paste handler catches the error.
        if (!wmf.picture)
            throw VarnuError(ErrNo::Unnumbered, wmf.error);
        return RenderWmf(*wmf.picture, wmf.picture->pixelSize());
    }
    // A null image tells the caller that there was no metafile, and it then tries the plain image.
    return {};
}
} // namespace

void DrawingCommands::mnuBearbeitenInsert_Click(const QMimeData* clipboard)
{
    if (!clipboard)
        return;
    try {
        // Text and picture are handled independently, so a clipboard holding both inserts both.
        if (clipboard->hasText() && !clipboard->text().isEmpty())
            m_host.insertSystemFontText(clipboard->text());
        QImage picture = clipboardMetafile(*clipboard);
        if (picture.isNull() && clipboard->hasImage())
            picture = qvariant_cast<QImage>(clipboard->imageData());
        if (!picture.isNull())
            m_host.insertPicture(picture);
    } catch (const VarnuError& e) {
        qCDebug(lcGraphics) << "paste:" << e.description;
        m_host.tell(QStringLiteral("nix in der Zwischenablage"));
    }
}

QString SaveasText(const QByteArray& sMakro, const QString& sFilename)
{
    // QSaveFile replaces the target only in commit(), and the chain stops at the first failing
    // step, so an existing file survives a failed open or write.
    QSaveFile file(sFilename);
    if (!file.open(QIODevice::WriteOnly) || file.write(Main::ExpandEsc(sMakro) + "\r\n") < 0 || !file.commit())
        return QStringLiteral("Die Datei '%1' konnte nicht gespeichert werden: %2")
            .arg(QFileInfo(sFilename).fileName(), file.errorString());
    return {};
}

QString withDefaultSuffix(const QString& path, const QString& suffix)
{
    // An empty path stays empty, so a cancelled dialog is still recognised. Whatever follows the
    // last dot counts as a suffix: "plan" with "wmf" becomes "plan.wmf", while "plan.v2" stays as
    // it is.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

} // namespace graphics
