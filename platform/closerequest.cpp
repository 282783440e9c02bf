#include "closerequest.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace CloseRequest {
namespace {
int g_active = 0;
bool g_requested = false;
std::function<void()> g_close;
QList<std::function<void()>> g_idle;
bool g_scheduled = false;

// Runs what waits for idleness from the event loop, not from inside the unwinding work: the
// caller of the last Activity still runs on after its destructor.
void schedule()
{
    if (g_scheduled || (!g_close && g_idle.isEmpty()))
        return;
    g_scheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        g_scheduled = false;
        if (g_active > 0)
            return; // work started again meanwhile; its end schedules anew
        const QList<std::function<void()>> idle = std::exchange(g_idle, {});
        for (const auto& fn : idle)
            fn();
        if (auto close = std::exchange(g_close, {}))
            close();
    });
}
} // namespace

Activity::Activity() { ++g_active; }

Activity::~Activity()
{
    if (--g_active == 0)
        schedule();
}

bool active() { return g_active > 0; }

Notifier* notifier()
{
    static QPointer<Notifier> n;
    if (!n)
        n = new Notifier(QCoreApplication::instance());
    return n;
}

void request(std::function<void()> close)
{
    const bool first = !g_requested;
    g_requested = true;
    if (!g_close)
        g_close = std::move(close);
    if (g_active == 0)
        schedule();
    if (first)
        Q_EMIT notifier()->requested();
}

bool requested() { return g_requested; }

void whenIdle(std::function<void()> fn)
{
    g_idle.append(std::move(fn));
    if (g_active == 0)
        schedule();
}

void reset()
{
    g_requested = false;
    g_close = {};
}

} // namespace CloseRequest
