#pragma once
// The real main window on a virtual terminal, with page "Zeichnen" showing a new drawing:
// the shared fixture of the tests that drive the program as a user does.
#include <QFile>
#include <QObject>
#include <QTest>
#include <QToolButton>

#include "link/main.h"
#include "app/ui/frmhaupt.h"
#include "graphics/ui/display.h"
#include "graphics/ui/frmgrafik.h"
#include "link/link.h"
#include "link/variablen.h"
#include "platform/serialport.h"
#include "sim/zebusim.h"
#include "tests/support/scopeddialogs.h"

// A text file of numbered lines ("Zeile 0000" ...), which a file transfer sends in many pieces.
inline QString numberedLinesFile(const QString& path, int lines = 3000)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "Zeile " + QByteArray::number(i).rightJustified(4, '0') + "\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qWarning() << "cannot write" << path;
    return path;
}

class SimWindowTest : public QObject {
protected:
    zebu::ZebuSim* sim = nullptr;
    ScopedDialogs* boxes = nullptr;
    frmhaupt* w = nullptr;
    graphics::frmGrafik* grafik = nullptr;

    // Starts the terminal and the program on its link, then "neu" shows the editor. Check
    // QTest::currentTestFailed() after it.
    void startWindow(const zebu::SimConfig& config)
    {
        sim = new zebu::ZebuSim(config);
        QVERIFY2(sim->isOpen(), qPrintable(sim->errorString()));
        qputenv("VARNU_COM1", sim->linkPath().toLocal8Bit());
        boxes = new ScopedDialogs;
        w = new frmhaupt({"varnu"});
        w->show();
        QTRY_VERIFY(!Variablen::bProgInit);
        QVERIFY(Main::PortOpen());
        w->cmdTab->setCurrentIndex(0);
        grafik = w->findChild<graphics::frmGrafik*>("frmGrafik");
        QVERIFY(grafik);
        w->toolbarButton(6)->click(); // "neu" shows the editor
        QVERIFY(QTest::qWaitForWindowExposed(grafik));
        QTRY_VERIFY(sim->received().endsWith("\x1bGC\x1b!C0;"));
        Dialogs::clearHistory(); // start-up boxes are not the test's
    }
    void stopWindow()
    {
        delete w;
        w = nullptr;
        grafik = nullptr;
        delete boxes;
        boxes = nullptr;
        delete sim;
        sim = nullptr;
        qunsetenv("VARNU_COM1");
    }

    // A drag with the left button from pixel a to pixel b of the canvas.
    void drag(QPoint a, QPoint b)
    {
        graphics::Display* d = grafik->display();
        QWidget* vp = d->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, d->viewportPointOf(a));
        QTest::mouseMove(vp, d->viewportPointOf(b));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, d->viewportPointOf(b));
    }
};
