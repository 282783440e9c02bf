#pragma once
// Page "AT-Tastatur": the list of stored AT tables, the test field and the learn list grid.
// Until the AT keyboard is built, the page holds only what the start-up fills.
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QTableWidget;

class ATTastaturPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnTwips = 1100;

    explicit ATTastaturPage(QWidget* parent = nullptr);

    // Start-up: header "Taste", "ASCII-Code", "Taste", "ASCII-Code"; the first pair row current.
    void writeGridHeader();
    void pageShown();

    QComboBox* cboATTabBez = nullptr;
    QLabel* lblATKlartext = nullptr;
    // The header row (row 0 of the classic grid) is the table's horizontal header.
    QTableWidget* ctlATTabListe = nullptr;
    QGroupBox* SSFrame1 = nullptr;
    QGroupBox* SSFrame2 = nullptr;
};
