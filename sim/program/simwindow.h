#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zebu {

class ZebuSim;

// The display enlarged, with the touch keys clickable, a field whose typed characters are AT
// keys, and the 8 x 8 matrix keys as buttons.
class SimWindow : public QWidget {
    Q_OBJECT
public:
    explicit SimWindow(ZebuSim* sim, int scale = 3, QWidget* parent = nullptr);

private:
    class Screen;
    void refresh();
    int current() const;

    ZebuSim* m_sim;
    Screen* m_screen;
    QComboBox* m_terminal = nullptr;
    QLabel* m_status;
    QLineEdit* m_atField;
};

} // namespace zebu
