#pragma once
// Page 0 "Zeichnen" as the main window drives it: the drawing editor window frmGrafik laid over
// the page (created on first use, since it reads the database when it loads) and the main
// window's drawing commands on its drawing, with the boxes and controls they ask for.
#include "graphics/drawingcommands.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace graphics {

class frmGrafik;

class DrawingPage : public QObject, private DrawingCommandsHost {
    Q_OBJECT
public:
    // What the page needs of the main window.
    struct MainWindow {
        QWidget* window = nullptr; // parent of the editor window
        std::function<void()> showInterfacePage;
        std::function<void(bool on)> setSendIndicator;
        std::function<bool()> fensterMitZoomen;
    };

    explicit DrawingPage(MainWindow main, QObject* parent = nullptr);
    ~DrawingPage() override;

    [[nodiscard]] frmGrafik* editor();                                   // created hidden when missing
    [[nodiscard]] frmGrafik* existingEditor() const { return m_editor; } // null before the first use
    [[nodiscard]] DrawingCommands& commands();
    void setBusHandover(BusHandover handover);

    // cmdToolbar on page 0; false when the button does nothing here.
    bool toolbar(int index);
    void send();
    void forgetFileName();            // "Grafik speichern als..": the next save asks
    void mnuBearbeitenInsert_Click(); // from the system clipboard
    void unload();

private:
    QString askOpenFile(const QString& filter, const QString& title) override;
    DrawingSaveChoice askSaveFile(const QString& filter, const QString& title) override;
    void tell(const QString& text) override;
    QByteArray CreateMakrosequenz() override;
    void showFileName(const QString& path) override;
    void drawingLoaded() override;
    void showInterfacePage() override;
    void setSendIndicator(bool on) override;
    void insertSystemFontText(const QString& text) override;
    void insertPicture(const QImage& picture) override;
    void SaveBMPinEEProm() override;

    // Runs an action; an unload asked for meanwhile (the window closed during a terminal wait
    // inside it) is carried out once the outermost action has returned.
    template <class F> auto guarded(F&& action);

    MainWindow m_main;
    int m_depth = 0;
    bool m_unloadPending = false;
    QPointer<frmGrafik> m_editor;
    std::unique_ptr<DrawingCommands> m_commands;
    BusHandover m_bus;
};

} // namespace graphics
