#include "frmrs485.h"

#include "platform/ui/datacontrol.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

frmRS485::frmRS485(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmRS485");
    setWindowTitle(QStringLiteral("RS485-Optionen"));
    auto* frRS485 = new QGroupBox(QStringLiteral("Terminalkonfiguration"), this);
    frRS485->setObjectName("frRS485");
    ctlZebuData = new DataControl(frRS485);
    ctlZebuData->setObjectName("ctlZebuData");
    (new QVBoxLayout(frRS485))->addWidget(ctlZebuData);
    auto* aktiv = new QGroupBox(QStringLiteral("momentan aktives Terminal"), this);
    auto* cmdOK = new QPushButton(QStringLiteral("ok"), this);
    cmdOK->setObjectName("cmdOK");
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frRS485);
    layout->addWidget(aktiv);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
}

void frmRS485::setZebuSource(const QString& source) { ctlZebuData->setRecordSource(source); }
