/*
 * Lays out a page with the logo above a centred line of text.
 */
#include "zeichnenpage.h"

#include "logo.h"

#include <QLabel>
#include <QVBoxLayout>

ZeichnenPage::ZeichnenPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("ZeichnenPage");
    picLogo = new QLabel(this);
    picLogo->setObjectName("picLogo");
    picLogo->setPixmap(logoPixmap(96));
    picLogo->setAlignment(Qt::AlignCenter);
    auto* label = new QLabel(QStringLiteral("VazeZurerevaRadedIvazaviz"), this);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    // With a matching stretch at the end, this keeps logo and text in the middle of the height.
    layout->addStretch();
    layout->addWidget(picLogo);
    layout->addWidget(label);
    layout->addStretch();
}
