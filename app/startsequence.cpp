/*
 * Collects the start-up as a list of steps and runs them in order, passing failures to the
 * reporter and the log. step() and then() only store actions; nothing happens before run(), which
 * asks the stop condition, writes the step's log line and then calls its actions one by one.
 */
#include "startsequence.h"

#include "applog.h"
#include "clsprotokoll.h"
#include "platform/varnuerror.h"
#include "varnu_version.h"

#include <cmath>
#include <exception>

Q_LOGGING_CATEGORY(lcApp, "varnu.app")

bool logSwitchGiven(const QStringList& arguments)
{
    // mid(1) drops the program name, so a program path containing "test" does not switch the log
    // on.
    return arguments.mid(1).join(QLatin1Char(' ')).contains(QLatin1String("test"), Qt::CaseSensitive);
}

QString versionLogLine()
{
    return QStringLiteral("VARNU Version : %1.%2.%3")
        .arg(VARNU_VERSION_MAJOR)
        .arg(VARNU_VERSION_MINOR)
        .arg(VARNU_VERSION_PATCH);
}

// Rounds to the nearest pixel: 100 twips at 96 dpi are 100 * 96 / 1440 = 6.67, so 7.
int twipsToPixels(int twips, qreal logicalDpi) { return int(std::lround(twips * logicalDpi / 1440.0)); }

StartSequence::StartSequence(clsProtokoll& log, Reporter report) : m_log(log), m_report(std::move(report)) {}

StartSequence& StartSequence::step(const QString& logLine, std::function<void()> action)
{
    StartStep s;
    s.logLine = logLine;
    if (action)
        s.actions.append(std::move(action));
    m_steps.append(std::move(s));
    return *this;
}

StartSequence& StartSequence::then(std::function<void()> action)
{
    // Without a step to extend, the action gets a first one that has no log line.
    if (m_steps.isEmpty())
        m_steps.append(StartStep{});
    m_steps.last().actions.append(std::move(action));
    return *this;
}

StartSequence& StartSequence::stopWhen(std::function<bool()> stop)
{
    m_stop = std::move(stop);
    return *this;
}

StartSequence& StartSequence::quietWhen(std::function<bool(int number)> quiet)
{
    m_quiet = std::move(quiet);
    return *this;
}

QStringList StartSequence::run()
{
    QStringList failures;
    const auto fail = [&](int number, const QString& description) {
        qCWarning(lcApp) << "start-up step failed:" << number << description;
        failures.append(description);
        // Filters only the message to the user: a silenced failure still goes into the returned
        // list and to the log.
        if (number != ErrNo::NoCurrentRecord && m_report && !(m_quiet && m_quiet(number)))
            m_report(description + QStringLiteral(" / FormLoad"));
        m_log.add(description);
    };
    for (const StartStep& s : std::as_const(m_steps)) {
        if (m_stop && m_stop())
            break;
        if (!s.logLine.isEmpty())
            m_log.add(s.logLine);
        for (const auto& action : s.actions) {
            try {
                action();
            } catch (const VarnuError& e) {
                fail(e.number, e.description);
            } catch (const std::exception& e) {
                fail(0, QString::fromLocal8Bit(e.what()));
            }
        }
    }
    return failures;
}
