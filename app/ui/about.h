#pragma once
// The about box: product name, version, logo and the components used. It closes itself
// after kShowMs, on a click on it or its logo, or when something is dropped on Frame1.
#include <QDialog>

class QLabel;
class QGroupBox;
class QTimer;

class About : public QDialog {
    Q_OBJECT
public:
    static constexpr int kShowMs = 5000;

    explicit About(QWidget* parent = nullptr);

    QLabel* lbl_progname = nullptr;
    QLabel* lbl_version = nullptr;
    QLabel* picLogo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTimer* about_timer = nullptr; // tests may shorten this instance's interval

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void unload();
};
