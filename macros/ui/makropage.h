#pragma once
// The page " Makro " of the main window: the list of table Makro with its filter, the edit
// fields of the current record, and the transfer of macros to and from the terminal.
// It is the program's MakroStore: other pages store their named content through it.
#include "macros/makrostore.h"
#include "macros/savemakro.h"

#include <QWidget>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class Recordset;
class DataControl;

class MakroPage : public QWidget, public MakroStore, private SaveMakroHost {
    Q_OBJECT
public:
    explicit MakroPage(QWidget* parent = nullptr);
    ~MakroPage() override;

    // The view of ctlMakroData (opened on first use: the database must be open).
    Recordset& view();

    // Page action: the list takes the focus.
    void pageShown();

    // List and filter.
    void FillMakroliste();
    void chkMakroTyp_Click(int index);
    int selectedFilter() const;
    void ctlMakroliste_ItemClick(QTreeWidgetItem* item);
    void ctlMakroliste_AfterLabelEdit(QTreeWidgetItem* item);
    void cmdSelectAllMakros_Click();
    void cmdSelectNoMakros_Click();

    // Edit tab.
    void cmdInsertESC_Click();
    void cmdMakroUpdate_Click();
    void txtMakroBez_LostFocus();
    void txtMakroNrVon_LostFocus();

    // Toolbar of the main window while this page shows.
    void NewMakro();
    void toolbarNeu();
    void toolbarSpeichern();
    void toolbarLoeschen();
    void toolbarAlsMakroSpeichern();

    void SaveMakro(const QString& sName, const QString& sArt, const QString& sText, int iNummer, bool bAnlegen,
                   bool bOhneFrage) override;

    // Transfer to and from the terminal.
    [[nodiscard]] bool SaveMakroinTerminal(const QString& text);
    void cmdSetMakro_Click();
    void cmdSetAutostartMakro_Click();
    void cmdPlayMakro_Click();
    void cmdClearMakro_Click();
    void cmdReadMakro_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // SaveMakroHost
    QString askName(const QString& proposal) override;
    void tell(const QString& text) override;
    bool confirmOverwrite(const QString& name) override;
    void makroAdded(const QString& name, const QVariant& bookmark) override;
    void afterSave() override;

    void buildUi();
    void refreshFields();
    void keepEdits();
    void setTransferEnabled(bool on);
    QTreeWidgetItem* addEntry(const QString& name, const QVariant& nummer, const QVariant& bookmark);
    QTreeWidgetItem* entryFor(const QVariant& bookmark) const;
    bool gotoEntry(QTreeWidgetItem* item);
    QList<QTreeWidgetItem*> markedEntries() const;
    std::optional<int> numberFrom(QLineEdit* field);
    std::optional<int> displayNumber();
    void sendAcknowledged(QByteArray cmd, const QString& tag);

    bool m_filling = false;
    bool m_saving = false; // SaveMakro searches the view: typed edits stay in the fields

    QTreeWidget* ctlMakroliste = nullptr;
    QPushButton* cmdSelectAllMakros = nullptr;
    QPushButton* cmdSelectNoMakros = nullptr;
    QTabWidget* ctlMakroTab = nullptr;

    QButtonGroup* m_filter = nullptr;
    QList<QRadioButton*> chkMakroTyp;
    QPushButton* cmdSetMakro = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLabel* Label61 = nullptr;
    QPushButton* cmdSetAutostartMakro = nullptr;

    QComboBox* cboMakroTyp = nullptr;
    QLineEdit* txtMakroNrVon = nullptr;
    QLineEdit* txtMakroNrBis = nullptr;
    QLineEdit* txtMakroBezeichnung = nullptr;
    QPushButton* cmdReadMakro = nullptr;
    QProgressBar* ctlFortschritt = nullptr;

    QLineEdit* txtMakroBez = nullptr;
    QLineEdit* txtMakroNr = nullptr;
    QPlainTextEdit* txtMakro = nullptr;
    QPushButton* cmdInsertESC = nullptr;
    QPushButton* cmdMakroUpdate = nullptr;
    QCheckBox* ctlMakroinTerminalaktualisieren = nullptr;
    DataControl* ctlMakroData = nullptr;

    QGroupBox* SSFrame16 = nullptr;
    QLineEdit* txtMakroNrDisplay = nullptr;
    QPushButton* cmdPlayMakro = nullptr;
    QPushButton* cmdClearMakro = nullptr;
};
