#pragma once
// Page "Speicher": EEPROM and flash sizes, clearing, saving and deleting the terminal's
// configuration, and the firmware update button of the flash frame.
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

class SpeicherPage : public QWidget {
    Q_OBJECT
public:
    explicit SpeicherPage(QWidget* parent = nullptr);

    void cmdGetEEFreeBytes_Click();
    void cmdGetFlashFreeBytes_Click();
    void cmdGetFlashInfo_Click();
    void cmdClearEEprom_Click();
    void cmdSetConfig_Click();
    void cmdClearConfig_Click();
    void cmdClearFlash_Click();
    void cmdFlashUpdate_Click();

    // The flash frame is shown exactly when the terminal has flash memory.
    void showFlashFrame(bool present);

    // Page action: free EEPROM bytes on every visit; the flash check while it is unknown.
    void pageShown();

    QPushButton* cmdSetConfig = nullptr;
    QPushButton* cmdClearConfig = nullptr;
    QPushButton* cmdClearEEprom = nullptr;
    QPushButton* cmdGetEEFreeBytes = nullptr;
    QLabel* lblEEFreeBytes = nullptr;
    QLabel* lblEEGesamtSpeicher = nullptr;
    QGroupBox* ctlFlashFrame = nullptr;
    QPushButton* cmdFlashUpdate = nullptr;
    QPushButton* cmdGetFlashInfo = nullptr;
    QGroupBox* ctlFlash512 = nullptr;
    QPushButton* cmdGetFlashFreeBytes = nullptr;
    QPushButton* cmdClearFlash = nullptr;
    QLabel* lblFlashFreeBytes = nullptr;
    QLabel* lblFlashGesamtspeicher = nullptr;

private:
    void clearWithProgress();
};
