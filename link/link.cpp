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
constexpr int MatrixPage = 6;
QPointer<Link> g_link;
} // namespace

struct Link::Impl {
    SerialPort* com1 = nullptr;
    QTimer tmrTimeout;
    QTimer tmrRS485;
    QHash<int, std::function<void()>> receivers;
    int currentPage = 0;
    std::function<void()> tickHook;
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
        Variablen::bTimeout = true;
        d->tmrTimeout.stop();
        if (d->currentPage == MatrixPage && d->tickHook)
            d->tickHook();
    });

    d->tmrRS485.setObjectName(QStringLiteral("tmrRS485"));
    d->tmrRS485.setInterval(DefaultRs485Wait);
    connect(&d->tmrRS485, &QTimer::timeout, this, [] { Variablen::bRS485Pause = true; });
    d->tmrRS485.start();
}

Link::~Link()
{
    delete d->com1;
    delete d;
}

SerialPort* Link::com1() const
{
    // The real port unless a test or the shell has put another one in.
    if (!d->com1)
        const_cast<Link*>(this)->setCom1(new QtComPort);
    return d->com1;
}

void Link::setCom1(SerialPort* port)
{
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
        const auto it = d->receivers.constFind(d->currentPage);
        if (it != d->receivers.constEnd() && *it)
            (*it)();
    });
}

QTimer& Link::tmrTimeout() { return d->tmrTimeout; }
QTimer& Link::tmrRS485() { return d->tmrRS485; }

bool Link::setRs485Wait(long long ms)
{
    const bool valid = ms > 0;
    if (!valid)
        qCWarning(lcLink) << "rs485wait" << ms << "is not a positive period; using" << DefaultRs485Wait << "ms";
    const int period = !valid ? DefaultRs485Wait : ms > INT_MAX ? INT_MAX : int(ms);
    d->tmrRS485.start(period);
    return valid;
}

void Link::setReceiver(int page, std::function<void()> receiver)
{
    if (receiver)
        d->receivers.insert(page, std::move(receiver));
    else
        d->receivers.remove(page);
}

void Link::setCurrentPage(int page) { d->currentPage = page; }
int Link::currentPage() const { return d->currentPage; }
void Link::setTimeoutTickHook(std::function<void()> hook) { d->tickHook = std::move(hook); }
