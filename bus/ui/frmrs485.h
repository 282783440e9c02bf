#pragma once
// The bus window "RS485-Optionen": searching the bus, the registry table ZEBU and the choice
// of the active terminal. Loaded once at start-up when its data control gets its record
// source; "Busbetrieb" opens it modally. The rules live in bus/rs485search.h and
// bus/zeburegistry.h; this class gathers the controls and talks to the transport.
#include <QDialog>

class DataControl;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class QTreeWidget;

class frmRS485 : public QDialog {
    Q_OBJECT
public:
    explicit frmRS485(QWidget* parent = nullptr);
    ~frmRS485() override;

    void setZebuSource(const QString& source); // ctlZebuData's record source

    // Search columns of ctlZebuSuchListe.
    enum SuchSpalte { Beschreibung = 0, Testergebnis = 1, Rueckgabewert = 2, Checksummenfaehig = 3 };
    // Grid columns of ctlZebuListe.
    enum ListeSpalte { Adresse = 0, Bezeichnung = 1, Aktiv = 2, Checksum = 3 };

    // The handlers; public so that tests and automation can run them directly.
    void cmdZebusuchen_Click(); // returns when the search has ended or was cancelled
    void cmdAbbrechen_Click();  // ends a running search at its next check
    void cmdZebuUebernehmen_Click();
    void cmdClearZebuData_Click();
    void cmdZebuAktivieren_Click();
    void txtmaxZebu_LostFocus();
    void ctlUpDownAdrZebu_DownClick();
    void ctlUpDownAdrZebu_UpClick();
    void cmdOK_Click();
    bool searching() const { return m_searching; }

    DataControl* ctlZebuData = nullptr;
    QPushButton* cmdZebusuchen = nullptr;
    QPushButton* cmdAbbrechen = nullptr;
    QLineEdit* txtmaxZebu = nullptr;
    QTreeWidget* ctlZebuSuchListe = nullptr;
    QPushButton* cmdZebuUebernehmen = nullptr;
    QPushButton* cmdClearZebuData = nullptr;
    QTableWidget* ctlZebuListe = nullptr;
    QRadioButton* ctlzebuaktiv[2] = {nullptr, nullptr};
    QLineEdit* txtZebuAktiv = nullptr;
    QToolButton* ctlUpDownAdrZebuUp = nullptr;
    QToolButton* ctlUpDownAdrZebuDown = nullptr;
    QPushButton* cmdZebuAktivieren = nullptr;
    QPushButton* cmdOK = nullptr;

Q_SIGNALS:
    // Table ZEBU was written (stored, cleared or edited in the grid): other readers re-read it.
    void registryChanged();
    // One address has been probed; its row is in ctlZebuSuchListe.
    void addressProbed(int address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void fillZebuListe();
    void zebuListeChanged(int row, int column);
    void refillLater();
    void endSearch(bool lineLost, int address);
    void setSearchButtons(bool searching);

    bool m_searching = false;
    bool m_cancel = false;
    bool m_filling = false;
    QList<QVariant> m_rowKeys; // bookmark of the record shown in each grid row
};
