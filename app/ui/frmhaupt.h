#pragma once
// The main window: menu bar, toolbar row, the tab control cmdTab with its nine pages.
// It composes the pages (pages.cpp) and routes page changes, menu and toolbar actions to the
// page that shows; the pages own their controls and handlers. It also runs the start-up
// (formload.cpp) and the shut-down, and holds the recordsets kept open for the whole run.
#include "about.h"
#include "i18n/language.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QMenu;
class QTabWidget;
class QToolButton;
class Recordset;
class clsProtokoll;

// How the main window drives the drawing editor window; filled where the editor is composed.
struct DrawingEditorHooks {
    std::function<void()> hide;
    std::function<void(const QRect& globalArea)> place; // over the page area, not shown
    std::function<void(const QRect& globalArea)> show;  // place and show (not modal)
    std::function<bool()> isShown;
    std::function<void(bool on)> setImmediateSending; // the editor's tmrDisplayChange
    std::function<void()> optionsChanged;             // the two drawing options changed
    std::function<void()> unload;
};

// Start-up work on pages and windows that other subsystems own; filled where they are composed.
struct StartupWork {
    std::function<void()> generateMatrixFields;                 // txtTastMatrix(1..63)
    std::function<void()> writeATGridHeader;                    // ctlATTabListe row 0
    std::function<void(const QString& source)> loadRs485Window; // frmRS485 and its ctlZebuData
    std::function<void()> loadResolution;                       // txtDisplayX/Y from Default
    std::function<void()> fillMakroliste;                       // ctlMakroliste from table Makro
    // The keyboard pages' data controls on their record sources; a missing one fails the step.
    std::function<void(const QString& source)> bindTastData; // ctlTastData
    std::function<void(const QString& source)> bindATData;   // ctlATData
};

class frmhaupt : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 10600;
    static constexpr int kHeightTwips = 7000;
    static constexpr int kPageCount = 9;
    // Indexes of the cmdToolbar row.
    static constexpr std::array<int, 10> kToolbarIndexes{0, 1, 2, 6, 7, 8, 9, 10, 11, 12};

    // arguments: the command line, program name first (as QCoreApplication::arguments()).
    explicit frmhaupt(const QStringList& arguments, QWidget* parent = nullptr);
    ~frmhaupt() override;

    // The page action of a page, run when the page becomes the one that shows.
    struct Page {
        QWidget* widget = nullptr;
        std::function<void()> shown;
        std::function<bool(int index)> toolbar; // returns false when the button does nothing here
    };

    QTabWidget* cmdTab = nullptr;
    QFrame* ctlSendIndicator = nullptr;
    QWidget* PosHilfe = nullptr; // invisible placeholder: the editor window goes below it

    // Handlers (menu items, toolbar, tab control).
    void cmdTab_Click(int previousPage);
    void cmdToolbar_Click(int index);
    void mnuDateiEnd_Click();
    void mnuHilfe_Inhalt_Click();
    void mnuHilfe_about_Click();
    void mnuOptionenZoom_Click();
    void mnuOptionenSofortSenden_Click();
    // "Sprache": stores the choice (none: as the system) and switches the running windows.
    void mnuOptionenSprache_Click(i18n::LanguageChoice choice);

    // The first "um*.pdf" of dir in the order of the directory search; empty when none.
    [[nodiscard]] static QString findManual(const QString& dir);
    // Where "Handbuch" looks; the program directory unless set (tests, other installs).
    void setManualDirectory(const QString& dir) { m_manualDirectory = dir; }

    // The pages that became the shown one, in order (page changes since the load began).
    const QList<int>& pageHistory() const { return m_pageHistory; }

    QAction* menuAction(const QString& objectName) const;
    QToolButton* toolbarButton(int index) const;
    const Page& page(int index) const { return m_pages[index]; }
    clsProtokoll* log() const { return m_log.get(); }
    About* aboutBox() const { return m_about; }

    // The recordsets kept open for the whole run (null when their start-up step failed).
    Recordset* rsDefault() const { return m_default; }
    Recordset* rsOptionen() const { return m_optionen; }
    Recordset* rsMakro() const { return m_makro; }
    Recordset* rsMatrix() const { return m_matrix; }
    Recordset* rsAT() const { return m_at; }
    Recordset* rsZebu() const { return m_zebu; }

    // The user chose to end Varnu during the load (a broken database kept, a carry-over
    // declined): the window is not to be shown.
    bool quitAtStart() const { return m_quitAtStart; }

    DrawingEditorHooks& editor() { return m_editor; }
    StartupWork& startup() { return m_startup; }
    // What the start-up found missing: a hook no page provided, a data control no page has.
    // Empty in a complete program; a test holds it to that.
    const QStringList& startupMissing() const { return m_startupMissing; }
    bool sofortSenden() const;
    bool fensterMitZoomen() const;

    // Windows that the shut-down unloads, by name (frmGrafik, frmRS485, frmZebu, ...).
    void registerWindow(const QString& name, std::function<void()> unload);

    void Form_Unload();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void createLanguageMenu(QMenu* optionen);
    void showLanguageChoice();
    void composePages();
    void addPage(const QString& caption, Page page);
    void routeMenu(const QString& objectName, std::function<void()> action);
    void Form_Load(const QStringList& arguments);
    void Form_Paint();
    void bindDataControl(const QString& name, const QString& source);
    // Runs a start-up hook, or records (and logs) that no page provided it.
    template <typename F, typename... Args> void runHook(const char* name, const F& hook, Args&&... args);
    void openComAtStartup();
    void Reset();
    void showEditor();
    void hideEditor();
    [[nodiscard]] QRect editorArea();
    void followEditor();
    [[nodiscard]] bool busOperationActive() const; // rs485enable and at least one bus terminal
    void setOption(const QString& field, bool on);

    std::unique_ptr<clsProtokoll> m_log;
    std::array<Page, kPageCount> m_pages{};
    int m_shownPage = 0;
    QList<int> m_pageHistory;
    QString m_manualDirectory;
    QMap<QString, QAction*> m_actions;
    QMap<int, QToolButton*> m_toolbar;
    DrawingEditorHooks m_editor;
    StartupWork m_startup;
    QStringList m_startupMissing;
    QList<QPair<QString, std::function<void()>>> m_windows;
    QPointer<About> m_about;
    Recordset* m_default = nullptr;
    Recordset* m_optionen = nullptr;
    Recordset* m_makro = nullptr;
    Recordset* m_matrix = nullptr;
    Recordset* m_at = nullptr;
    Recordset* m_zebu = nullptr;
    Recordset* m_schnittstelle = nullptr;                 // the profiles, while no page binds ctlComData
    std::optional<i18n::LanguageChoice> m_chosenLanguage; // chosen in this run, stored or not
    bool m_loaded = false;
    bool m_quitAtStart = false; // the user chose to end Varnu during the load
    bool m_unloaded = false;
    bool m_quitAfterClose = false; // "Beenden": the program ends with the window
};
