#pragma once
// What page 0 "Zeichnen" shows beneath the drawing editor window: the logo and the label.
#include <QWidget>

class QLabel;

class ZeichnenPage : public QWidget {
    Q_OBJECT
public:
    explicit ZeichnenPage(QWidget* parent = nullptr);

    QLabel* picLogo = nullptr;
};
