// The one place where the pages and windows of the subsystems are put into the main window.
// A subsystem that builds a page replaces its placeholder here (and fills its hooks).
#include "frmhaupt.h"

#include "bus/ui/frmrs485.h"
#include "bus/ui/frmzebu.h"
#include "graphics/ui/drawingpage.h"
#include "graphics/ui/frmgrafik.h"
#include "graphics/ui/touchdialogs.h"
#include "keyboard/ui/attastaturpage.h"
#include "keyboard/ui/matrixtastaturpage.h"
#include "link/ui/console.h"
#include "link/ui/schnittstellepage.h"
#include "macros/makrostore.h"
#include "macros/ui/makropage.h"
#include "macros/savemakro.h"
#include "platform/ansi.h"
#include "platform/closerequest.h"
#include "platform/recordset.h"
#include "settings/ui/sonstigespage.h"
#include "settings/ui/speicherpage.h"
#include "settings/ui/textpage.h"
#include "settings/ui/transmitfile.h"
#include "settings/ui/versionframes.h"
#include "zeichnenpage.h"

#include <QPointer>
#include <memory>
#include <QVBoxLayout>

void frmhaupt::composePages()
{
    // Invisible placeholder: the drawing editor window is placed below it (the tab strip).
    PosHilfe = new QWidget(this);
    PosHilfe->setObjectName("PosHilfe");
    PosHilfe->hide();

    // 0 "Zeichnen": the drawing editor window lies over it; the drawing commands act on it.
    auto* zeichnen = new graphics::DrawingPage({this, [this] { cmdTab->setCurrentIndex(1); },
                                                [this](bool on) { ctlSendIndicator->setVisible(on); },
                                                [this] {
                                                    return fensterMitZoomen();
                                                }},
                                               this);
    // With bus operation the drawing goes to the chosen bus terminals instead; the window is
    // loaded for each transmission, or shown again while one with failed rows is still open.
    auto zebu = std::make_shared<QPointer<frmZebu>>();
    zeichnen->setBusHandover(
        {[this] { return busOperationActive(); },
         [this, zeichnen, zebu] {
             if (!*zebu) {
                 *zebu = new frmZebu({[zeichnen] { return zeichnen->editor()->CreateMakrosequenz(); },
                                      [this, zeichnen] {
                                          if (!m_unloaded && zeichnen->existingEditor() && cmdTab->currentIndex() == 0)
                                              showEditor();
                                      }},
                                     bus::ZebuSource, this);
             }
             (*zebu)->Uebertragen();
         }});
    registerWindow(QStringLiteral("frmZebu"), [zebu] {
        if (*zebu)
            (*zebu)->unload();
    });
    addPage(QStringLiteral("Zeichnen"), {new ZeichnenPage, {}, [zeichnen](int index) {
                                             return zeichnen->toolbar(index);
                                         }});
    routeMenu(QStringLiteral("mnuDateisaveas"), [this, zeichnen] {
        zeichnen->forgetFileName();
        cmdToolbar_Click(8);
    });
    // Pasting goes into the drawing, which is shown over its page.
    routeMenu(QStringLiteral("mnuBearbeitenInsert"), [this, zeichnen] {
        cmdTab->setCurrentIndex(0);
        zeichnen->mnuBearbeitenInsert_Click();
        showEditor();
    });
    m_editor.place = [zeichnen](const QRect& area) {
        zeichnen->editor()->setGeometry(area);
    };
    m_editor.show = [zeichnen](const QRect& area) {
        graphics::frmGrafik* window = zeichnen->editor();
        window->setGeometry(area);
        window->show();
        window->raise();
    };
    m_editor.isShown = [zeichnen] {
        graphics::frmGrafik* window = zeichnen->existingEditor();
        return window && window->isVisible();
    };
    m_editor.hide = [zeichnen] {
        if (graphics::frmGrafik* window = zeichnen->existingEditor())
            window->hide();
    };
    m_editor.setImmediateSending = [zeichnen](bool on) {
        graphics::frmGrafik* window = zeichnen->existingEditor();
        if (!window)
            return;
        if (on)
            window->startDisplayChange();
        else
            window->stopDisplayChange();
    };
    m_editor.optionsChanged = [this, zeichnen] {
        if (graphics::frmGrafik* window = zeichnen->existingEditor())
            window->setFensterMitZoomen(fensterMitZoomen());
    };
    m_editor.unload = [zeichnen] {
        zeichnen->unload();
    };
    // The touch key dialogs are the editor window's children and mostly went with it; these
    // close them when the editor's unload waits for an action still running.
    registerWindow(QStringLiteral("frmTouchbutton"), [zeichnen] {
        if (graphics::frmGrafik* window = zeichnen->existingEditor())
            window->touchDialogs().unloadTouchbutton();
    });
    registerWindow(QStringLiteral("frmTouchEigenschaften"), [zeichnen] {
        if (graphics::frmGrafik* window = zeichnen->existingEditor())
            window->touchDialogs().unloadTouchEigenschaften();
    });

    // 1 "Schnittstelle": the profiles (ctlComData, bound at start-up) and both interfaces.
    auto* schnittstelle = new SchnittstellePage;
    addPage(QStringLiteral("Schnittstelle"), {schnittstelle, [schnittstelle] { schnittstelle->pageShown(); }, {}});

    // 2 "Text": "als Makro speichern" stores the text mode.
    auto* text = new TextPage;
    addPage(QStringLiteral("Text"),
            {text, [text] { text->pageShown(); },
             [text](int index) {
                 if (index != 11 || !MakroStore::instance())
                     return false;
                 MakroStore::instance()->SaveMakro(MakroTabelle::NeuerName, QStringLiteral("Makro"),
                                                   fromAnsi(text->CreateTextMode()), -1, true, false);
                 return true;
             }});

    // 3 "Speicher"
    auto* speicher = new SpeicherPage;
    addPage(QStringLiteral("Speicher"), {speicher, [speicher] { speicher->pageShown(); }, {}});

    // 4 "Sonstiges"
    auto* sonstiges = new SonstigesPage;
    addPage(QStringLiteral("Sonstiges"), {sonstiges, [sonstiges] { sonstiges->pageShown(); }, {}});
    routeMenu(QStringLiteral("mnuDateiUebertragen"), [] { TransmitFile(false); });

    // 5 "AT-Tastatur"
    auto* at = new ATTastaturPage;
    addPage(QStringLiteral("AT-Tastatur"),
            {at, [at] { at->pageShown(); },
             [at](int index) {
                 return at->toolbar(index);
             }});
    m_startup.writeATGridHeader = [at] {
        at->writeGridHeader();
    };
    m_startup.bindATData = [at](const QString& source) {
        at->bindData(source);
    };

    // 6 "Matrix-Tastatur"
    auto* matrix = new MatrixTastaturPage;
    addPage(QStringLiteral("Matrix-Tastatur"),
            {matrix, [matrix] { matrix->pageShown(); },
             [matrix](int index) {
                 return matrix->toolbar(index);
             }});
    m_startup.generateMatrixFields = [matrix] {
        matrix->generateKeyFields();
    };
    m_startup.bindTastData = [matrix](const QString& source) {
        matrix->bindData(source);
    };

    // 7 " Makro "
    auto* makro = new MakroPage;
    addPage(QStringLiteral(" Makro "),
            {makro, [makro] { makro->pageShown(); },
             [makro](int index) {
                 switch (index) {
                 case 6: makro->toolbarNeu(); return true;
                 case 8: makro->toolbarSpeichern(); return true;
                 case 12: makro->toolbarLoeschen(); return true;
                 default: return false;
                 }
             }});
    m_startup.fillMakroliste = [makro] {
        makro->FillMakroliste();
    };

    // 8 "Allgemein": version and resolution frames, the command console.
    auto* allgemein = new QWidget;
    auto* version = new VersionFrames(allgemein);
    version->setSpeicherPage(speicher);
    auto* allgemeinLayout = new QVBoxLayout(allgemein);
    allgemeinLayout->addWidget(version);
    allgemeinLayout->addWidget(new Console(allgemein), 1);
    addPage(QStringLiteral("Allgemein"), {allgemein, [version] { version->pageShown(); }, {}});
    m_startup.loadResolution = [version] {
        version->loadResolutionFromDefault();
    };

    // The bus window, loaded at start-up; "Busbetrieb" opens it modally.
    m_startup.loadRs485Window = [this, schnittstelle](const QString& source) {
        auto* window = new frmRS485(this);
        QPointer<frmRS485> guard(window);
        registerWindow(QStringLiteral("frmRS485"), [guard] { delete guard.data(); });
        schnittstelle->setBusDialog([guard] {
            // A close meanwhile ends the modal window first, then comes back.
            const CloseRequest::Activity open;
            if (guard)
                guard->exec();
        });
        window->setZebuSource(source);
        // The bus decision and the transmission read their own recordset over ZEBU.
        connect(window, &frmRS485::registryChanged, this, [this] {
            if (m_zebu)
                m_zebu->Requery();
        });
    };
}
