/*
 * Checks the helpers used at program start: the switch that turns the log on, the version line,
 * the conversion from twips and the running of a StartSequence. The sequence tests chain named
 * steps whose actions note themselves in a list and may throw. After run() they compare that list
 * with the messages passed to the report callback, the failures returned and, in one test, the
 * lines of the log file. No window is needed, so the tests run without an application object.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/clsprotokoll.h"
#include "app/startsequence.h"
#include "platform/varnuerror.h"

class tst_startsequence : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void logSwitch_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("active");
        QTest::newRow("none") << QStringList{"varnu"} << false;
        QTest::newRow("test") << QStringList{"varnu", "test"} << true;
        QTest::newRow("mytest") << QStringList{"varnu", "mytest"} << true;
        // The search is case-sensitive.
        QTest::newRow("TEST") << QStringList{"varnu", "TEST"} << false;
        // "test" may stand anywhere inside an argument, here in "attested", and in any position
        // after the program path.
        QTest::newRow("second argument") << QStringList{"varnu", "-x", "attested"} << true;
        // The first argument is the program path and is skipped, or a folder named "tests" would
        // switch the log on.
        QTest::newRow("program path only") << QStringList{"/opt/tests/varnu"} << false;
        // Arguments are searched one by one, not as a joined command line.
        QTest::newRow("across arguments") << QStringList{"varnu", "te", "st"} << false;
    }
    void logSwitch()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, active);
        QCOMPARE(logSwitchGiven(args), active);
    }

    void versionLine() { QCOMPARE(versionLogLine(), QString("VARNU Version : 1.4.7")); }

    void twips()
    {
        // A twip is 1/1440 inch, and the result is rounded, not cut: 10600 * 96 / 1440 = 706.67
        // gives 707.
        QCOMPARE(twipsToPixels(10600, 96), 707);
        QCOMPARE(twipsToPixels(7000, 96), 467);
        QCOMPARE(twipsToPixels(1440, 144), 144);
    }

    void failuresAreReportedLoggedAndTheNextActionRuns()
    {
        QTemporaryDir dir;
        clsProtokoll log;
        log.setDateiname(dir.filePath("Startlog.txt"));
        log.setAktiv(true);
        QStringList reports;
        QStringList ran;
        StartSequence seq(log, [&](const QString& m) { reports << m; });
        seq.step("eins",
                 [&] {
                     // An exception ends only its own action: "1b" belongs to the same step and
                     // still runs.
                     ran << "1a";
                     throw VarnuError(3024, "Datei nicht gefunden");
                 })
            .then([&] { ran << "1b"; })
            .step("zwei",
                  [&] {
                      ran << "2";
                      // Error 3021 is logged and returned as a failure but not passed to the
                      // report callback, so three failures give only two reports.
                      throw VarnuError(3021, "Kein aktueller Datensatz.");
                  })
            .step("", [&] { ran << "3"; })
            .step("vier",
                  [&] {
                      ran << "4";
                      throw std::runtime_error("kaputt");
                  })
            .step("fünf");
        const QStringList failures = seq.run();

        QCOMPARE(ran, (QStringList{"1a", "1b", "2", "3", "4"}));
        QCOMPARE(reports, (QStringList{"Datei nicht gefunden / FormLoad", "kaputt / FormLoad"}));
        QCOMPARE(failures.size(), 3);

        QFile f(log.Dateiname());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList texts;
        // The text is the third tab-separated field; trimmed() below takes off the '\r' of the
        // line end.
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                texts << QString::fromLatin1(line.split('\t').value(2)).trimmed();
        // A step's name is logged before its failures. The step with the empty name runs but
        // leaves no line, so four names and three failures make seven lines.
        QCOMPARE(texts,
                 (QStringList{"eins", "Datei nicht gefunden", "zwei", "Kein aktueller Datensatz.", "vier", "kaputt",
                              QString::fromLatin1("f\xfcnf")}));
    }

    // A start without a database: its consequences are logged, not shown; a quit ends the load.
    void quietFailuresAndAStop()
    {
        QTemporaryDir dir;
        clsProtokoll log;
        log.setDateiname(dir.filePath("Startlog.txt"));
        log.setAktiv(true);
        QStringList reports;
        QStringList ran;
        bool quit = false;
        StartSequence seq(log, [&](const QString& m) { reports << m; });
        // quietWhen() gets the error number and only keeps the message from the callback; run()
        // still returns it. The stop condition counts between steps, so "3b" runs after quit is
        // set and "vier" does not.
        seq.stopWhen([&] { return quit; }).quietWhen([](int n) { return n == ErrNo::NotOpen; });
        seq.step("eins",
                 [&] {
                     ran << "1";
                     throw VarnuError(ErrNo::DatabaseCorrupt, "beschädigt");
                 })
            .step("zwei",
                  [&] {
                      ran << "2";
                      throw VarnuError(ErrNo::NotOpen, "nicht geöffnet");
                  })
            .step("drei",
                  [&] {
                      ran << "3";
                      quit = true;
                  })
            .then([&] { ran << "3b"; }) // the step in progress still ends
            .step("vier", [&] { ran << "4"; });
        QCOMPARE(seq.run(), (QStringList{"beschädigt", "nicht geöffnet"}));
        QCOMPARE(ran, (QStringList{"1", "2", "3", "3b"}));
        QCOMPARE(reports, QStringList{"beschädigt / FormLoad"});
    }
};

QTEST_APPLESS_MAIN(tst_startsequence)
#include "tst_startsequence.moc"
