#pragma once
// The splash window "Programm wird geladen". When it becomes active it lets the window draw,
// then creates and shows the main window (whose load runs the start-up).
#include <QStringList>
#include <QWidget>

class QLabel;
class frmhaupt;

class frmStart : public QWidget {
    Q_OBJECT
public:
    explicit frmStart(const QStringList& arguments, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    frmhaupt* mainWindow() const { return m_main; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Activate();

    QStringList m_arguments;
    frmhaupt* m_main = nullptr;
    bool m_activated = false;
};
