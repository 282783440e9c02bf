#pragma once
// The load of the main window as an ordered list of steps. Each step writes its log line
// before it acts; each action of a step is guarded on its own, so a failure is reported and
// logged and the next action runs (only "no current record" stays silent).
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class clsProtokoll;

// The command-line switch: "test" anywhere in the arguments after the program name,
// case-sensitive, also inside a longer word.
[[nodiscard]] bool logSwitchGiven(const QStringList& arguments);

// "VARNU Version : 1.4.7"
[[nodiscard]] QString versionLogLine();

// Window sizes are kept in twips (1/1440 inch).
[[nodiscard]] int twipsToPixels(int twips, qreal logicalDpi);

struct StartStep {
    QString logLine; // empty: the step writes nothing
    QList<std::function<void()>> actions;
};

class StartSequence {
public:
    using Reporter = std::function<void(const QString& message)>;

    StartSequence(clsProtokoll& log, Reporter report);

    StartSequence& step(const QString& logLine, std::function<void()> action = {});
    StartSequence& then(std::function<void()> action); // one more guarded action of the last step
    // Checked before each step: once true, the remaining steps are left out (the user chose to quit).
    StartSequence& stopWhen(std::function<bool()> stop);
    // A failure for which quiet(number) is true is logged, not shown: the consequences of a
    // failure already reported (every later step of a start without a database).
    StartSequence& quietWhen(std::function<bool(int number)> quiet);
    const QList<StartStep>& steps() const { return m_steps; }

    // Runs every step in order. Returns the failure texts that were reported or logged.
    QStringList run();

private:
    clsProtokoll& m_log;
    Reporter m_report;
    QList<StartStep> m_steps;
    std::function<bool()> m_stop;
    std::function<bool(int)> m_quiet;
};
