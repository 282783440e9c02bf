// Start-up (load and first painting) and shut-down of the main window.
#include "frmhaupt.h"

#include "app/applog.h"
#include "app/clsprotokoll.h"
#include "app/databasestart.h"
#include "app/startsequence.h"
#include "link/link.h"
#include "link/portcalls.h"
#include "link/ui/opencom.h"
#include "link/variablen.h"
#include "platform/closerequest.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frminfo.h"
#include "platform/varnuerror.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>
#include <QDir>
#include <QTabWidget>

namespace {

const QString kMatrixQuery = QStringLiteral("select * from Makro where typ = 'MatrixTab'");
const QString kATQuery = QStringLiteral("select * from Makro where typ = 'ATTab'");
const QString kZebuQuery = QStringLiteral("select * from ZEBU Order by Adresse");

// A recordset whose opening failed is used like an unset object variable.
Recordset& need(Recordset* rs)
{
    if (!rs)
        throw VarnuError(ErrNo::ObjectNotSet,
                         QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
    return *rs;
}

// The start-up's questions about a damaged database, as message boxes.
class DatabaseQuestions : public DatabaseStartHost {
public:
    bool askSetAside(const QString& text) override { return ask(text); }
    bool askTakeIncomplete(const QString& text) override { return ask(text); }

private:
    static bool ask(const QString& text)
    {
        return Dialogs::MsgBox(text, Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation) == Dialogs::Answer::Yes;
    }
};

// Visits the records from first to last. A null rs throws through need(); an empty table returns
// before MoveFirst(), so f is not called. f must leave the current record in place, because
// MoveNext() goes on from there.
void forEachRecord(Recordset* rs, const std::function<void(Recordset&)>& f)
{
    Recordset& r = need(rs);
    if (r.RecordCount() == 0)
        return;
    r.MoveFirst();
    while (!r.Eof()) {
        f(r);
        r.MoveNext();
    }
}

// Reads an option field as a flag: a nonzero number such as 1 or -1 is true, and so is the text
// "true" in any case, which toInt() turns into 0. A null value gives false.
bool yes(const QVariant& v) { return v.toInt() != 0 || v.toString().compare("true", Qt::CaseInsensitive) == 0; }

} // namespace

// Calls a hook if one is set. A missing one is logged and its name kept in m_startupMissing
// instead of throwing, so the start goes on without a message box. What the hook itself throws
// goes to the guard in StartSequence.
template <typename F, typename... Args> void frmhaupt::runHook(const char* name, const F& hook, Args&&... args)
{
    if (hook) {
        hook(std::forward<Args>(args)...);
        return;
    }
    qCCritical(lcApp) << "start-up: no page provides" << name;
    m_startupMissing << QString::fromLatin1(name);
}

// Builds the whole load as a list first and runs it at seq.run(). The actions therefore capture
// this and read members such as m_optionen when they run, since the recordsets are not open while
// the list is built. Order matters: the database comes before the tables, and the tables before
// the combo boxes and options. If a Recordset constructor throws, its member is not assigned, and
// later reads fail in need() with ObjectNotSet.
void frmhaupt::Form_Load(const QStringList& arguments)
{
    m_log = std::make_unique<clsProtokoll>();
    StartSequence seq(*m_log, [](const QString& message) { Dialogs::MsgBox(message); });
    // Without a database every later step fails for that one reason, which was told already.
    seq.stopWhen([this] { return m_quitAtStart; }).quietWhen([](int number) {
        return !Database::isOpen() && (number == ErrNo::NotOpen || number == ErrNo::ObjectNotSet);
    });
    using namespace Variablen;
    const auto field = [](Recordset* rs, const char* name) {
        return need(rs).Field(QString::fromLatin1(name));
    };
    const auto combo = [this](const char* name) {
        return findChild<QComboBox*>(QString::fromLatin1(name));
    };
    const auto addToCombo = [combo](const char* name, Recordset* rs) {
        QComboBox* box = combo(name);
        // Filled without a selection: the first painting selects the first name, which shows it.
        const QSignalBlocker quiet(box);
        // The walk is made even without a box, so a table that failed to open is still reported.
        forEachRecord(rs, [box](Recordset& r) {
            if (box)
                box->addItem(r.Field("Bezeichnung").toString());
        });
        if (box) {
            box->model()->sort(0); // the table lists are kept in alphabetical order
            // The first item added to an empty box becomes current by itself, so the selection is
            // taken back. The change from -1 to 0 at the first painting then emits the signal that
            // is blocked here.
            box->setCurrentIndex(-1);
        }
    };

    // The file name comes before the switch: add() writes nothing until m_aktiv is set, and by
    // then the name points into the data directory.
    seq.step({}, [this] { m_log->setDateiname(QDir(Database::dataDirectory()).filePath("Startlog.txt")); })
        .then([this, arguments] { m_log->setAktiv(logSwitchGiven(arguments)); })
        .step(versionLogLine())
        .step("frmhaupt.load : Beginn Programmstart", [] { bProgInit = true; })
        .step({}, [this] { setWindowTitle(Dialogs::productName()); })
        .then([] { bZeichnungGeaendert = false; })
        .step(QString::fromUtf8("öffnen der DB-Tabellen"),
              [this] {
                  DatabaseQuestions questions;
                  // stopWhen() sees a Quit before the next step, so no table is opened after it.
                  // If open() throws, m_quitAtStart is not assigned and the list goes on.
                  m_quitAtStart = StartDatabase::open(questions) == DatabaseStart::Quit;
              })
        .step("Tabelle default", [this] { m_default = new Recordset("Default", this); })
        .step("Tabelle Optionen", [this] { m_optionen = new Recordset("Optionen", this); })
        .step(QString::fromUtf8("Tabelle ZEBU für Bus"), [this] { m_zebu = new Recordset("ZEBU", this); })
        .step("Tabelle Makro", [this] { m_makro = new Recordset("Makro", this); })
        .then([this] { bindDataControl("ctlMakroData", "Makro"); })
        .step("Tabelle Matrixtastatur", [this] { m_matrix = new Recordset(kMatrixQuery, this); })
        .then([this] { runHook("ctlTastData", m_startup.bindTastData, kMatrixQuery); })
        .step("Tabelle AT-Tastatur", [this] { m_at = new Recordset(kATQuery, this); })
        .then([this] { runHook("ctlATData", m_startup.bindATData, kATQuery); })
        .step("Tabelle Schnittstellen",
              [this] {
                  // With a data control on a page, that control has the recordset and
                  // m_schnittstelle is not set here; openComAtStartup() prefers the control in the
                  // same way.
                  if (findChild<DataControl*>("ctlComData"))
                      bindDataControl("ctlComData", "Schnittstelle");
                  else
                      m_schnittstelle = new Recordset("Schnittstelle", this);
              })
        .step("Tabelle ZEBU/frmRS485", [this] { runHook("loadRs485Window", m_startup.loadRs485Window, kZebuQuery); })
        .step(QString::fromUtf8("Füllen der Comboboxen"))
        .step(QString::fromUtf8("Füllen Makro"),
              [this] {
                  need(m_makro);
                  runHook("fillMakroliste", m_startup.fillMakroliste);
              })
        .step(QString::fromUtf8("Füllen Matrix"), [this, addToCombo] { addToCombo("cboTastTabBez", m_matrix); })
        .step(QString::fromUtf8("Füllen AT"), [this, addToCombo] { addToCombo("cboATTabBez", m_at); })
        .step({},
              [combo] {
                  // Index 2 is the third entry, hence the check for more than two.
                  if (QComboBox* box = combo("cboMakroTyp"); box && box->count() > 2)
                      box->setCurrentIndex(2); // "Makro"
              })
        .step("div. Initialisierungen", [] { sESC = "<ESC>"; })
        .then([] { iFlashStatus = 2; })
        .then([this, field] {
            m_actions.value("mnuOptionenZoom")->setChecked(yes(field(m_optionen, "FensterMitZoomen")));
        })
        .then([this, field] {
            m_actions.value("mnuOptionenSofortSenden")->setChecked(yes(field(m_optionen, "sofortsenden")));
        })
        .then([] { dFirmwareVersion = 0; })
        .then([this, field] {
            // A period <= 0 would never tick: it is refused and the previous period kept.
            if (!Link::instance().setRs485Wait(field(m_optionen, "rs485wait").toLongLong()))
                throw VarnuError(ErrNo::InvalidPropertyValue, QString::fromUtf8("Ungültiger Wert für rs485wait"));
        })
        .then([] {
            iTouchMode = 1;
            bTouchHupe = true;
        })
        .then([this] { ctlSendIndicator->hide(); })
        .step("Create Filesystemobjekt",
              [this, field] { lBMPSchwarzschwelle = field(m_optionen, "BMPSchwarzschwelle").toLongLong(); })
        .step({}, [] { Main::StartTimeoutCountdown(); })
        .then([] { bGefuellt = true; })
        .step({}, [this] { runHook("loadResolution", m_startup.loadResolution); })
        .step("Steuerelemente Matrixtastatur generieren",
              [this] { runHook("generateMatrixFields", m_startup.generateMatrixFields); })
        .then([] { iAusgangMaske = iEingangMaske = 255; })
        .step("Listen AT-Tastatur generieren", [this] { runHook("writeATGridHeader", m_startup.writeATGridHeader); })
        .step({},
              [this] { resize(twipsToPixels(kWidthTwips, logicalDpiX()), twipsToPixels(kHeightTwips, logicalDpiY())); })
        .then([this] {
            if (m_editor.place)
                m_editor.place(editorArea());
        })
        .step({}, [this] { cmdTab->setCurrentIndex(0); })
        .step({},
              [this, field] {
                  // The return leaves only this action; the steps after it still run. With the
                  // flag set, it is cleared in a writable database, then the tab goes to page 8
                  // and back to 0. These changes pass through cmdTab_Click(), which calls the
                  // shown action of the page.
                  if (!yes(field(m_optionen, "FirstRun")))
                      return;
                  // A write-protected database was reported once; the first start's pages still show.
                  if (!Database::isReadOnly()) {
                      m_optionen->Edit();
                      m_optionen->setField("FirstRun", 0);
                      m_optionen->Update();
                  }
                  cmdTab->setCurrentIndex(8);
                  cmdTab->setCurrentIndex(0);
              })
        .step("Progstart Ende");
    seq.run();
    // Set whatever failed before, also after a quit: Form_Unload() does nothing until then, and
    // what was opened would not be released.
    m_loaded = true;
    if (m_quitAtStart)
        qCWarning(lcApp) << "start-up ended at the user's choice";
}

void frmhaupt::bindDataControl(const QString& name, const QString& source)
{
    if (auto* control = findChild<DataControl*>(name)) {
        control->setRecordSource(source);
        return;
    }
    qCCritical(lcApp) << "start-up: no page has the data control" << name;
    m_startupMissing << name;
}

// First painting: the completion of the start-up; later paintings do nothing.
void frmhaupt::Form_Paint()
{
    // Form_Load() sets bProgInit, without which this does nothing. m_unloaded covers a window
    // closed before the call posted by showEvent() arrives.
    if (!Variablen::bProgInit || m_unloaded)
        return;
    hideEditor();
    for (const auto& [name, unload] : std::as_const(m_windows))
        if (name == QLatin1String("frmStart") && unload)
            unload();
    // Selects the first name only where the table has records and the box was filled, so a table
    // that failed to open leaves its box without a selection.
    const auto selectFirst = [this](const char* name, Recordset* rs) {
        auto* box = findChild<QComboBox*>(QString::fromLatin1(name));
        if (box && rs && rs->RecordCount() > 0 && box->count() > 0)
            box->setCurrentIndex(0);
    };
    selectFirst("cboTastTabBez", m_matrix);
    selectFirst("cboATTabBez", m_at);
    openComAtStartup();
}

// Gives OpenComAtStartup() the profile and default tables and two callbacks into this window. If a
// table is missing or a VarnuError comes, the fallback clears bProgInit, so that a later
// showEvent() does not start all this again, and shows page 1 with no port chosen.
void frmhaupt::openComAtStartup()
{
    Recordset* profiles = m_schnittstelle;
    if (auto* control = findChild<DataControl*>("ctlComData"))
        profiles = control->recordset();
    StartupHooks hooks;
    hooks.showNoPort = [this] {
        if (auto* box = findChild<QComboBox*>("cboCom(13)"))
            box->setCurrentIndex(box->findText(QStringLiteral("(keine)")));
    };
    // The page action reloads the boxes from the profile; "(keine)" must still show afterwards.
    hooks.showSchnittstellePage = [this, showNoPort = hooks.showNoPort] {
        cmdTab->setCurrentIndex(1);
        showNoPort();
    };
    try {
        if (profiles && m_default) {
            (void)OpenComAtStartup(*profiles, *m_default, hooks);
            return;
        }
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
    }
    // Without the profile tables (a failed start-up) the port stays closed.
    Variablen::bProgInit = false;
    hooks.showSchnittstellePage();
}

// Takes the window down in order of dependence: the port, the recordsets, the database they read
// from, the log, and then the other windows. closeEvent() and the destructor both call it.
// m_unloaded is set before any callback runs, so a second or nested call returns at once.
void frmhaupt::Form_Unload()
{
    if (m_unloaded || !m_loaded)
        return;
    m_unloaded = true;
    hideEditor();
    Main::ClosePort();
    // Deleting a null pointer does nothing, so a partly failed load needs no special case. The
    // members are set to null because setOption() and busOperationActive() test them.
    for (Recordset** rs : {&m_default, &m_optionen, &m_makro, &m_matrix, &m_at, &m_zebu, &m_schnittstelle}) {
        delete *rs;
        *rs = nullptr;
    }
    Database::close();
    m_log.reset();

    static const QStringList order{
        "frmGrafik", "frmRS485", "frmZebu", "frmStart", "frmInfo", "frmTouchbutton", "frmTouchEigenschaften"};
    for (const QString& name : order) {
        if (name == QLatin1String("frmGrafik") && m_editor.unload)
            m_editor.unload();
        if (name == QLatin1String("frmInfo"))
            frmInfo::unload();
        // Windows are unloaded in the order of the list above, not of their registration; one
        // registered under another name is not called here.
        for (const auto& [n, unload] : std::as_const(m_windows))
            if (n == name && unload)
                unload();
    }
    m_windows.clear();
    // Drops the callbacks, so showEditor() and hideEditor() do nothing from here on.
    m_editor = {};
    CloseRequest::reset();
}
