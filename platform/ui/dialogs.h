#pragma once
// Message, input and file boxes of the program. Every box goes through here so that widget
// tests (and automation) can answer them: a responder, when installed, replaces the modal box.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Dialogs {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Exclamation, Question, Information, Critical };
enum class Answer { Ok, Cancel, Yes, No };
enum class Kind { Message, Input, OpenFile, SaveFile };

struct Request {
    Kind kind = Kind::Message;
    QString text; // message or prompt
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString defaultText; // input boxes; file filter for file boxes
};

struct Reply {
    Answer answer = Answer::Ok;
    QString text;        // input text or chosen file; empty = cancelled
    int filterIndex = 1; // save boxes: the filter entry chosen, counted from 1
};

struct FileChoice {
    QString path; // empty: cancelled
    int filterIndex = 1;
};

// Default title of message boxes: the product name.
QString productName();

Answer MsgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None, const QString& title = {});
// Returns the typed text; the empty text when cancelled (as the classic input box does).
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
QString OpenFileName(const QString& filter, const QString& title = {}, const QString& dir = {});
QString SaveFileName(const QString& filter, const QString& title = {}, const QString& dir = {});
// A save box whose caller needs to know which filter entry was chosen.
FileChoice SaveFile(const QString& filter, const QString& title = {}, const QString& dir = {});

// Every text of a box (message, prompt, title, file type names) passes through the filter
// before it is shown, answered or recorded: the language of the user interface. Without a
// filter the texts go as they are.
using TextFilter = std::function<QString(const QString&)>;
void setTextFilter(TextFilter filter);

// While a Hush lives, and once the program is asked to close, no box is shown: each answers
// at once as its safe choice would (OK, No for Yes/No, Cancel where offered; no text, no file)
// and is not recorded. A failing operation that is ending for a reason told elsewhere (the
// port has gone) stays quiet so.
class Hush {
public:
    Hush();
    ~Hush();
    Hush(const Hush&) = delete;
    Hush& operator=(const Hush&) = delete;
};
[[nodiscard]] bool hushed();

// Test hook. While a responder is installed no box is shown; it answers instead.
using Responder = std::function<Reply(const Request&)>;
void setResponder(Responder responder);
void clearResponder();
// Every request made since the last clearHistory(), shown or answered.
const QList<Request>& history();
void clearHistory();

} // namespace Dialogs
