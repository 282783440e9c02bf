#pragma once
// The page "Text" of the main window: the terminal's cursor and text mode. Reads them from
// the terminal whenever the page shows, builds the setting commands from its controls.
#include <QByteArray>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TextPage : public QWidget {
    Q_OBJECT
public:
    explicit TextPage(QWidget* parent = nullptr);

    // Page action: read the cursor, then the text settings.
    void pageShown();

    [[nodiscard]] QByteArray CreateCursor() const;
    // Also what "als Makro speichern" stores while this page shows.
    [[nodiscard]] QByteArray CreateTextMode() const;

    void cmdGetCursor_Click();
    void cmdSetCursor_Click();
    void cmdSetCursorHome_Click();
    void cboCursor_Click();
    void txtCursorSize_Change();
    void txtCursorX_Change();
    void txtCursorY_Change();

    void cmdGetText_Click();
    void cmdSetText_Click();
    void cboTextStyle_Click(int Index);
    void ctlUpDown_DownClick(int Index);
    void ctlUpDown_UpClick(int Index);

private:
    void buildCursorFrame(QWidget* frame);
    void buildTextFrame(QWidget* frame);
    void setPositionLabels(bool textPosition);

    QComboBox* cboCursor = nullptr;
    QRadioButton* chkCursor[2] = {};
    QLabel* lblCursorSize = nullptr;
    QLineEdit* txtCursorSize = nullptr;
    QLabel* lblCursorX = nullptr;
    QLabel* lblCursorY = nullptr;
    QLineEdit* txtCursorX = nullptr;
    QLineEdit* txtCursorY = nullptr;
    QPushButton* cmdGetCursor = nullptr;
    QPushButton* cmdSetCursor = nullptr;
    QPushButton* cmdSetCursorHome = nullptr;

    QComboBox* cboTextStyle[3] = {};
    QLabel* lblTextZoom[2] = {};
    QWidget* ctlUpDown[2] = {};
    QPushButton* cmdGetText = nullptr;
    QPushButton* cmdSetText = nullptr;
};
