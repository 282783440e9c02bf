#pragma once
// Page "AT-Tastatur": the test field for keys arriving from the terminal, the learn list of a
// recoding table (learnt by pressing the key to change and the key it becomes), the stored AT
// tables (ctlATData over table Makro) and their transfer, activation and deletion in the
// terminal. The rules live in keyboard/attable.h.
#include "keyboard/attable.h"

#include <QWidget>

class DataControl;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

class ATTastaturPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnTwips = 1100;

    explicit ATTastaturPage(QWidget* parent = nullptr);
    ~ATTastaturPage() override;

    // Start-up: header "Taste", "ASCII-Code", "Taste", "ASCII-Code"; the first pair row current.
    void writeGridHeader();
    // Start-up: ctlATData on its record source, txtATTastNr bound to Nr_im_Display.
    void bindData(const QString& source);
    void pageShown();

    // Handlers.
    void cboATTabBez_Click();
    void cmdATumkodierenStart_Click();
    void cmdATumkodierenEnde_Click();
    void cmdSetATTab_Click();
    void cmdClearATTast_Click();
    void cmdATRead_Click();
    void cmdATKlartextclear_Click();
    void cmdATTab_Click(int tab);
    // cmdToolbar while this page shows: 6 new, 8 save, 12 delete; 11 does nothing.
    bool toolbar(int index);

    // Form methods.
    void GetATtab(); // the learn loop; returns after "fertig", a vanished port or a closed window
    [[nodiscard]] QByteArray CreateATTab() const;
    void DisplayATTab(const QByteArray& text);
    void SaveATTab();
    void NewATTab();

    // Receive events while the page shows: the test field.
    void receiveTest(const QByteArray& chunk);

    [[nodiscard]] bool learning() const { return m_learning; }
    [[nodiscard]] const keyboard::ATLernListe& lernListe() const { return m_liste; }
    bool bUmkodierenEnde = false;

    QComboBox* cboATTabBez = nullptr;
    QLineEdit* txtATTastNr = nullptr;
    DataControl* ctlATData = nullptr;
    QPushButton* cmdATRead = nullptr;
    QPushButton* cmdSetATTab = nullptr;
    QPushButton* cmdClearATTast = nullptr;
    QTabWidget* cmdATTab = nullptr;
    QLabel* lblATKlartext = nullptr;
    QLabel* lblAThexcode = nullptr;
    QPushButton* cmdATKlartextclear = nullptr;
    // The header row (row 0 of the classic grid) is the table's horizontal header; the rows
    // are the pairs and the empty row that takes the next one.
    QTableWidget* ctlATTabListe = nullptr;
    QLabel* lblATalterCodePfeil = nullptr;
    QLabel* lblATalterCode = nullptr;
    QLabel* lblATneuerCodePfeil = nullptr;
    QLabel* lblATneuerCode = nullptr;
    QPushButton* cmdATumkodierenStart = nullptr;
    QPushButton* cmdATumkodierenEnde = nullptr;
    QGroupBox* SSFrame1 = nullptr;
    QGroupBox* SSFrame2 = nullptr;

private:
    void showList(); // the grid from m_liste, with the empty row last
    [[nodiscard]] int tableNumber() const;

    keyboard::ATLernListe m_liste;
    bool m_learning = false;
    bool m_picking = false;
    bool m_ownMove = false; // the page moves the record itself; the arrows' moves are followed
};
