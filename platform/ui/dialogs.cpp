/*
 * Puts up message, input and file boxes through one path. A call such as MsgBox or SaveFile packs
 * its arguments into a Request and hands it to ask, which runs the texts through the filter and
 * then takes one of three ways: a quiet answer, the installed responder or a modal Qt box. The
 * filter, the responder, the history and the hush count are shared by the whole program, so what a
 * test installs stays until it is replaced or cleared.
 */
#include "dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <algorithm>

#include "platform/closerequest.h"

namespace Dialogs {
namespace {
Responder g_responder;
QList<Request> g_history;
TextFilter g_filter;
// A count, not a flag, so Hush objects can nest: with two alive it stands at 2, and boxes come
// back when both are gone.
int g_hush = 0;

// Reply starts out as Ok with no text and filter index 1, so a plain OK message falls through
// unchanged. YesNoCancel ends in the last branch and gives Cancel, not No.
Reply quietReply(const Request& r)
{
    Reply reply;
    if (r.kind != Kind::Message)
        reply.answer = Answer::Cancel;
    else if (r.buttons == Buttons::YesNo)
        reply.answer = Answer::No;
    else if (r.buttons != Buttons::Ok)
        reply.answer = Answer::Cancel;
    return reply;
}

// Null while no window of the program is active; the box then opens without a parent.
QWidget* owner() { return QApplication::activeWindow(); }

QMessageBox::StandardButtons toQt(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toQt(Icon i)
{
    switch (i) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The classic filter notation "description|pattern|description|pattern" as Qt's
// "description (pattern);;..."; a filter without "|" is passed on as it is.
QString qtFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    // "Text|*.txt;*.log|Alle|*.*" becomes "Text (*.txt *.log);;Alle (*.*)". The loop stops at i +
    // 1, so a last description without a pattern is dropped.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i].trimmed() + QStringLiteral(" (")
                + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

// The names in a file filter ("Grafik (*.wmf)|*.wmf|..."), not its patterns.
QString filteredFileTypes(const QString& filter)
{
    // Names stand at the even places, hence the step of 2. The caller must have checked g_filter,
    // as calling an empty std::function throws.
    QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2)
        parts[i] = g_filter(parts[i]);
    return parts.join(QLatin1Char('|'));
}

Request filtered(Request r)
{
    // Works on its own copy, so the caller's request stays as it was. The start directory of a
    // file box and the default text of an input box are data, not wording, and are left alone.
    if (!g_filter)
        return r;
    r.title = g_filter(r.title);
    if (r.kind == Kind::Message || r.kind == Kind::Input)
        r.text = g_filter(r.text);
    else
        r.defaultText = filteredFileTypes(r.defaultText);
    return r;
}

Reply ask(const Request& request)
{
    // Filtering comes first so that the history and the responder see the same wording a user
    // would.
    const Request r = filtered(request);
    if (hushed())
        return quietReply(r);
    // A close asked for while the box is open waits until it has been answered.
    const CloseRequest::Activity activity;
    // Recorded after the hush check and before the responder runs, so a quiet request leaves no
    // trace and a responder already finds its own request in history(). The responder's reply goes
    // back as it is, without the check for closing below.
    g_history.append(r);
    if (g_responder)
        return g_responder(r);
    Reply reply;
    const QString title = r.title.isEmpty() ? productName() : r.title;
    switch (r.kind) {
    case Kind::Message: {
        QMessageBox box(toQt(r.icon), title, r.text, toQt(r.buttons), owner());
        const int res = box.exec();
        // Whatever is not Yes, No or Cancel counts as Ok.
        reply.answer = res == QMessageBox::Yes ? Answer::Yes
            : res == QMessageBox::No           ? Answer::No
            : res == QMessageBox::Cancel       ? Answer::Cancel
                                               : Answer::Ok;
        break;
    }
    case Kind::Input: {
        // Confirming an empty text is possible, so the answer is taken from ok and not from the
        // text.
        bool ok = false;
        reply.text = QInputDialog::getText(owner(), title, r.text, QLineEdit::Normal, r.defaultText, &ok);
        reply.answer = ok ? Answer::Ok : Answer::Cancel;
        if (!ok)
            reply.text.clear();
        break;
    }
    case Kind::OpenFile:
        reply.text = QFileDialog::getOpenFileName(owner(), r.title, r.text, qtFilter(r.defaultText));
        reply.answer = reply.text.isEmpty() ? Answer::Cancel : Answer::Ok;
        break;
    case Kind::SaveFile: {
        // Split again because Qt reports the chosen filter as its text, which has to be looked up
        // here. The second entry gives 1 + 1 = 2; a text that is not found gives -1 + 1 = 0, which
        // max lifts to 1.
        const QStringList entries = qtFilter(r.defaultText).split(QStringLiteral(";;"));
        QString chosen;
        reply.text =
            QFileDialog::getSaveFileName(owner(), r.title, r.text, entries.join(QStringLiteral(";;")), &chosen);
        reply.answer = reply.text.isEmpty() ? Answer::Cancel : Answer::Ok;
        reply.filterIndex = std::max(1, int(entries.indexOf(chosen)) + 1);
        break;
    }
    }
    // A box closed because the program is closing has not been answered by the user.
    if (CloseRequest::requested())
        return quietReply(r);
    return reply;
}
} // namespace

Hush::Hush() { ++g_hush; }
Hush::~Hush() { --g_hush; }
bool hushed() { return g_hush > 0 || CloseRequest::requested(); }

QString productName() { return QStringLiteral("Varnu-32"); }

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    return ask({Kind::Message, text, title, buttons, icon, {}}).answer;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return ask({Kind::Input, prompt, title, Buttons::OkCancel, Icon::None, defaultText}).text;
}

// For file boxes the request's text is the start directory and defaultText the filter.
QString OpenFileName(const QString& filter, const QString& title, const QString& dir)
{
    return ask({Kind::OpenFile, dir, title, Buttons::OkCancel, Icon::None, filter}).text;
}

QString SaveFileName(const QString& filter, const QString& title, const QString& dir)
{
    return ask({Kind::SaveFile, dir, title, Buttons::OkCancel, Icon::None, filter}).text;
}

// Sends the same request as SaveFileName but keeps the filter index; test the path first, as an
// index is filled in after a cancel too.
FileChoice SaveFile(const QString& filter, const QString& title, const QString& dir)
{
    const Reply r = ask({Kind::SaveFile, dir, title, Buttons::OkCancel, Icon::None, filter});
    return {r.text, r.filterIndex};
}

// An empty filter switches the filtering off again.
void setTextFilter(TextFilter filter) { g_filter = std::move(filter); }
void setResponder(Responder responder) { g_responder = std::move(responder); }
void clearResponder() { g_responder = nullptr; }
// A reference to the live list: later boxes and clearHistory() change it under the caller, so copy
// it to keep a state.
const QList<Request>& history() { return g_history; }
void clearHistory() { g_history.clear(); }

} // namespace Dialogs
