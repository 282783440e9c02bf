#pragma once
// Finding the macro page's controls by their names in the page tests.
#include <QTreeWidget>
#include <QtGlobal>

template <typename W> W* control(const QObject* page, const QString& name)
{
    W* found = page->findChild<W*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// The first entry of the list with this text, or nullptr.
inline QTreeWidgetItem* listEntry(const QTreeWidget* list, const QString& name)
{
    const auto found = list->findItems(name, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}
