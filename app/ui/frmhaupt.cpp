/*
 * Runs the main window: tab pages, toolbar, menu actions and the separate editor window that lies
 * over page 0. The constructor builds menus and pages and then loads; the first show event posts
 * the completion of the start-up. Pages and editor are reached through callbacks, which are tested
 * before use because they may be unset. Closing goes through closeEvent(), which either unloads at
 * once or waits for a running exchange to unwind.
 */
#include "frmhaupt.h"

#include "about.h"
#include "app/applog.h"
#include "app/clsprotokoll.h"
#include "link/link.h"
#include "link/main.h"
#include "link/variablen.h"
#include "platform/closerequest.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/shell.h"
#include "platform/varnuerror.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

frmhaupt::frmhaupt(const QStringList& arguments, QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmhaupt");
    setAttribute(Qt::WA_QuitOnClose);
    Link::instance().installDefaultPort(); // com1 of the window, opened at the first painting
    createMenus();
    createToolbar();

    cmdTab = new QTabWidget(this);
    cmdTab->setObjectName("cmdTab");
    // eventFilter() reads cmdTab, so the filter may be installed only once cmdTab is set.
    cmdTab->tabBar()->installEventFilter(this);
    setCentralWidget(cmdTab);
    composePages();
    // The signal carries only the new index, so m_shownPage remembers the page being left.
    // Connecting after composePages() keeps page changes during the building of the tabs from
    // running cmdTab_Click().
    connect(cmdTab, &QTabWidget::currentChanged, this, [this](int now) {
        const int before = m_shownPage;
        m_shownPage = now;
        if (before != now)
            cmdTab_Click(before);
    });
    // The link outlives a window: received characters go to this window's page, not to the
    // page an earlier window showed last.
    Link::instance().setCurrentPage(cmdTab->currentWidget());

    Form_Load(arguments);
}

frmhaupt::~frmhaupt()
{
    Form_Unload();
    // The box's destroyed() handler reads this window: it must run while the window still is one.
    delete m_about.data();
}

// Appends a page and stores it under its tab index, so m_pages[i] belongs to tab i; cmdTab_Click()
// and cmdToolbar_Click() rely on that. A widget without an object name gets one from its index,
// such as "cmdTab(3)"; an existing name is kept.
void frmhaupt::addPage(const QString& caption, Page page)
{
    const int index = cmdTab->count();
    Q_ASSERT(index < kPageCount);
    page.widget->setObjectName(page.widget->objectName().isEmpty() ? QStringLiteral("cmdTab(%1)").arg(index)
                                                                   : page.widget->objectName());
    cmdTab->addTab(page.widget, caption);
    m_pages[index] = std::move(page);
}

QAction* frmhaupt::menuAction(const QString& objectName) const { return m_actions.value(objectName); }
QToolButton* frmhaupt::toolbarButton(int index) const { return m_toolbar.value(index); }

bool frmhaupt::sofortSenden() const { return m_actions.value("mnuOptionenSofortSenden")->isChecked(); }
bool frmhaupt::fensterMitZoomen() const { return m_actions.value("mnuOptionenZoom")->isChecked(); }

void frmhaupt::registerWindow(const QString& name, std::function<void()> unload)
{
    m_windows.append({name, std::move(unload)});
}

// Every failure inside is ignored and the next step is taken.
void frmhaupt::cmdTab_Click(int previousPage)
{
    const auto guarded = [](const std::function<void()>& f) {
        if (!f)
            return;
        try {
            f();
        } catch (const VarnuError& e) {
            qCDebug(lcApp) << "page change:" << e.number << e.description;
        } catch (const std::exception& e) {
            qCDebug(lcApp) << "page change:" << e.what();
        }
    };
    const int now = cmdTab->currentIndex();
    m_pageHistory.append(now);
    // Leaving page 0 ends immediate sending and hides the editor before the link is pointed at the
    // new page. Entering page 0 turns sending back to the menu option, but this method does not
    // itself show the editor.
    if (previousPage == 0) {
        guarded([this] {
            if (m_editor.setImmediateSending)
                m_editor.setImmediateSending(false);
        });
        guarded([this] { hideEditor(); });
    }
    Link::instance().setCurrentPage(cmdTab->widget(now));
    if (now == 0) {
        guarded([this] {
            if (m_editor.setImmediateSending)
                m_editor.setImmediateSending(sofortSenden());
        });
    }
    if (now >= 0 && now < kPageCount)
        guarded(m_pages[now].shown);
}

