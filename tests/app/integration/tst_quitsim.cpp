// Closing the program in the middle of every long terminal exchange, from the real window on the
// virtual terminal: the window goes only once the exchange has unwound, the loop sends nothing
// more, no box pops up, and the port is closed. Closed at once instead, the nested wait used to
// return into a page whose window was gone (a crash; run these under ASan).
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

#include "bus/ui/frmrs485.h"
#include "link/main.h"
#include "platform/closerequest.h"
#include "platform/termsignal.h"
#include "platform/ui/frminfo.h"
#include "tests/app/integration/simwindowtest.h"

namespace {
enum class Action { TextPage, SpeicherPage, MakroRead, EepromClear, FileTransfer, FirmwareUpdate, BusSearch, ATLearn };
enum class How { CloseBox, Sigterm };
} // namespace
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(How)

class tst_quitsim : public SimWindowTest {
    Q_OBJECT
    QTemporaryDir dir;
    QPointer<frmhaupt> window; // w, as long as it lives

    template <typename T> T* control(const QString& name) const
    {
        T* c = w->findChild<T*>(name);
        if (!c)
            qWarning() << "no control" << name;
        return c;
    }

    void start(Action action)
    {
        switch (action) {
        case Action::TextPage: w->cmdTab->setCurrentIndex(2); break;
        case Action::SpeicherPage: w->cmdTab->setCurrentIndex(3); break;
        case Action::MakroRead:
            control<QLineEdit>("txtMakroNrVon")->setText("1");
            control<QLineEdit>("txtMakroNrBis")->setText("60");
            control<QPushButton>("cmdReadMakro")->click();
            break;
        case Action::EepromClear: control<QPushButton>("cmdClearEEprom")->click(); break;
        case Action::FileTransfer:
            boxes->queue(Dialogs::Answer::Ok, numberedLinesFile(dir.filePath(QStringLiteral("transfer.txt"))));
            w->menuAction("mnuDateiUebertragen")->trigger();
            break;
        case Action::FirmwareUpdate:
            boxes->queue(Dialogs::Answer::Ok, numberedLinesFile(dir.filePath(QStringLiteral("transfer.txt"))));
            control<QPushButton>("cmdFlashUpdate")->click();
            break;
        case Action::BusSearch:
            control<frmRS485>("frmRS485")->txtmaxZebu->setText("40");
            control<frmRS485>("frmRS485")->cmdZebusuchen_Click();
            break;
        case Action::ATLearn: control<QPushButton>("cmdATumkodierenStart")->click(); break;
        }
    }

private Q_SLOTS:
    void init()
    {
        startWindow({});
        w->setAttribute(Qt::WA_DeleteOnClose);
        window = w;
        TermSignal::install(w, [this] {
            if (w)
                w->close();
        });
    }
    void cleanup()
    {
        if (!window)
            w = nullptr;
        stopWindow();
        CloseRequest::reset();
    }

    void closeMidway_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QByteArray>("marker"); // the close comes when the terminal has got it
        QTest::addColumn<int>("times");
        QTest::addColumn<bool>("fromTerminal"); // marker counted in what the terminal sent
        QTest::addColumn<How>("how");
        QTest::addRow("Text: page read") << Action::TextPage << QByteArray("T?F") << 1 << false << How::CloseBox;
        QTest::addRow("Text: page read, SIGTERM")
            << Action::TextPage << QByteArray("T?F") << 1 << false << How::Sigterm;
        QTest::addRow("Speicher: first read")
            << Action::SpeicherPage << QByteArray("E?F") << 1 << false << How::CloseBox;
        QTest::addRow("Makro: read and store") << Action::MakroRead << QByteArray("E?B") << 3 << false << How::CloseBox;
        QTest::addRow("Makro: read, SIGTERM") << Action::MakroRead << QByteArray("E?B") << 3 << false << How::Sigterm;
        QTest::addRow("Speicher: EEPROM clear with progress")
            << Action::EepromClear << QByteArray("\r") << 2 << true << How::CloseBox;
        QTest::addRow("file transfer") << Action::FileTransfer << QByteArray("Zeile 0500") << 1 << false
                                       << How::CloseBox;
        QTest::addRow("firmware update") << Action::FirmwareUpdate
                                         << QByteArray("\x1b"
                                                       "FP")
                                         << 1 << false << How::Sigterm;
        // No marker: the close comes at the loop's first pass, while it waits for a key.
        QTest::addRow("AT learn loop") << Action::ATLearn << QByteArray() << 1 << false << How::CloseBox;
        QTest::addRow("bus search") << Action::BusSearch << QByteArray("!A") << 4 << false << How::CloseBox;
    }
    void closeMidway()
    {
        QFETCH(Action, action);
        QFETCH(QByteArray, marker);
        QFETCH(int, times);
        QFETCH(bool, fromTerminal);
        QFETCH(How, how);
        if (action == Action::SpeicherPage || action == Action::EepromClear || action == Action::FirmwareUpdate)
            Variablen::iFlashStatus = 2;
        if (action == Action::EepromClear || action == Action::FirmwareUpdate) {
            w->cmdTab->setCurrentIndex(3); // its own reads first, undisturbed
            QTRY_VERIFY(!Main::Busy());
        }
        if (action == Action::ATLearn) {
            for (int i = 0; i < w->cmdTab->count(); ++i)
                if (w->cmdTab->tabText(i) == QStringLiteral("AT-Tastatur"))
                    w->cmdTab->setCurrentIndex(i);
            QTRY_VERIFY(!Main::Busy());
        }
        sim->clearReceived();
        sim->clearSent();
        Dialogs::clearHistory();

        bool closed = false;
        QByteArray receivedAtClose;
        qsizetype boxesAtClose = -1;
        const auto check = [&] {
            const QByteArray seen = fromTerminal ? sim->sent() : sim->received();
            if (closed || (!marker.isEmpty() && seen.count(marker) < times))
                return;
            closed = true;
            receivedAtClose = sim->received();
            boxesAtClose = Dialogs::history().size();
            if (how == How::Sigterm)
                ::raise(SIGTERM); // the handler only writes a byte; the event loop closes
            else
                window->close();
        };
        connect(sim, &zebu::ZebuSim::bytesReceived, window, check);
        connect(sim, &zebu::ZebuSim::bytesSent, window, check);
        if (marker.isEmpty())
            QTimer::singleShot(0, window, check);

        start(action);
        QVERIFY2(closed, "the operation ended before the close came");
        // The operation has returned to the test: its window must have been there all along.
        QTRY_VERIFY(window.isNull());
        w = nullptr;
        grafik = nullptr;

        QCOMPARE(Dialogs::history().size(), boxesAtClose); // no box after the close
        QVERIFY(!Link::instance().com1()->PortOpen());
        // Nothing more went out after the close, but what was already queued for the line.
        const QByteArray after = sim->received().mid(receivedAtClose.size());
        QVERIFY2(!after.contains('\x1b') || action == Action::FileTransfer, after.left(80).toHex(' ').constData());
        QVERIFY2(after.size() <= 1000, QByteArray::number(after.size()).constData());
        QVERIFY(!CloseRequest::requested()); // the unload ends the request
    }
};

QTEST_MAIN(tst_quitsim)
#include "tst_quitsim.moc"
