#pragma once
// "Terminals auswählen": the bus terminals a drawing goes to, with the result of each
// transmission shown per row. The transmission itself is bus::SendRS485; this window gathers
// the rows, gives it the line and shows what came back.
#include <QDialog>
#include <functional>

#include "bus/zebuauswahl.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmZebu : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QByteArray()> CreateMakrosequenz; // the drawing's command sequence
        std::function<void()> unloaded;                 // shows the drawing editor again
    };

    // Form_Load: fills the list from source (the registry's list of terminals).
    explicit frmZebu(Hooks hooks, const QString& source = bus::ZebuSource, QWidget* parent = nullptr);
    ~frmZebu() override;

    // With exactly one row: transmits at once and unloads; otherwise shows the window.
    void Uebertragen();
    // Transmits to the checked rows; true when a checksum did not match.
    bool SendRS485();

    void cmdSenden_Click();
    void cmdZebuAlleAktiv_Click();
    void cmdZebuKeinsAktiv_Click();
    void cmdAbbruch_Click();
    void ctlZebuAktivliste_ItemClick(QTreeWidgetItem* item);
    // Form_Unload. While a transmission runs it only asks it to end; the window goes once
    // the transmission has returned.
    void unload();

    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] QList<bus::ZebuRow> rows() const;

    QTreeWidget* ctlZebuAktivliste = nullptr;
    QPushButton* cmdZebuAlleAktiv = nullptr;
    QPushButton* cmdZebuKeinsAktiv = nullptr;
    QPushButton* cmdSenden = nullptr;
    QPushButton* cmdAbbruch = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblMomentbitte = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Esc: as "abbrechen"

private:
    class Line;
    void addRow(const bus::ZebuRow& row);
    void showRow(int index, const bus::ZebuRow& row);
    void setAllChecked(bool on);

    Hooks m_hooks;
    bool m_sending = false;
    bool m_unloadRequested = false;
    bool m_unloaded = false;
};
