/*
 * Lays out disabled, titled group boxes two to a row: caption 3 lands in row 1, column 1.
 */
#include "inertpage.h"

#include <QGridLayout>
#include <QGroupBox>

InertPage::InertPage(const QStringList& frameCaptions, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < frameCaptions.size(); ++i) {
        auto* frame = new QGroupBox(frameCaptions[i], this);
        frame->setEnabled(false);
        frame->setMinimumSize(180, 90);
        layout->addWidget(frame, i / 2, i % 2);
    }
    // The row below the frames takes the spare height: 3 captions fill rows 0 and 1, so row 2
    // stretches.
    layout->setRowStretch(int(frameCaptions.size() + 1) / 2, 1);
}
