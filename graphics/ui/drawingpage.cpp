/*
 * Creates the drawing editor window and its commands on first use and passes calls between them,
 * the main window and the file dialogs. The commands work on the drawing inside the window, so
 * they are dropped before it goes. Actions run through guarded, which puts off an unload requested
 * meanwhile until the outermost action has returned.
 */
#include "drawingpage.h"

#include "display.h"
#include "frmgrafik.h"
#include "platform/ui/dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QWidget>

namespace graphics {

DrawingPage::DrawingPage(MainWindow main, QObject* parent) : QObject(parent), m_main(std::move(main)) {}

DrawingPage::~DrawingPage() { unload(); }

frmGrafik* DrawingPage::editor()
{
    if (!m_editor) {
        // Existing commands refer to the drawing of the former window and must not outlive it.
        m_commands.reset();
        m_editor = new frmGrafik(m_main.window);
        m_editor->setWindowFlag(Qt::Tool); // over the main window, no entry of its own
        if (m_main.fensterMitZoomen)
            m_editor->setFensterMitZoomen(m_main.fensterMitZoomen());
        m_editor->setImmediateSend([this] { send(); });
    }
    return m_editor;
}

DrawingCommands& DrawingPage::commands()
{
    // Called first, because creating a window discards m_commands.
    frmGrafik* window = editor();
    if (!m_commands) {
        DrawingCommandsHost& host = *this;
        m_commands = std::make_unique<DrawingCommands>(window->display()->drawing(), host);
        m_commands->setBusHandover(m_bus);
    }
    return *m_commands;
}

void DrawingPage::setBusHandover(BusHandover handover)
{
    m_bus = std::move(handover);
    if (m_commands)
        m_commands->setBusHandover(m_bus);
}

template <class F> auto DrawingPage::guarded(F&& action)
{
    // Counts nested actions, such as a send started from within a toolbar action. The guard runs
    // on every way out, also by an exception, and only the outermost one carries out a pending
    // unload.
    ++m_depth;
    const auto leave = qScopeGuard([this] {
        if (--m_depth == 0 && m_unloadPending)
            unload();
    });
    return action();
}

bool DrawingPage::toolbar(int index)
{
    return guarded([&] { return commands().cmdToolbar_Click(CmdToolbar(index)); });
}

void DrawingPage::send()
{
    guarded([&] { commands().send(); });
}

void DrawingPage::forgetFileName() { commands().forgetFileName(); }

void DrawingPage::mnuBearbeitenInsert_Click()
{
    guarded([&] { commands().mnuBearbeitenInsert_Click(QGuiApplication::clipboard()->mimeData()); });
}

void DrawingPage::unload()
{
    // Deleting now would destroy commands that are still running, so the window is just hidden.
    if (m_depth > 0) {
        m_unloadPending = true;
        if (m_editor)
            m_editor->hide();
        return;
    }
    m_unloadPending = false;
    m_commands.reset();
    delete m_editor.data();
}

QString DrawingPage::askOpenFile(const QString& filter, const QString& title)
{
    return Dialogs::OpenFileName(filter, title);
}

DrawingSaveChoice DrawingPage::askSaveFile(const QString& filter, const QString& title)
{
    const Dialogs::FileChoice choice = Dialogs::SaveFile(filter, title);
    // Only filter index 2 means a bitmap, so the order of entries in the filter text matters.
    return {choice.path, choice.filterIndex == 2 ? DrawingFileType::Bitmap : DrawingFileType::Metafile};
}

void DrawingPage::tell(const QString& text) { Dialogs::MsgBox(text); }

// Goes through editor(), as do the similar calls below, so it creates the window if there is none.
QByteArray DrawingPage::CreateMakrosequenz() { return editor()->CreateMakrosequenz(); }

void DrawingPage::showFileName(const QString& path) { editor()->setGrafikfilename(path); }

void DrawingPage::drawingLoaded() { editor()->ctlZoom_Change(); }

void DrawingPage::showInterfacePage()
{
    // The main window's callbacks are optional; an empty one is skipped.
    if (m_main.showInterfacePage)
        m_main.showInterfacePage();
}

void DrawingPage::setSendIndicator(bool on)
{
    if (m_main.setSendIndicator)
        m_main.setSendIndicator(on);
}

void DrawingPage::insertSystemFontText(const QString& text) { editor()->insertSystemFontText(text); }

void DrawingPage::insertPicture(const QImage& picture) { editor()->insertPicture(picture); }

void DrawingPage::SaveBMPinEEProm() { editor()->SaveBMPinEEProm(); }

} // namespace graphics
