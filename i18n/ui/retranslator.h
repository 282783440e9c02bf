#pragma once
// Puts the English texts into widgets and takes them out again. The German text a place
// showed is remembered beside it, so restoring gives back exactly what the code had set; a
// text the code changed since then is left as the code set it.
#include <QString>
#include <QStringList>

class QWidget;

namespace i18n {

class Catalog;

void translateWidget(QWidget* widget, const Catalog& catalog); // the widget itself, not its children
void translateTree(QWidget* root, const Catalog& catalog);     // the widget and all its children
void restoreWidget(QWidget* widget);
void restoreTree(QWidget* root);

struct ShownText {
    QString where;
    QString text;
};
// Every text of the widget and its children (visible or not), for checks and collection.
[[nodiscard]] QList<ShownText> textsOf(QWidget* root);

} // namespace i18n
