/*
 * Builds the about box in code and closes it by whichever comes first: the timer, a mouse press or
 * a drop on Frame1. All of these end in unload(). The constructor starts the timer, and closing
 * also deletes the box, so whoever keeps a pointer to it must notice its destruction.
 */
#include "about.h"

#include "logo.h"
#include "platform/ui/dialogs.h"
#include "varnu_version.h"

#include <QDragEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

About::About(QWidget* parent) : QDialog(parent)
{
    setObjectName("About");
    setWindowTitle(QString::fromUtf8("Über"));
    // close() therefore ends in the deletion of this object and its child widgets and timer.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    picLogo = new QLabel(this);
    picLogo->setObjectName("picLogo");
    picLogo->setPixmap(logoPixmap(64));
    picLogo->installEventFilter(this);

    lbl_progname = new QLabel(this);
    lbl_progname->setObjectName("lbl_progname");
    QFont big = lbl_progname->font();
    // Scales the inherited size instead of fixing one: a 10 point font becomes 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lbl_progname->setFont(big);
    auto* versionLabel = new QLabel(QStringLiteral("Version "), this);
    lbl_version = new QLabel(this);
    lbl_version->setObjectName("lbl_version");

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    // Without this the group box gets no drag events, and the filter would never see a drop.
    Frame1->setAcceptDrops(true);
    Frame1->installEventFilter(this);
    auto* components = new QVBoxLayout(Frame1);
    components->addWidget(new QLabel(QStringLiteral("genutzte Komponenten :"), Frame1));
    components->addWidget(
        new QLabel(QStringLiteral("Zeichenfläche: Qt Graphics View (Qt %1)").arg(qVersion()), Frame1));

    auto* version = new QHBoxLayout;
    version->addWidget(versionLabel);
    version->addWidget(lbl_version);
    version->addStretch();
    auto* text = new QVBoxLayout;
    text->addWidget(lbl_progname);
    text->addLayout(version);
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picLogo);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Frame1);

    // Load: start the timer, show name and version.
    about_timer = new QTimer(this);
    about_timer->setObjectName("about_timer");
    about_timer->setInterval(kShowMs);
    connect(about_timer, &QTimer::timeout, this, &About::unload);
    about_timer->start();
    lbl_progname->setText(Dialogs::productName());
    lbl_version->setText(QStringLiteral(VARNU_VERSION_TEXT));
}

void About::unload()
{
    // The timer repeats. Stopping it first keeps it from firing again while the deletion is still
    // pending.
    about_timer->stop();
    close();
}

void About::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    unload();
}

bool About::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picLogo && event->type() == QEvent::MouseButtonPress) {
        unload();
        // Returning true ends the press here, so it does not go on to mousePressEvent() and unload
        // a second time.
        return true;
    }
    if (watched == Frame1) {
        if (event->type() == QEvent::DragEnter) {
            // A drop is delivered only if the drag was accepted on entering, so this has to come
            // before the Drop case can happen.
            static_cast<QDragEnterEvent*>(event)->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            unload();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