// Button 0 is the reset on every page; other buttons go to the toolbar callback of the current
// page, if it has one. On page 0 the editor is shown first, even for a reset.
void frmhaupt::cmdToolbar_Click(int index)
{
    const int now = cmdTab->currentIndex();
    if (now == 0)
        showEditor();
    if (index == 0) {
        Reset();
        return;
    }
    const Page& p = m_pages[now];
    if (!p.toolbar)
        return;
    try {
        p.toolbar(index);
    } catch (const VarnuError& e) { // any failure ends the action silently
        qCDebug(lcApp) << "toolbar" << index << e.number << e.description;
    } catch (const std::exception& e) {
        qCDebug(lcApp) << "toolbar" << index << e.what();
    }
}

// Ends any unfinished command, text or macro, addresses every bus terminal and restarts it.
void frmhaupt::Reset()
{
    if (Main::Busy())
        return;
    using Variablen::sESC;
    // Starting from a QByteArray makes each + append bytes; a bare ";" + char(3) would be pointer
    // arithmetic.
    QByteArray cmd = QByteArray(";") + char(3) + char(4) + sESC + "!A255;" + sESC + "R";
    (void)Main::SendCommand(cmd, false, false);
    Variablen::iFlashStatus = 2;
}

// close() returns false when closeEvent() puts the close off. m_quitAfterClose then tells the
// callback made there to end the program after the later close, so the flag must be set first.
void frmhaupt::mnuDateiEnd_Click()
{
    m_quitAfterClose = true;
    if (close())
        QCoreApplication::exit(0);
}

// Returns the first match by name, so um_a.pdf wins over um_b.pdf, or an empty string if there is
// none.
QString frmhaupt::findManual(const QString& dir)
{
    const QStringList found = QDir(dir).entryList({QStringLiteral("um*.pdf")}, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : QDir(dir).filePath(found.first());
}

void frmhaupt::mnuHilfe_Inhalt_Click()
{
    const QString manual = findManual(m_manualDirectory.isEmpty() ? Database::programDirectory() : m_manualDirectory);
    if (manual.isEmpty()) {
        Dialogs::MsgBox(QStringLiteral("kein Handbuch ('um_xxx.pdf') gefunden"));
        return;
    }
    if (!Shell::openDocument(manual))
        Dialogs::MsgBox(QStringLiteral("Fehler beim Aufruf...der Acrobat Reader muss installiert sein"));
}

void frmhaupt::mnuHilfe_about_Click()
{
    hideEditor();
    // m_about turns null when the box deletes itself on closing, so a second click raises a box
    // that is still there and otherwise makes a new one.
    if (m_about) {
        m_about->raise();
        return;
    }
    m_about = new About(this);
    // The editor comes back over page 0 once the box is gone.
    connect(m_about, &QObject::destroyed, this, [this] {
        if (!m_unloaded && cmdTab->currentIndex() == 0 && isVisible())
            showEditor();
    });
    m_about->show();
}

void frmhaupt::setOption(const QString& field, bool on)
{
    if (!m_optionen)
        return;
    try {
        m_optionen->Edit();
        m_optionen->setField(field, on ? 1 : 0);
        m_optionen->Update();
    } catch (const VarnuError& e) {
        // Drops the edit begun above, so the failed change does not stay pending on the record.
        m_optionen->CancelUpdate();
        Dialogs::MsgBox(e.description + QStringLiteral(" / ") + field);
    }
}

void frmhaupt::mnuOptionenZoom_Click()
{
    setOption(QStringLiteral("FensterMitZoomen"), fensterMitZoomen());
    if (m_editor.optionsChanged)
        m_editor.optionsChanged();
    showEditor();
}

void frmhaupt::mnuOptionenSofortSenden_Click()
{
    setOption(QStringLiteral("sofortsenden"), sofortSenden());
    if (m_editor.setImmediateSending)
        m_editor.setImmediateSending(sofortSenden());
    if (m_editor.optionsChanged)
        m_editor.optionsChanged();
    showEditor();
}

// PosHilfe covers the tab strip; the editor window goes right below it and fills the page.
QRect frmhaupt::editorArea()
{
    // The strip is placed in window coordinates, but the result is in global ones because the
    // editor is a window of its own. With a strip 30 high at y 0 and a tab widget 600 high, the
    // editor gets 570; max() keeps the height at 1 or more.
    const QWidget* strip = cmdTab->tabBar();
    PosHilfe->setGeometry(QRect(cmdTab->mapTo(this, QPoint(0, strip->y())), QSize(cmdTab->width(), strip->height())));
    const QPoint topLeft = PosHilfe->mapToGlobal(QPoint(0, PosHilfe->height()));
    const int below = strip->y() + strip->height();
    return {topLeft, QSize(cmdTab->width(), std::max(1, cmdTab->height() - below))};
}

void frmhaupt::showEditor()
{
    if (m_editor.show)
        m_editor.show(editorArea());
}

// True only if the option is on and ZEBU has at least one record. Tables that are not open or
// cannot be read count as no bus operation.
bool frmhaupt::busOperationActive() const
{
    if (!m_optionen || !m_zebu)
        return false;
    try {
        return m_optionen->Field(QStringLiteral("rs485enable")).toInt() != 0 && m_zebu->RecordCount() > 0;
    } catch (const VarnuError& e) {
        qCDebug(lcApp) << "bus operation:" << e.description;
        return false;
    }
}

// The editor window lies over page 0: it goes along when the main window moves or resizes.
void frmhaupt::followEditor()
{
    if (cmdTab && cmdTab->currentIndex() == 0 && m_editor.isShown && m_editor.isShown() && m_editor.place)
        m_editor.place(editorArea());
}

void frmhaupt::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    followEditor();
}

