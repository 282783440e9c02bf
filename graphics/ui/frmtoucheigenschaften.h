#pragma once
// The touch screen settings dialog frmTouchEigenschaften: the touch mode and the acoustic key
// acknowledgement behind Variablen::iTouchMode and bTouchHupe.
#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace graphics {

class frmTouchEigenschaften : public QDialog {
    Q_OBJECT
public:
    explicit frmTouchEigenschaften(QWidget* parent = nullptr);

    // Options 2 and 3 follow the firmware version as it is now; then UpdateControls.
    void Form_Load();
    void UpdateControls();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QRadioButton* ctlTouchMode[4] = {};
    QCheckBox* ctlTouchHupe = nullptr;
};

} // namespace graphics
