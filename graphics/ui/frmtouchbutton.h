#pragma once
// The touch key dialog frmTouchbutton: frame and key code of the touch key being edited, which
// is the current object of the drawing it works on (not owned).
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace graphics {

class Drawing;

class frmTouchbutton : public QDialog {
    Q_OBJECT
public:
    explicit frmTouchbutton(Drawing& drawing, QWidget* parent = nullptr);

    // What cmdTouchEigenschaften opens (the settings dialog, modally).
    void setTouchEigenschaften(std::function<void()> open) { m_openSettings = std::move(open); }

    // Fills the dialog from the key's tag and shows it modally.
    void UpdateControls(const QString& ObjTag);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdTouchEigenschaften_Click();

private:
    Drawing& m_drawing;
    QLineEdit* txtTouchTastencode = nullptr;
    QCheckBox* ctlTouchrahmen = nullptr;
    std::function<void()> m_openSettings;
};

} // namespace graphics
