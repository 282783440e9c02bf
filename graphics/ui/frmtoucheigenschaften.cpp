/*
 * Edits two global settings, the touch mode and the acoustic acknowledgement, through radio
 * buttons and a check box. Form_Load enables the modes the firmware version allows and then copies
 * the globals into the widgets; cmdOK_Click copies them back. The dialog leaves the globals alone
 * in between, so cancelling needs no undo.
 */
#include "frmtoucheigenschaften.h"

#include "graphics/touchbutton.h"
#include "link/variablen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace graphics {

frmTouchEigenschaften::frmTouchEigenschaften(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmTouchEigenschaften");
    setWindowTitle(QStringLiteral("Eigenschaften Touchreen"));
    auto* label1 = new QLabel(QStringLiteral("Eigenschaften Touchscreen"), this);
    label1->setObjectName("Label1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    // The position of a caption is its mode number: button i takes captions[i] and stands for
    // iTouchMode == i, so reordering the list would change what gets stored.
    static const char* const captions[4] = {"Touch deaktiviert", "Tastencode senden beim Loslassen",
                                            "Tastencode senden beim Drücken",
                                            "Tastencode senden bei Drücken und  Loslassen"};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        ctlTouchMode[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        ctlTouchMode[i]->setObjectName(QStringLiteral("ctlTouchMode(%1)").arg(i));
        group->addButton(ctlTouchMode[i], i);
        layout->addWidget(ctlTouchMode[i]);
    }
    ctlTouchHupe = new QCheckBox(QStringLiteral("akustische Tastenquittierung"), this);
    ctlTouchHupe->setObjectName("ctlTouchHupe");
    layout->addWidget(ctlTouchHupe);
    auto* cmdOK = new QPushButton(QStringLiteral("ok"), this);
    cmdOK->setObjectName("cmdOK");
    auto* cmdCancel = new QPushButton(QStringLiteral("abbrechen"), this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdOK, &QPushButton::clicked, this, &frmTouchEigenschaften::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTouchEigenschaften::cmdCancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    // Has to come last, since it dereferences the buttons and the check box created above.
    Form_Load();
}

void frmTouchEigenschaften::Form_Load()
{
    for (int i = 0; i < 4; ++i)
        ctlTouchMode[i]->setEnabled(touchModeEnabled(i, Variablen::dFirmwareVersion));
    UpdateControls();
}

void frmTouchEigenschaften::UpdateControls()
{
    // A disabled option can still be checked: a mode chosen on a newer terminal stays visible.
    if (Variablen::iTouchMode >= 0 && Variablen::iTouchMode < 4)
        ctlTouchMode[Variablen::iTouchMode]->setChecked(true);
    ctlTouchHupe->setChecked(Variablen::bTouchHupe);
}

void frmTouchEigenschaften::cmdOK_Click()
{
    // The button group is exclusive, so at most one pass assigns. With no option checked, for
    // example after a mode of 7 was loaded into a fresh dialog, iTouchMode keeps its value.
    for (int i = 0; i < 4; ++i)
        if (ctlTouchMode[i]->isChecked())
            Variablen::iTouchMode = i;
    Variablen::bTouchHupe = ctlTouchHupe->isChecked();
    accept();
}

void frmTouchEigenschaften::cmdCancel_Click() { reject(); }

} // namespace graphics
