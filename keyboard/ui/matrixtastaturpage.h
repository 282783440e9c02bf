#pragma once
// Page "Matrix-Tastatur": the 8 by 8 key fields with their row and column boxes, the stored
// matrix tables (ctlTastData over table Makro), their transfer, activation and deletion in the
// terminal, the scanning configuration, and the live display of keys pressed on the terminal.
// The rules live in keyboard/matrixtable.h; this page gathers the controls and talks to the link.
#include "keyboard/matrixtable.h"

#include <QWidget>
#include <array>

class DataControl;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class MatrixTastaturPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFields = keyboard::kMatrixFields;
    static constexpr int kColumnStepTwips = 600; // next column (index + 8)
    static constexpr int kRowStepTwips = 360;    // next row (index + 1)

    explicit MatrixTastaturPage(QWidget* parent = nullptr);
    ~MatrixTastaturPage() override;

    // Start-up: fields 1..63 as copies of field 0, column by column (eight indexes a column).
    void generateKeyFields();
    // Start-up: ctlTastData on its record source, txtTastTabNr bound to Nr_im_Display.
    void bindData(const QString& source);
    void pageShown();

    // Handlers.
    void chkTastZeile_Click(int row);
    void chkTastSpalte_Click(int column);
    bool txtTastMatrix_LostFocus(int index); // false: refused and emptied
    void cboTastTabBez_Click();
    void cmdSetMatrixTab_Click();
    void cmdClearMatrixTast_Click();
    void cmdMatrixRead_Click();
    void cmdMatrixEnable_Click();
    void cmdMatrixDisable_Click();
    void cmdMatrixSaveDefinition_Click();
    // cmdToolbar while this page shows: 6 new, 8 save, 11 as macro, 12 delete.
    bool toolbar(int index);

    // Form methods.
    [[nodiscard]] QByteArray CreateTastTab();
    void DisplayTastTab(const QByteArray& text);
    void SaveTastTab();
    void NewTastTab();
    [[nodiscard]] QByteArray CreateMatrixMode() const;

    // Receive events while the page shows, and the tick of tmrTimeout.
    void receiveKeys(const QByteArray& chunk);
    void timeoutTick();

    QLineEdit* txtTastMatrix(int index) const { return m_fields[index]; }
    QCheckBox* chkTastZeile(int row) const { return m_rows[row]; }
    QCheckBox* chkTastSpalte(int column) const { return m_columns[column]; }
    [[nodiscard]] int iTastFeld() const { return m_iTastFeld; }
    DataControl* ctlTastData = nullptr;
    QComboBox* cboTastTabBez = nullptr;
    QLineEdit* txtTastTabNr = nullptr;
    QLabel* lblTastKlartext = nullptr;
    QCheckBox* ctlMatrixSpeicheroption = nullptr;
    QPushButton* cmdMatrixSaveDefinition = nullptr;
    QPushButton* cmdMatrixEnable = nullptr;
    QPushButton* cmdMatrixDisable = nullptr;
    QPushButton* cmdMatrixRead = nullptr;
    QPushButton* cmdSetMatrixTab = nullptr;
    QPushButton* cmdClearMatrixTast = nullptr;
    QGroupBox* SSFrame13 = nullptr;
    QGroupBox* SSFrame17 = nullptr;

    static const QColor kHighlight;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] keyboard::Lines chosenRows() const;
    [[nodiscard]] keyboard::Lines chosenColumns() const;
    [[nodiscard]] keyboard::MatrixFields fieldTexts() const;
    void setRow(int row, bool on); // box and its change handling
    void setColumn(int column, bool on);
    void setBackground(int field, const QColor& color);
    // Runs the field check on every field; false (after the message) when one was refused.
    bool checkAllFields();
    void showTable(const keyboard::Lines& rows, const keyboard::Lines& columns, const QByteArray& text);
    [[nodiscard]] int tableNumber() const;
    void addName(const QString& name);

    std::array<QLineEdit*, kFields> m_fields{};
    std::array<QCheckBox*, keyboard::kMatrixSize> m_rows{};
    std::array<QCheckBox*, keyboard::kMatrixSize> m_columns{};
    int m_iTastFeld = 0;
    bool m_picking = false;
    bool m_ownMove = false; // the page moves the record itself; the arrows' moves are followed
};
