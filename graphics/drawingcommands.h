#pragma once
// The main window's drawing commands on page "Zeichnen": new drawing, load, save, save as,
// command text, drawing macro, delete, paste and send. Free of widgets: dialogs, the file name
// label, the editor's conversion and the main window's page switch go through a host.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

class QMimeData;

namespace graphics {

class Drawing;

// The buttons of the main window's cmdToolbar by their indexes.
enum class CmdToolbar : int {
    Reset = 0,
    BitmapInsEEprom = 1,
    Befehlstext = 2,
    Neu = 6,
    Laden = 7,
    Speichern = 8,
    Drucken = 9,
    Senden = 10,
    AlsMakro = 11,
    Loeschen = 12,
};

// The entries of the drawing file filter, counted from 1 as the save box reports them.
enum class DrawingFileType { Metafile = 1, Bitmap = 2 };

struct DrawingSaveChoice {
    QString path; // empty: cancelled
    DrawingFileType type = DrawingFileType::Metafile;
};

// What the commands need of the windows around them.
class DrawingCommandsHost {
public:
    virtual ~DrawingCommandsHost();
    [[nodiscard]] virtual QString askOpenFile(const QString& filter, const QString& title) = 0;
    [[nodiscard]] virtual DrawingSaveChoice askSaveFile(const QString& filter, const QString& title) = 0;
    virtual void tell(const QString& text) = 0; // OK, no icon
    // The editor's conversion; it shows its own failure messages.
    [[nodiscard]] virtual QByteArray CreateMakrosequenz() = 0;
    // lblGrafikfilename: the name without its folder, the full path in its tag.
    virtual void showFileName(const QString& path) = 0;
    virtual void drawingLoaded() = 0; // ctlZoom_Change
    virtual void showInterfacePage() = 0;
    virtual void setSendIndicator(bool on) = 0;
    // The editor's insertion of a system-font text and of a picture.
    virtual void insertSystemFontText(const QString& text) = 0;
    virtual void insertPicture(const QImage& picture) = 0;
    virtual void SaveBMPinEEProm() = 0;
};

// The multi-terminal transmission takes the drawing instead of the single terminal when it
// is active (option rs485enable and at least one bus terminal). Both empty: single terminal.
struct BusHandover {
    std::function<bool()> active;
    std::function<void()> Uebertragen;
};

class DrawingCommands {
public:
    DrawingCommands(Drawing& drawing, DrawingCommandsHost& host);

    static const QString LoadFilter;      // "Miniterminal(WMF) |*.wmf"
    static const QString SaveFilter;      // "Miniterminal(WMF) |*.wmf|Bitmap |*.BMP"
    static const QString TextFilter;      // "Text (txt) |*.txt"
    static const QString PortNotOpenText; // "stellen Sie zuerst eine Schnittstelle ein "

    void setBusHandover(BusHandover handover) { m_bus = std::move(handover); }

    // The cmdToolbar buttons of page 0; false for a button without action there.
    bool cmdToolbar_Click(CmdToolbar button);

    void neu();
    void laden();
    void speichern();
    void forgetFileName(); // the next save asks for a name
    void speichernAls();   // forgetFileName, then speichern: the dialog is always shown
    void befehlstextSpeichern();
    void alsMakroSpeichern();
    void loeschen();
    void send();
    void mnuBearbeitenInsert_Click(const QMimeData* clipboard);

    [[nodiscard]] QString fileName() const { return m_path; }

private:
    Drawing& m_drawing;
    DrawingCommandsHost& m_host;
    BusHandover m_bus;
    QString m_path; // the tag of lblGrafikfilename
    DrawingFileType m_type = DrawingFileType::Metafile;
};

// Writes the command text sMakro to sFilename with real ESC characters and one CR LF at the
// end, replacing the file; returns a German message on failure, empty on success.
[[nodiscard]] QString SaveasText(const QByteArray& sMakro, const QString& sFilename);

// The file name the save box gave, with the filter's extension when it has none.
[[nodiscard]] QString withDefaultSuffix(const QString& path, const QString& suffix);

} // namespace graphics
