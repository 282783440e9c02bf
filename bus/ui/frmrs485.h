#pragma once
// The bus window "RS485-Optionen", loaded once at start-up when its data control gets its
// record source. Until the bus registry is built it holds its frames and ctlZebuData only.
#include <QDialog>

class DataControl;

class frmRS485 : public QDialog {
    Q_OBJECT
public:
    explicit frmRS485(QWidget* parent = nullptr);

    void setZebuSource(const QString& source); // ctlZebuData's record source
    DataControl* ctlZebuData = nullptr;
};
