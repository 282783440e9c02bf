#pragma once
// A page whose features are not built yet: its frame captions, nothing that acts.
#include <QStringList>
#include <QWidget>

class InertPage : public QWidget {
    Q_OBJECT
public:
    explicit InertPage(const QStringList& frameCaptions, QWidget* parent = nullptr);
};
