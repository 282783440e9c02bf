#pragma once
// The page "Schnittstelle" of the main window: the interface profiles (ctlComData over table
// Schnittstelle, the fourteen bound boxes cboCom) and the terminal's two interfaces: setting
// them in the terminal, the PC port following the first, text out of and into the second.
#include <QByteArray>
#include <QWidget>
#include <functional>
#include <memory>

#include "link/interfaceconfig.h"

class DataControl;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Recordset;

class SchnittstellePage : public QWidget {
    Q_OBJECT
public:
    explicit SchnittstellePage(QWidget* parent = nullptr);
    ~SchnittstellePage() override;

    // Opens ctlComData on table Schnittstelle (the start-up does the same by name); needs the
    // open database. Throws VarnuError.
    void openProfiles();

    // Reposition of ctlComData: caption = satznr; after start-up the profile is remembered.
    void ctlComData_Reposition();

    // Page action: the boxes show the current profile again.
    void pageShown();

    void cmdSetCom1_Click();
    void cmdSetCom2_Click();
    void cmdDefaultCom1_Click();
    void cmdDefaultCom2_Click();
    void cmdSendCom2_Click();
    void cmdClearReceiveCom2_Click();
    // Receiver of page 1: what arrives from the terminal's second interface is appended.
    void receiveCom2();

    // The work of "Busbetrieb"; the bus registry installs it.
    void setBusDialog(std::function<void()> dialog);

    [[nodiscard]] DataControl* ctlComData() const { return m_data; }
    [[nodiscard]] QComboBox* cboCom(int index) const { return m_cbo.at(index); }
    // The selected entry of every box (-1 where the box's text matches no entry).
    [[nodiscard]] InterfaceConfig::Selection selection() const;

private:
    QWidget* buildFirstFrame();
    QWidget* buildSecondFrame();
    QWidget* buildLabelFrame();
    QComboBox* makeCombo(int index, QWidget* parent);
    void sendBuilt(const InterfaceConfig::Built& built);
    bool refused(int interfaceNo);
    bool switchPcPort();
    void reportPortFailure(int number, const QString& description);
    bool saveProfile();
    void showNoPort();
    void portRestored(const QString& device, int port);
    void showCom2(const QByteArray& bytes); // appended to txtReceiveCom2
    Recordset* defaults();

    DataControl* m_data = nullptr;
    std::array<QComboBox*, InterfaceConfig::ComboCount> m_cbo{};
    QPushButton* cmdSetCom1 = nullptr;
    QPushButton* cmdDefaultCom1 = nullptr;
    QPushButton* cmdSetCom2 = nullptr;
    QPushButton* cmdDefaultCom2 = nullptr;
    QPlainTextEdit* txtSendCom2 = nullptr;
    QPushButton* cmdSendCom2 = nullptr;
    QPlainTextEdit* txtReceiveCom2 = nullptr;
    QPushButton* cmdClearReceiveCom2 = nullptr;
    QPushButton* cmdRS485 = nullptr;
    QLabel* lblPortHint = nullptr;
    std::function<void()> m_busDialog;
    std::unique_ptr<Recordset> m_default; // table Default: the profile in use
    bool m_afterCR = false;               // a CR arrived last: a following LF ends no second line
};
