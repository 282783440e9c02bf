#pragma once
// The frame "Allgemeiner Befehl" of the page "Allgemein": a command typed by hand is sent as
// it stands ("<ESC>" expanded by the transport) and the raw answer is shown.
#include <QByteArray>
#include <QGroupBox>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The answer as the console shows it: control characters made visible by their ASCII names
// ("<ESC>", "<ACK>", "<NAK>", ...), line ends as line breaks, other bytes in the ANSI code page.
[[nodiscard]] QString visibleControls(const QByteArray& wire);

class Console : public QGroupBox {
    Q_OBJECT
public:
    explicit Console(QWidget* parent = nullptr);

    void cmdSenden_Click();
    void cmdInsertESC2_Click();
    void cmdClearTerminalantwort_Click();

    QLineEdit* txtBefehl = nullptr;
    QPushButton* cmdInsertESC2 = nullptr;
    QPushButton* cmdSenden = nullptr;
    QPlainTextEdit* txtTerminalResponse = nullptr;
    QPushButton* cmdClearTerminalantwort = nullptr;
};
