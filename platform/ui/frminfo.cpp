/*
 * Shows the progress of a long operation in one shared window that is built on first use and lives
 * until unload. The cancel button stops nothing by itself: it sets a flag that the working code
 * has to poll through cancelRequested between its steps.
 */
#include "frminfo.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {
std::unique_ptr<frmInfo> g_info;
}

frmInfo& frmInfo::instance()
{
    if (!g_info)
        g_info.reset(new frmInfo);
    return *g_info;
}

// References from instance() dangle after this; the next instance() builds a fresh window.
void frmInfo::unload() { g_info.reset(); }

frmInfo::frmInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmInfo");
    setWindowTitle("Aktion");
    setModal(false);
    lblInfo = new QLabel("Moment bitte ...", this);
    lblInfo->setObjectName("lblInfo");
    ctlFortschritt = new QProgressBar(this);
    ctlFortschritt->setObjectName("ctlFortschritt");
    cmdAbbrechen = new QPushButton(QStringLiteral("abbrechen"), this);
    cmdAbbrechen->setObjectName("cmdAbbrechen");
    cmdAbbrechen->setVisible(false);
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] {
        m_cancelRequested = true;
        cmdAbbrechen->setEnabled(false); // the operation stops at its next step
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(ctlFortschritt);
    layout->addWidget(cmdAbbrechen, 0, Qt::AlignRight);
    resize(360, 90);
}

void frmInfo::setCaption(const QString& caption) { setWindowTitle(caption); }
void frmInfo::setInfo(const QString& text) { lblInfo->setText(text); }
QString frmInfo::info() const { return lblInfo->text(); }

// A max below min is raised to min, so (5, 2) gives the range 5 to 5.
void frmInfo::setRange(int min, int max) { ctlFortschritt->setRange(min, qMax(min, max)); }

void frmInfo::setValue(int value)
{
    // QProgressBar ignores a value outside its range, so 120 in 0 to 100 would leave the bar
    // standing; clamped, it shows 100.
    ctlFortschritt->setValue(qBound(ctlFortschritt->minimum(), value, ctlFortschritt->maximum()));
}

int frmInfo::value() const { return ctlFortschritt->value(); }
int frmInfo::maximum() const { return ctlFortschritt->maximum(); }

void frmInfo::showProgress()
{
    show();
    raise();
}

void frmInfo::hideProgress()
{
    // Also clears the cancel request, so read cancelRequested before hiding.
    offerCancel(false);
    hide();
}

void frmInfo::offerCancel(bool on)
{
    m_cancelRequested = false;
    // The click handler disabled the button; without this it would stay dead for the next
    // operation.
    cmdAbbrechen->setEnabled(true);
    cmdAbbrechen->setVisible(on);
}
