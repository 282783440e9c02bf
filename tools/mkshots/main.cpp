// mkshots OUTDIR: starts the main window on a virtual terminal with a fresh database (offscreen,
// no display needed) and saves each page and window the manual shows as OUTDIR/<name>.png.
#include "app/ui/about.h"
#include "app/ui/frmhaupt.h"
#include "bus/ui/frmrs485.h"
#include "bus/ui/frmzebu.h"
#include "graphics/ui/display.h"
#include "graphics/ui/frmtouchbutton.h"
#include "graphics/ui/frmtoucheigenschaften.h"
#include "platform/database.h"
#include "graphics/ui/frmgrafik.h"
#include "link/variablen.h"
#include "platform/logging.h"
#include "platform/ui/dialogs.h"
#include "sim/zebusim.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSqlQuery>
#include <QEventLoop>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

// Lets the event loop run until done() holds or ms have passed (the window talks to the terminal).
template <class Done> bool settle(Done done, int ms)
{
    QDeadlineTimer deadline(ms);
    QTimer wake;
    wake.start(20);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// Page actions ask the terminal inside the call that shows the page; what is left are the
// pending paint and layout events.
void drain() { QCoreApplication::processEvents(); }

bool save(QWidget* w, const QString& dir, const QString& name)
{
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (!w || !w->grab().save(path)) {
        QTextStream(stderr) << "mkshots: " << name << " could not be taken\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Logging::quietByDefault();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varnu"));
    if (argc != 2) {
        QTextStream(stderr) << "usage: mkshots OUTDIR\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir home;
    qputenv("VARNU_HOME", home.path().toLocal8Bit());
    zebu::ZebuSim sim;
    if (!sim.isOpen()) {
        QTextStream(stderr) << "mkshots: virtual terminal: " << sim.errorString() << '\n';
        return 1;
    }
    qputenv("VARNU_COM1", sim.linkPath().toLocal8Bit());
    // A box asked meanwhile is answered with OK (or Yes) instead of waiting for a user.
    Dialogs::setResponder([](const Dialogs::Request&) { return Dialogs::Reply{}; });

    bool ok = true;
    {
        frmhaupt w({QStringLiteral("varnu")});
        w.show();
        if (!settle([] { return !Variablen::bProgInit; }, 20000)) {
            QTextStream(stderr) << "mkshots: the main window did not finish its start\n";
            return 1;
        }
        drain();
        static const char* pages[] = {"seite0_zeichnen",       "seite1_schnittstelle", "seite2_text",
                                      "seite3_speicher",       "seite4_sonstiges",     "seite5_attastatur",
                                      "seite6_matrixtastatur", "seite7_makro",         "seite8_allgemein"};
        for (int i = frmhaupt::kPageCount - 1; i >= 0; --i) {
            w.cmdTab->setCurrentIndex(i);
            drain();
            ok = save(&w, out, QString::fromLatin1(pages[i])) && ok;
        }
        if (QToolButton* neu = w.toolbarButton(6)) {
            neu->click();
            auto* grafik = w.findChild<graphics::frmGrafik*>(QStringLiteral("frmGrafik"));
            settle([grafik] { return grafik && grafik->isVisible(); }, 5000);
            drain();
            ok = save(grafik, out, QStringLiteral("frmgrafik")) && ok;
            if (grafik) {
                graphics::frmTouchbutton taste(grafik->display()->drawing(), &w);
                taste.show();
                drain();
                ok = save(&taste, out, QStringLiteral("frmtouchbutton")) && ok;
            }
            graphics::frmTouchEigenschaften touch(&w);
            touch.show();
            drain();
            ok = save(&touch, out, QStringLiteral("frmtoucheigenschaften")) && ok;
        }
        w.cmdTab->setCurrentIndex(1);
        drain();
        // "Busbetrieb" shows the window modally; shown here without waiting for a user.
        if (auto* rs485 = w.findChild<frmRS485*>()) {
            rs485->show();
            drain();
            ok = save(rs485, out, QStringLiteral("frmrs485")) && ok;
            rs485->hide();
        } else {
            ok = false;
        }
        // "Terminals auswählen" with three registered terminals, as before a bus transmission.
        {
            QSqlQuery q(Database::connection());
            q.exec(QStringLiteral("insert into ZEBU (Adresse, Bezeichnung, aktiv, Checksum) values "
                                  "(1, 'Kasse', 1, 1), (2, 'Lager', 1, 0), (3, 'Tor', 0, 1)"));
            frmZebu zebu({[] { return QByteArray(); },
                          [] {
                          }},
                         bus::ZebuSource, &w);
            zebu.show();
            drain();
            ok = save(&zebu, out, QStringLiteral("frmzebu")) && ok;
            q.exec(QStringLiteral("delete from ZEBU"));
        }
        w.mnuHilfe_about_Click();
        drain();
        ok = save(w.aboutBox(), out, QStringLiteral("about")) && ok;
        w.close();
    }
    Dialogs::clearResponder();
    return ok ? 0 : 1;
}
