/*
 * Installs a responder that captures this object and picks each reply from the queue, then the set
 * default, then the box's own buttons; the destructor must remove it, since the captured pointer
 * ends with the object.
 */
#include "scopeddialogs.h"

ScopedDialogs::ScopedDialogs()
{
    Dialogs::clearHistory();
    Dialogs::setResponder([this](const Dialogs::Request& r) {
        // A queued reply is used up by one box, whatever its kind.
        if (!m_queue.isEmpty())
            return m_queue.takeFirst();
        if (m_hasDefault)
            return m_default;
        Dialogs::Reply reply;
        const bool question = r.buttons == Dialogs::Buttons::YesNo || r.buttons == Dialogs::Buttons::YesNoCancel;
        reply.answer = question ? Dialogs::Answer::Yes : Dialogs::Answer::Ok;
        return reply;
    });
}

ScopedDialogs::~ScopedDialogs()
{
    Dialogs::clearResponder();
    Dialogs::clearHistory();
}

void ScopedDialogs::queue(Dialogs::Answer answer, const QString& text, int filterIndex)
{
    m_queue.append({answer, text, filterIndex});
}

QStringList ScopedDialogs::texts() const
{
    QStringList out;
    for (const Dialogs::Request& r : Dialogs::history())
        out << r.text;
    return out;
}
