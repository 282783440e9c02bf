#pragma once
// Every place of a widget that shows a text of the program: window title, text, title,
// tool tip, placeholder, the items of combo boxes and lists, tab texts, header sections and
// the widget's actions. Each place can remember two texts beside it (the German original and
// the English text put there), so that a translation can be undone exactly.
// Places that show data are left out: user input (line edits, text edits), the names and
// values of the database and the terminal, font names, Qt's own button texts.
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace i18n {

struct TextSlot {
    enum Memo { Original = 0, Shown = 1 };
    QString text;
    std::function<void(const QString&)> set;
    std::function<QVariant(Memo)> memo;
    std::function<void(Memo, const QVariant&)> setMemo;
    QString where; // "<object name> <what>", for reports
};

using SlotVisitor = std::function<void(TextSlot&)>;

// The places of the widget itself (not of its children), including its actions.
void forEachSlot(QWidget* widget, const SlotVisitor& visit);

// True when no text of the widget is ours to translate (data, Qt internals).
[[nodiscard]] bool showsData(const QWidget* widget);
// False for combo boxes and lists whose entries are data or are read back by their text.
[[nodiscard]] bool translatesItems(const QWidget* widget);

} // namespace i18n
