/*
 * Tests sending a file to the terminal, either as plain data or as a firmware update.
 * TransmitFile() asks for the file through a queued dialog, sends it in pieces of 100 bytes while
 * the progress window offers a cancel button, and for an update sends "FP" first and judges the
 * terminal's answer at the end. The tests read the outcome from the port's list of writes, the
 * dialogs requested and the shared progress window.
 */
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "link/link.h"
#include "link/main.h"
#include "platform/ui/frminfo.h"
#include "scriptedterminal.h"
#include "settings/ui/transmitfile.h"
#include "tests/support/scopeddialogs.h"

using Dialogs::Answer;

class tst_transmitfile : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ScriptedTerminal> zebu;
    QTemporaryDir dir;

    // Every test reuses the same file name, so the old contents are truncated. The file is closed
    // when f goes out of scope, which puts the data on disk before the caller starts the transfer.
    QString writeFile(const QByteArray& contents)
    {
        const QString path = dir.filePath("zebu.txt");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(contents);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        zebu = std::make_unique<ScriptedTerminal>();
        // The lowest rate at which an update is allowed, so tests of other rules are not refused.
        zebu->port->setSettings("19200,N,8,1");
    }
    void cleanup()
    {
        Link::instance().setCom1(nullptr);
        zebu.reset();
    }

    void updateRefusedBelow19200()
    {
        zebu->port->setSettings("9600,N,8,1");
        ScopedDialogs boxes;
        TransmitFile(true);
        // One message and no file dialog: the rate is checked before a file is asked for.
        QCOMPARE(boxes.texts(),
                 QStringList{
                     QString::fromUtf8("Für Firmwareupdate muss die Schnittstelle auf 19200 gestellt werden!")});
        QCOMPARE(boxes.requests().first().kind, Dialogs::Kind::Message);
        QVERIFY(zebu->port->written().isEmpty());
    }

    void plainTransferInPieces()
    {
        zebu->port->setSettings("9600,N,8,1"); // any rate will do
        QByteArray contents(250, 'a');
        // Marks the first byte of the second and third piece, so a split at a wrong offset changes
        // the compared data.
        contents[100] = 'b';
        contents[200] = 'c';
        const QString path = writeFile(contents);
        ScopedDialogs boxes;
        boxes.queue(Answer::Ok, path);
        frmInfo& info = frmInfo::instance();
        QList<int> seen;
        const QMetaObject::Connection c =
            connect(info.ctlFortschritt, &QProgressBar::valueChanged, this, [&](int v) { seen << v; });
        TransmitFile(false);
        disconnect(c);
        QCOMPARE(boxes.requests().size(), 1); // the file box only, no result message
        QCOMPARE(boxes.requests().first().kind, Dialogs::Kind::OpenFile);
        QCOMPARE(boxes.requests().first().defaultText, QStringLiteral("ZEBU-Datei |*.txt"));
        QCOMPARE(zebu->port->writes(),
                 (QList<QByteArray>{contents.left(100), contents.mid(100, 100), contents.mid(200)}));
        // The bar counts pieces, not bytes: 250 bytes make 100 + 100 + 50, so 3.
        QCOMPARE(info.maximum(), 3);
        QCOMPARE(seen.last(), 3);
        QVERIFY(!info.isVisible());
    }

    // Between the pieces no other exchange may start: the transfer counts as one long wait.
    void busyThroughoutTheTransfer()
    {
        const QString path = writeFile(QByteArray(1000, 'z'));
        zebu->port->setDrainRate(20000); // 50 ms for the file
        ScopedDialogs boxes;
        boxes.queue(Answer::Ok, path);
        QList<bool> busy;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] { busy << Main::Busy(); });
        probe.start(1);
        TransmitFile(false);
        probe.stop();
        // The probe can fire only while the transfer runs the event loop. Without a minimum number
        // of samples, the next check would also pass on an empty list.
        QVERIFY(busy.size() >= 5);
        QVERIFY(!busy.contains(false));
        QVERIFY(!Main::Busy());
        QCOMPARE(zebu->port->writes().size(), 10);
        QCOMPARE(zebu->port->pendingAtWrite(), QList<int>(10, 0)); // each piece after the last drained
    }

    void placeholderAcrossPiecesArrivesExpanded()
    {
        // With 98 bytes in front, a cut of the raw text at 100 would fall after "<E" and split the
        // placeholder.
        QByteArray contents(98, 'x');
        contents += "<ESC>GC";
        const QString path = writeFile(contents);
        ScopedDialogs boxes;
        boxes.queue(Answer::Ok, path);
        TransmitFile(false);
        QCOMPARE(zebu->port->written(), QByteArray(98, 'x') + "\x1bGC");
    }

    void cancelAndUnreadableEndSilently()
    {
        ScopedDialogs boxes;
        boxes.queue(Answer::Cancel, QString());
        TransmitFile(true);
        boxes.queue(Answer::Ok, dir.filePath("missing.txt"));
        TransmitFile(true);
        QCOMPARE(boxes.requests().size(), 2);
        // Both calls ask for an update, yet not even "FP" goes out: the file must be open before
        // the terminal is told anything.
        QVERIFY(zebu->port->written().isEmpty());
        QVERIFY(!frmInfo::instance().isVisible());
    }

    // "abbrechen" ends the transfer before the next piece; what went out stays sent.
    void cancelStopsAtTheNextPiece_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("plain") << false << QStringList();
        QTest::newRow("update") << true
                                << QStringList{QString::fromUtf8("Fehler bei der Übertragung. Update wird nicht "
                                                                 "durchgeführt.\n\rSchalten Sie das ZEBU aus und "
                                                                 "wieder ein.")};
    }
    void cancelStopsAtTheNextPiece()
    {
        QFETCH(bool, update);
        QFETCH(QStringList, messages);
        const QString path = writeFile(QByteArray(1000, 'z'));
        zebu->command("FP", {});
        ScopedDialogs boxes;
        boxes.queue(Answer::Ok, path);
        frmInfo& info = frmInfo::instance();
        int pieces = 0;
        bool offered = false;
        zebu->onReceive = [&](const QByteArray& got) {
            // The test for 'z' keeps the "FP" command out of the count. The click comes while the
            // third piece is arriving, so the fourth is the first one it can prevent.
            if (got.startsWith('z') && ++pieces == 3) {
                // click() does nothing on a disabled button, so this tells a missing offer apart
                // from an ignored request.
                offered = info.cmdAbbrechen->isVisible() && info.cmdAbbrechen->isEnabled();
                info.cmdAbbrechen->click();
            }
        };
        TransmitFile(update);
        QVERIFY(offered);
        QCOMPARE(pieces, 3);
        // The first text belongs to the file dialog.
        QCOMPARE(boxes.texts().mid(1), messages);
        QVERIFY(!info.isVisible());
        QVERIFY(!info.cmdAbbrechen->isVisible());
        QVERIFY(!Main::Busy());
        // The next transfer starts without the old request.
        zebu->onReceive = {};
        boxes.queue(Answer::Ok, path);
        TransmitFile(false);
        // The port still holds the first run: 3 pieces of 100 bytes, then the complete 1000. A
        // leftover cancel request would cut the second part short.
        QCOMPARE(zebu->port->written().count('z'), 300 + 1000);
    }

    void updateJudgesTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ok") << QByteArray("Update OK") << true;
        QTest::newRow("Error") << QByteArray("Error in line 3") << false;
        QTest::newRow("nothing") << QByteArray() << false;
    }
    void updateJudgesTheAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, accepted);
        const QByteArray contents = "S00600004844521B\r\nS9030000FC\r\n";
        const QString path = writeFile(contents);
        zebu->command("FP", "bereit\r\n"); // discarded
        // The reply is keyed by the whole file, which works because its 30 bytes go out as a
        // single piece.
        zebu->answers[contents] = answer;
        ScopedDialogs boxes;
        boxes.queue(Answer::Ok, path);
        QElapsedTimer clock;
        clock.start();
        TransmitFile(true);
        // Both replies arrive at once, so the time shows that each wait runs its full length
        // instead of ending at the first bytes.
        QVERIFY(clock.elapsed() >= 4000); // two waits of 2 s
        QCOMPARE(zebu->port->writes(),
                 (QList<QByteArray>{"\x1b"
                                    "FP",
                                    contents}));
        const QString expected = accepted
            ? QString::fromUtf8(
                "Übertragung erfolgreich. Update wird durchgeführt.\n\rBitte warten Sie bis das ZEBU neu gestartet ist.")
            : QString::fromUtf8(
                "Fehler bei der Übertragung. Update wird nicht durchgeführt.\n\rSchalten Sie das ZEBU aus und wieder ein.");
        QCOMPARE(boxes.texts().last(), expected);
        QCOMPARE(Link::instance().tmrTimeout().interval(), 2000);
        QVERIFY(!Link::instance().tmrTimeout().isActive());
    }

    void emptyFileUpdateStillJudged()
    {
        const QString path = writeFile({});
        zebu->command("FP", {});
        ScopedDialogs boxes;
        boxes.queue(Answer::Ok, path);
        TransmitFile(true);
        // No piece is written for an empty file, but the update has been announced, so the missing
        // answer still counts as a failure.
        QCOMPARE(zebu->port->writes(),
                 QList<QByteArray>{"\x1b"
                                   "FP"});
        // The maximum is kept at 1 because a QProgressBar with minimum and maximum both 0 turns
        // into a busy indicator.
        QCOMPARE(frmInfo::instance().maximum(), 1);
        QVERIFY(boxes.texts().last().startsWith(QString::fromUtf8("Fehler bei der Übertragung")));
    }
};

QTEST_MAIN(tst_transmitfile)
#include "tst_transmitfile.moc"
