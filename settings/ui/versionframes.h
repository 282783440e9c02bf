#pragma once
// The frames "Versionsinformation" and "Display-Auflösung" of the page "Allgemein": reads the
// terminal's version and system information and keeps the display resolution equal in the
// text boxes, the drawing editor and table Default. The shell places it on the page.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class SpeicherPage;

class VersionFrames : public QWidget {
    Q_OBJECT
public:
    explicit VersionFrames(QWidget* parent = nullptr);

    // The memory page whose flash frame follows the version read (not owned).
    void setSpeicherPage(SpeicherPage* page);

    // Start-up: the text boxes take Default.displayx/displayy.
    void loadResolutionFromDefault();

    void cmdGetVersion_Click();
    void cmdAufloesungermitteln_Click();
    void cmdSetRes_Click();
    void SetResGrafikcontrol();
    void txtDisplayX_LostFocus();
    void txtDisplayY_LostFocus();

    // Page action of "Allgemein".
    void pageShown();

    QPushButton* cmdGetVersion = nullptr;
    QPushButton* cmdAufloesungermitteln = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblSysInfo = nullptr;
    QLineEdit* txtDisplayX = nullptr;
    QLineEdit* txtDisplayY = nullptr;
    QLineEdit* txtDisplayOption = nullptr;
    QPushButton* cmdSetRes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpeicherPage* m_speicher = nullptr;
    QByteArray m_sysInfo; // as received, for the resolution adoption
};
