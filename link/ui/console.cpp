/*
 * Sends a typed command and shows the raw answer with its control characters spelled out. The
 * button and the Return key both lead to cmdSenden_Click, which uses the shared sBefehl first for
 * the command and then for the answer. visibleControls turns the received bytes into the displayed
 * text.
 */
#include "console.h"

#include "link/main.h"
#include "link/variablen.h"
#include "platform/ansi.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

QString visibleControls(const QByteArray& wire)
{
    // The byte value is the index, so the order must stay: byte 27 finds "ESC". DEL (127) lies
    // outside the table and is handled separately.
    static const char* const names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                          "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                          "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    QString out;
    QByteArray plain; // printable run, converted in one go
    // Must run before anything else is added to out; otherwise the control name would appear ahead
    // of the text that came before it.
    const auto flush = [&] {
        out += fromAnsi(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < wire.size(); ++i) {
        // Unsigned, so that bytes from 128 up count as printable text; as negative values they
        // would fall below 32 and index outside the table.
        const auto c = static_cast<unsigned char>(wire[i]);
        if (c >= 32 && c != 127) {
            plain.append(char(c));
            continue;
        }
        flush();
        if (c == '\r' || c == '\n') {
            // CR LF counts as one line end: "A\r\nB" gives a single break, while "A\n\rB" gives
            // two.
            if (c == '\r' && i + 1 < wire.size() && wire[i + 1] == '\n')
                ++i;
            out += QLatin1Char('\n');
        } else {
            out += QLatin1Char('<') + QLatin1String(c == 127 ? "DEL" : names[c]) + QLatin1Char('>');
        }
    }
    // Text after the last control character is still waiting in plain.
    flush();
    return out;
}

Console::Console(QWidget* parent) : QGroupBox(QStringLiteral("Allgemeiner Befehl"), parent)
{
    setObjectName("Console");
    txtBefehl = new QLineEdit(this);
    txtBefehl->setObjectName("txtBefehl");
    cmdInsertESC2 = new QPushButton(QString::fromUtf8("'ESC' einfügen"), this);
    cmdInsertESC2->setObjectName("cmdInsertESC2");
    cmdInsertESC2->setFocusPolicy(Qt::NoFocus); // the caret and selection of txtBefehl stay
    cmdSenden = new QPushButton(QStringLiteral("...senden"), this);
    cmdSenden->setObjectName("cmdSenden");
    txtTerminalResponse = new QPlainTextEdit(this);
    txtTerminalResponse->setObjectName("txtTerminalResponse");
    txtTerminalResponse->setReadOnly(true);
    txtTerminalResponse->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cmdClearTerminalantwort = new QPushButton(QString::fromUtf8("löschen"), this);
    cmdClearTerminalantwort->setObjectName("cmdClearTerminalantwort");

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Befehl"), this), 0, 0);
    layout->addWidget(txtBefehl, 0, 1, 1, 2);
    layout->addWidget(cmdInsertESC2, 1, 1);
    layout->addWidget(cmdSenden, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Antwort"), this), 2, 0, Qt::AlignTop);
    layout->addWidget(txtTerminalResponse, 2, 1, 1, 2);
    layout->addWidget(cmdClearTerminalantwort, 3, 2);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 1);

    connect(cmdSenden, &QPushButton::clicked, this, &Console::cmdSenden_Click);
    connect(cmdInsertESC2, &QPushButton::clicked, this, &Console::cmdInsertESC2_Click);
    connect(cmdClearTerminalantwort, &QPushButton::clicked, this, &Console::cmdClearTerminalantwort_Click);
    connect(txtBefehl, &QLineEdit::returnPressed, this, &Console::cmdSenden_Click);
}

// Sends the text unchanged; a failed write is not reported (the answer simply stays empty).
void Console::cmdSenden_Click()
{
    // sBefehl belongs to the running exchange; overwriting it here would change that exchange's
    // data.
    if (Main::Busy())
        return;
    using Variablen::sBefehl;
    sBefehl = toAnsi(txtBefehl->text());
    (void)Main::SendCommand(sBefehl, false, false);
    // The same buffer takes the answer, so the command is removed first and cannot be shown as a
    // reply. The empty terminator below makes the read last until the line falls quiet.
    sBefehl.clear();
    (void)Main::ReadResponse(sBefehl, QByteArray());
    txtTerminalResponse->setPlainText(visibleControls(sBefehl));
}

void Console::cmdInsertESC2_Click()
{
    txtBefehl->setFocus();
    txtBefehl->insert(QString::fromLatin1(Variablen::sESC)); // replaces the selection
}

void Console::cmdClearTerminalantwort_Click()
{
    txtTerminalResponse->clear();
    txtBefehl->clear();
}
