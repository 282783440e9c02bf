#pragma once
// The reply timeout (interval of tmrTimeout) for the span of one exchange, put back on scope
// exit whichever way the exchange ends.
namespace Main {

class ReplyTimeout {
public:
    explicit ReplyTimeout(int ms); // stops a running countdown and sets the interval
    ~ReplyTimeout();
    ReplyTimeout(const ReplyTimeout&) = delete;
    ReplyTimeout& operator=(const ReplyTimeout&) = delete;

private:
    int m_previous;
};

// Tests: the longest reply timeout any exchange may use (0 = no limit), so that a silent
// terminal costs them a moment instead of the real 10 or 30 seconds.
void SetReplyTimeoutLimit(int ms);
[[nodiscard]] int CappedReplyTimeout(int ms);

} // namespace Main
