#pragma once
// Closing the program while a terminal exchange or a message box is still on the stack: the
// close waits until they have unwound. Meanwhile every wait ends at once as failed, loops stop
// at their next check, no new box is shown, and the close then runs from the event loop.
#include <QObject>
#include <functional>

namespace CloseRequest {

// Marks work that a close must not pull the windows from under: a wait of the transport, a
// loop of terminal exchanges, an open message box. Nests.
class Activity {
public:
    Activity();
    ~Activity();
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;
};

// True while an Activity lives.
[[nodiscard]] bool active();

// Asks for the program to close. close runs once, from the event loop, as soon as no Activity
// is left (at once when none lives). A second request keeps the first close.
void request(std::function<void()> close);

// True from request() until reset(): waits end, procedures refuse, boxes stay unshown.
[[nodiscard]] bool requested();

// Runs fn from the event loop once no Activity is left (the next pass when none lives).
void whenIdle(std::function<void()> fn);

// The windows are gone: a later start (tests) begins without a request.
void reset();

// Signals the first request, for a wait of its own (a local QEventLoop) to end at once:
//   QObject::connect(CloseRequest::notifier(), &CloseRequest::Notifier::requested, &loop, &QEventLoop::quit);
class Notifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void requested();
};
[[nodiscard]] Notifier* notifier();

} // namespace CloseRequest
