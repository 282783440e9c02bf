#pragma once
// The page "Sonstiges" of the main window: output and input port, terminal address,
// fixed-text mode, touch calibration and the terminal's clock; also the button of the file
// transfer. Reads the clock whenever the page shows.
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

class SonstigesPage : public QWidget {
    Q_OBJECT
public:
    explicit SonstigesPage(QWidget* parent = nullptr);

    // Page action: read the terminal's date and time.
    void pageShown();

    void chkPortP0_Click(int Index);
    void cmdSetPort_Click();
    void cmdGetPort_Click();
    void txtAdresse_Change();
    void cmdSetAdresse_Click();
    void cmdGetAdresse_Click();
    void cmdSetFesttext_Click();
    void cmdTouchkalibrieren_Click();
    void GetDateTime();
    void SetDateTime();
    void cmdGetDateTime_Click();
    void cmdSetDateTime_Click();
    void cmdSetaktuellesDatum_Click();

private:
    QWidget* buildPortFrame(const QString& caption, QCheckBox** bits, QLabel*& value, const QString& valueName,
                            const QString& valueText, const QString& bitName);

    QCheckBox* chkPortP0[8] = {};
    QLabel* lblPortP0 = nullptr;
    QPushButton* cmdSetPort = nullptr;
    QCheckBox* chkPortP1[8] = {};
    QLabel* lblPortP1 = nullptr;
    QPushButton* cmdGetPort = nullptr;
    QLineEdit* txtAdresse = nullptr;
    QPushButton* cmdSetAdresse = nullptr;
    QPushButton* cmdGetAdresse = nullptr;
    QRadioButton* chkFesttextA[2] = {};
    QRadioButton* chkFesttextB[2] = {};
    QPushButton* cmdSetFesttext = nullptr;
    QPushButton* cmdTouchkalibrieren = nullptr;
    QGroupBox* frDateTime = nullptr;
    QTimeEdit* ctlTerminalZeit = nullptr;
    QDateEdit* ctlTerminalDatum = nullptr;
    QPushButton* cmdSetaktuellesDatum = nullptr;
    QPushButton* cmdGetDateTime = nullptr;
    QPushButton* cmdSetDateTime = nullptr;
    QPushButton* cmdDateiTransfer = nullptr;
};
