/*
 * Runs a modal dialog that edits the frame flag and key code of one touch key. UpdateControls
 * loads both from the tag and blocks in exec; cmdOK_Click checks the code and writes to the
 * drawing only when it is accepted. Cancelling closes the dialog without touching the drawing.
 */
#include "frmtouchbutton.h"

#include "graphics/objecttags.h"
#include "graphics/touchbutton.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace graphics {

namespace {
// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

frmTouchbutton::frmTouchbutton(Drawing& drawing, QWidget* parent) : QDialog(parent), m_drawing(drawing)
{
    setObjectName("frmTouchbutton");
    setWindowTitle(QStringLiteral("Eigenschaften Touchbutton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(named(new QLabel(QStringLiteral("Eigenschaften Touchbutton"), this), "Label1"));
    auto* code = new QHBoxLayout;
    code->addWidget(named(new QLabel(QStringLiteral("Tastencode"), this), "Label2"));
    txtTouchTastencode = named(new QLineEdit(QStringLiteral("A"), this), "txtTouchTastencode");
    code->addWidget(txtTouchTastencode);
    layout->addLayout(code);
    layout->addWidget(
        named(new QLabel(QStringLiteral("Sonderzeichen als ASCII-Code eingeben z.B. ESC als #27"), this), "Label3"));
    ctlTouchrahmen = named(new QCheckBox(QStringLiteral("hat Rahmen"), this), "ctlTouchrahmen");
    layout->addWidget(ctlTouchrahmen);
    auto* cmdTouchEigenschaften =
        named(new QPushButton(QStringLiteral("Einstellung Touchscreen ...."), this), "cmdTouchEigenschaften");
    layout->addWidget(cmdTouchEigenschaften);
    auto* cmdOK = named(new QPushButton(QStringLiteral("ok"), this), "cmdOK");
    auto* cmdCancel = named(new QPushButton(QStringLiteral("abbrechen"), this), "cmdCancel");
    // Enter in the code box must run the check, not the dialog's default accept.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    cmdTouchEigenschaften->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmTouchbutton::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTouchbutton::cmdCancel_Click);
    connect(cmdTouchEigenschaften, &QPushButton::clicked, this, &frmTouchbutton::cmdTouchEigenschaften_Click);
    connect(txtTouchTastencode, &QLineEdit::returnPressed, this, &frmTouchbutton::cmdOK_Click);
}

// Character 2 of the tag carries the frame flag and the key code starts at index 4, so a tag of
// seven characters gives a code of three. Shorter tags are accepted: below three characters the
// box is unchecked, and mid(4) past the end gives an empty text.
void frmTouchbutton::UpdateControls(const QString& ObjTag)
{
    ctlTouchrahmen->setChecked(ObjTag.size() >= 3 && ValueN(ObjTag.at(2)) == 1);
    txtTouchTastencode->setText(ObjTag.mid(4));
    exec();
}

void frmTouchbutton::cmdOK_Click()
{
    const TouchKeyCodeCheck check = checkTouchKeyCode(txtTouchTastencode->text());
    // A refused code keeps the dialog open with the text box reset to what the check hands back,
    // and the drawing stays as it was.
    if (!check.accepted()) {
        Dialogs::MsgBox(check.message);
        txtTouchTastencode->setText(check.boxText);
        return;
    }
    applyTouchKey(m_drawing, ctlTouchrahmen->isChecked(), check.code);
    accept();
}

void frmTouchbutton::cmdCancel_Click() { reject(); }

void frmTouchbutton::cmdTouchEigenschaften_Click()
{
    // Calling an empty std::function would throw, so the button does nothing until
    // setTouchEigenschaften has supplied a target.
    if (m_openSettings)
        m_openSettings();
}

} // namespace graphics
