#pragma once
// Answers every message, input and file box while it lives, and records what was asked.
// Answers come from a queue (then the default); the history is cleared on entry and exit.
//   ScopedDialogs boxes;                 // every box: OK / Yes, empty input
//   boxes.queue(Dialogs::Answer::No);    // the next box answers No
//   ... QCOMPARE(boxes.texts(), QStringList{"Schnittstelle belegt"});
#include <QList>
#include <QStringList>

#include "platform/ui/dialogs.h"

class ScopedDialogs {
public:
    ScopedDialogs();
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

    void queue(Dialogs::Answer answer, const QString& text = {}, int filterIndex = 1);
    // The answer when the queue is empty: Yes for Yes/No questions, OK otherwise.
    void setDefault(Dialogs::Reply reply)
    {
        m_default = reply;
        m_hasDefault = true;
    }

    const QList<Dialogs::Request>& requests() const { return Dialogs::history(); }
    QStringList texts() const; // the text of every box asked, in order

private:
    QList<Dialogs::Reply> m_queue;
    Dialogs::Reply m_default;
    bool m_hasDefault = false;
};
