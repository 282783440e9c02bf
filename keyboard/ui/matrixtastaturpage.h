#pragma once
// Page "Matrix-Tastatur": the 8 by 8 key fields and the list of stored matrix tables.
// Until the matrix keyboard is built, the page holds only what the start-up fills.
#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;

class MatrixTastaturPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFields = 64;
    static constexpr int kColumnStepTwips = 600; // next column (index + 8)
    static constexpr int kRowStepTwips = 360;    // next row (index + 1)

    explicit MatrixTastaturPage(QWidget* parent = nullptr);

    // Start-up: fields 1..63 as copies of field 0, column by column (eight indexes a column).
    void generateKeyFields();
    void pageShown();

    QLineEdit* txtTastMatrix(int index) const { return m_fields[index]; }
    QComboBox* cboTastTabBez = nullptr;
    QGroupBox* SSFrame13 = nullptr;
    QGroupBox* SSFrame17 = nullptr;

private:
    std::array<QLineEdit*, kFields> m_fields{};
};
