/*
 * Holds one port, two timers and two tables of callbacks keyed by page object. Received characters
 * and the timeout tick use the same lookup, which picks the callback belonging to the current
 * page; the timer ticks also set flags in Variablen that waiting code polls. Replacing the port
 * sets up its watch and connections anew, and the loss and return of the device are passed on as
 * signals.
 */
#include "link.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <climits>

#include "link/linklog.h"
#include "link/portwatch.h"
#include "link/variablen.h"
#include "platform/qtcomport.h"

namespace {
// Becomes null by itself when the application object deletes the Link, so no dangling pointer
// remains.
QPointer<Link> g_link;
} // namespace

struct Link::Impl {
    SerialPort* com1 = nullptr;
    QTimer tmrTimeout;
    QTimer tmrRS485;
    QHash<const QObject*, std::function<void()>> receivers;
    QHash<const QObject*, std::function<void()>> tickHooks;
    QPointer<QObject> currentPage;

    // The hook of the current page, or of an object inside it (a page may sit in a frame).
    std::function<void()> of(const QHash<const QObject*, std::function<void()>>& hooks) const
    {
        if (!currentPage)
            return {};
        // Climbs from each registered object through its parents until it meets the current page.
        // The hash has no fixed order, so the result is predictable only with one registered
        // object inside a page.
        for (auto it = hooks.constBegin(); it != hooks.constEnd(); ++it)
            for (const QObject* o = it.key(); o; o = o->parent())
                if (o == currentPage.data())
                    return it.value();
        return {};
    }
};

Link& Link::instance()
{
    // Owned by the application object so that the timers and the port go before it does.
    if (!g_link)
        g_link = new Link(QCoreApplication::instance());
    return *g_link;
}

Link::Link(QObject* parent) : QObject(parent), d(new Impl)
{
    d->tmrTimeout.setObjectName(QStringLiteral("tmrTimeout"));
    d->tmrTimeout.setInterval(2000);
    connect(&d->tmrTimeout, &QTimer::timeout, this, [this] {
        // The flag is set and the timer stopped before the hook runs, so the hook sees the
        // finished timeout. Without the stop, this repeating timer would tick again.
        Variablen::bTimeout = true;
        d->tmrTimeout.stop();
        if (const auto hook = d->of(d->tickHooks))
            hook();
    });

    d->tmrRS485.setObjectName(QStringLiteral("tmrRS485"));
    d->tmrRS485.setInterval(DefaultRs485Wait);
    connect(&d->tmrRS485, &QTimer::timeout, this, [] { Variablen::bRS485Pause = true; });
    d->tmrRS485.start();
}

Link::~Link()
{
    // The port is also a child of this object; deleting it here removes it from the children, so
    // it is not deleted twice.
    delete d->com1;
    delete d;
}

SerialPort* Link::com1() const { return d->com1; }
bool Link::hasPort() const { return d->com1 != nullptr; }

void Link::installDefaultPort()
{
    if (!d->com1)
        setCom1(new QtComPort);
}

void Link::setCom1(SerialPort* port)
{
    // Setting the same port again must end here, or the delete below would destroy the port just
    // passed in.
    if (port == d->com1)
        return;
    delete d->com1;
    d->com1 = port;
    if (!port)
        return;
    port->setParent(this);
    auto* watch = new PortWatch(*port, port);
    connect(watch, &PortWatch::lost, this, [this](const QString&, const QString& hint) { Q_EMIT portLost(hint); });
    connect(watch, &PortWatch::restored, this, &Link::portRestored);
    connect(port, &SerialPort::OnComm, this, [this, port] {
        // Only received characters are handled; the page's receiver reads Input itself. Other
        // pages leave the characters for the procedure that waits for them.
        if (port->CommEvent() != ComEvent::Receive)
            return;
        if (const auto receiver = d->of(d->receivers))
            receiver();
    });
}

QTimer& Link::tmrTimeout() { return d->tmrTimeout; }
QTimer& Link::tmrRS485() { return d->tmrRS485; }

bool Link::setRs485Wait(long long ms)
{
    const bool valid = ms > 0;
    if (!valid)
        qCWarning(lcLink) << "rs485wait" << ms << "is not a positive period; using" << DefaultRs485Wait << "ms";
    // QTimer takes an int, so larger values are capped: 0 gives 300, and 3000000000 gives INT_MAX.
    const int period = !valid ? DefaultRs485Wait : ms > INT_MAX ? INT_MAX : int(ms);
    d->tmrRS485.start(period);
    return valid;
}

namespace {
void registerHook(QObject* owner, QHash<const QObject*, std::function<void()>>& hooks, QObject* page,
                  std::function<void()> hook)
{
    if (!page)
        return;
    if (!hook) {
        hooks.remove(page);
        return;
    }
    // A page that already has a hook is already connected, so replacing the function adds no
    // second cleanup.
    if (!hooks.contains(page))
        QObject::connect(page, &QObject::destroyed, owner, [&hooks, page] { hooks.remove(page); });
    hooks.insert(page, std::move(hook));
}
} // namespace

void Link::registerReceiver(QObject* page, std::function<void()> receiver)
{
    registerHook(this, d->receivers, page, std::move(receiver));
}

void Link::registerTimeoutTickHook(QObject* page, std::function<void()> hook)
{
    registerHook(this, d->tickHooks, page, std::move(hook));
}

void Link::setCurrentPage(QObject* page) { d->currentPage = page; }
QObject* Link::currentPage() const { return d->currentPage.data(); }
