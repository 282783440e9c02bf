#include "attastaturpage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

ATTastaturPage::ATTastaturPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("ATTastaturPage");
    SSFrame1 = new QGroupBox(QStringLiteral("Umkodiertabelle"), this);
    SSFrame1->setObjectName("SSFrame1");
    SSFrame2 = new QGroupBox(QStringLiteral("AT-Tastatur"), this);
    SSFrame2->setObjectName("SSFrame2");

    auto* tables = new QHBoxLayout(SSFrame1);
    auto* label2 = new QLabel(QStringLiteral("Tastatur-Tabelle :"), SSFrame1);
    label2->setObjectName("Label2");
    tables->addWidget(label2);
    cboATTabBez = new QComboBox(SSFrame1);
    cboATTabBez->setObjectName("cboATTabBez");
    cboATTabBez->setMinimumWidth(160);
    tables->addWidget(cboATTabBez, 1);

    auto* test = new QVBoxLayout(SSFrame2);
    auto* klartext = new QHBoxLayout;
    klartext->addWidget(new QLabel(QStringLiteral("Klartext"), SSFrame2));
    lblATKlartext = new QLabel(SSFrame2);
    lblATKlartext->setObjectName("lblATKlartext");
    klartext->addWidget(lblATKlartext, 1);
    test->addLayout(klartext);
    ctlATTabListe = new QTableWidget(1, 4, SSFrame2);
    ctlATTabListe->setObjectName("ctlATTabListe");
    ctlATTabListe->verticalHeader()->hide();
    test->addWidget(ctlATTabListe);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(SSFrame1, 0, Qt::AlignTop);
    layout->addWidget(SSFrame2, 1);
}

void ATTastaturPage::writeGridHeader()
{
    ctlATTabListe->setHorizontalHeaderLabels(
        {QStringLiteral("Taste"), QStringLiteral("ASCII-Code"), QStringLiteral("Taste"), QStringLiteral("ASCII-Code")});
    const int width = int(std::lround(kColumnTwips * logicalDpiX() / 1440.0));
    for (int c = 0; c < 4; ++c)
        ctlATTabListe->setColumnWidth(c, width);
    if (ctlATTabListe->rowCount() < 1)
        ctlATTabListe->setRowCount(1);
    ctlATTabListe->setCurrentCell(0, 0);
}

void ATTastaturPage::pageShown() { lblATKlartext->clear(); }