void frmhaupt::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    followEditor();
}

void frmhaupt::hideEditor()
{
    if (m_editor.hide)
        m_editor.hide();
}

void frmhaupt::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The zero timer lets the show event finish first and runs Form_Paint() from the event loop.
    // Form_Paint() tests its conditions again, as they may have changed by then.
    if (Variablen::bProgInit)
        QTimer::singleShot(0, this, [this] { Form_Paint(); });
}

// A close while an exchange, a loop or a box is still on the stack would pull the windows from
// under it: the request ends the waits and closes the boxes, and the close comes back once
// they have unwound.
void frmhaupt::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded && CloseRequest::active()) {
        event->ignore();
        qCInfo(lcApp) << "close requested during a terminal exchange; closing once it has ended";
        // The callback can run after this window is gone, hence the QPointer. The quit flag is
        // copied before close(), so the window is not touched afterwards.
        CloseRequest::request([self = QPointer<frmhaupt>(this)] {
            if (!self)
                return;
            const bool quit = self->m_quitAfterClose;
            if (self->close() && quit)
                QCoreApplication::exit(0);
        });
        // Rejecting the visible modal dialogs ends their waits, so the calls beneath them can
        // return. The about box is not modal and is left alone.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QDialog*>(top);
            if (box && box->isModal() && box->isVisible())
                box->reject();
        }
        return;
    }
    Form_Unload();
    event->accept();
}

void frmhaupt::mousePressEvent(QMouseEvent* event)
{
    hideEditor();
    QMainWindow::mousePressEvent(event);
}

void frmhaupt::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        hideEditor();
    QMainWindow::mouseMoveEvent(event);
}

// The tab strip's button release shows the editor again once page 0 is chosen.
bool frmhaupt::eventFilter(QObject* watched, QEvent* event)
{
    // The release is only observed: the event still goes on to the tab bar through the base class.
    if (watched == cmdTab->tabBar() && event->type() == QEvent::MouseButtonRelease && cmdTab->currentIndex() == 0)
        showEditor();
    return QMainWindow::eventFilter(watched, event);
}
