/*
 * Shows a splash window and, once the event loop runs, builds the main window in one blocking
 * constructor call. It then either shows that window or ends the program with exit code 0. The
 * splash stays alive and hands the main window a callback that hides it.
 */
#include "frmstart.h"

#include "frmhaupt.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

frmStart::frmStart(const QStringList& arguments, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen), m_arguments(arguments)
{
    setObjectName("frmStart");
    setWindowTitle(QStringLiteral("Programm wird geladen"));
    // Closing the splash must not count as closing the last window, which would end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    Label1 = new QLabel(QStringLiteral("Moment bitte ..."), this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    Label1->setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->addWidget(Label1);
}

void frmStart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        // The zero timer lets this event finish first; m_activated keeps a later show from
        // creating a second main window.
        QTimer::singleShot(0, this, &frmStart::Form_Activate);
    }
}

void frmStart::Form_Activate()
{
    QCoreApplication::processEvents(); // let the splash draw before the long load
    m_main = new frmhaupt(m_arguments);
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    if (m_main->quitAtStart()) {
        m_main->close(); // deletes it
        m_main = nullptr;
        QCoreApplication::exit(0);
        return;
    }
    // Becomes null if the splash is destroyed first; the callback then does nothing.
    QPointer<frmStart> self(this);
    m_main->registerWindow(QStringLiteral("frmStart"), [self] {
        if (self)
            self->hide();
    });
    m_main->show();
}
