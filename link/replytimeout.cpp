/*
 * Sets the shared tmrTimeout for the life of one object, under an optional upper limit.
 */
#include "replytimeout.h"

#include <QTimer>
#include <algorithm>

#include "link/link.h"

namespace Main {
namespace {
int g_limit = 0;
}

void SetReplyTimeoutLimit(int ms) { g_limit = std::max(0, ms); }

// With a limit of 200, 10000 becomes 200 and 50 stays 50.
int CappedReplyTimeout(int ms) { return g_limit > 0 ? std::min(ms, g_limit) : ms; }

ReplyTimeout::ReplyTimeout(int ms) : m_previous(Link::instance().tmrTimeout().interval())
{
    QTimer& timer = Link::instance().tmrTimeout();
    timer.stop();
    timer.setInterval(CappedReplyTimeout(ms));
}

ReplyTimeout::~ReplyTimeout() { Link::instance().tmrTimeout().setInterval(m_previous); }

} // namespace Main
