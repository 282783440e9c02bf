/*
 * Settings page that exchanges short commands with the terminal for its ports, address, fixed-text
 * mode, touch calibration and clock. The constructor builds the widgets and ties their signals to
 * handlers. A handler either reads the widgets, lets a pure helper build the command and sends it,
 * or sends a query and puts the parsed reply back into the widgets. Before such an exchange the
 * page's handlers ask Main::Busy() and return without effect if it is true. Reading the clock also
 * decides whether its frame is visible.
 */
#include "sonstigespage.h"

#include "link/ackfailure.h"
#include "link/main.h"
#include "platform/ansi.h"
#include "platform/numeric.h"
#include "platform/ui/dialogs.h"
#include "settings/address.h"
#include "settings/clock.h"
#include "settings/fixtext.h"
#include "settings/numbertext.h"
#include "settings/textexchange.h"
#include "settings/portbits.h"
#include "settings/touchcal.h"
#include "settings/ui/transmitfile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Sonstiges;

namespace {
using SettingsText::Query;
using SettingsText::Send;

// Hands the widget back with its concrete type, so that creating, naming and storing it fit in one
// expression.
template <typename T> T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// A row of two option buttons "ein"/"aus" that may both be unselected.
std::optional<bool> choice(QRadioButton* const (&row)[2])
{
    // Index 0 is "ein" and index 1 is "aus", as the constructor creates them; both places must
    // keep the same order.
    if (row[0]->isChecked())
        return true;
    if (row[1]->isChecked())
        return false;
    return std::nullopt;
}
} // namespace

SonstigesPage::SonstigesPage(QWidget* parent) : QWidget(parent)
{
    // The call fills the checkbox array and the label pointer passed to it; "%1" in the last
    // argument becomes the bit number.
    QWidget* p0 =
        buildPortFrame(QStringLiteral("Ausgangsport P0"), chkPortP0, lblPortP0, "lblPortP0", "0", "chkPortP0(%1)");
    cmdSetPort = named(new QPushButton(QStringLiteral("setzen"), p0), "cmdSetPort");
    p0->layout()->addWidget(cmdSetPort);
    QWidget* p1 =
        buildPortFrame(QStringLiteral("Eingangsport P1"), chkPortP1, lblPortP1, "lblPortP1", "-", "chkPortP1(%1)");
    cmdGetPort = named(new QPushButton(QStringLiteral("lesen"), p1), "cmdGetPort");
    p1->layout()->addWidget(cmdGetPort);
    // Both frames must exist by now, because building them is what fills the two checkbox arrays.
    for (int i = 0; i < 8; ++i) {
        connect(chkPortP0[i], &QCheckBox::clicked, this, [this, i] { chkPortP0_Click(i); });
        chkPortP1[i]->setAttribute(Qt::WA_TransparentForMouseEvents); // display only
        // Ignoring the mouse does not stop the keyboard; without focus the space key cannot toggle
        // a bit either.
        chkPortP1[i]->setFocusPolicy(Qt::NoFocus);
    }

    auto* adresse = new QGroupBox(QStringLiteral("Adresse"), this);
    // The "-" stays until the first change of the text, when txtAdresse_Change replaces anything
    // that is not a plain number.
    txtAdresse = named(new QLineEdit(QStringLiteral("-"), adresse), "txtAdresse");
    cmdSetAdresse = named(new QPushButton(QStringLiteral("Adresse setzen"), adresse), "cmdSetAdresse");
    cmdGetAdresse = named(new QPushButton(QStringLiteral("Adresse lesen"), adresse), "cmdGetAdresse");
    // "-" is no address: nothing to set until one is typed or read.
    cmdSetAdresse->setEnabled(false);
    auto* adresseLayout = new QVBoxLayout(adresse);
    adresseLayout->addWidget(txtAdresse);
    adresseLayout->addWidget(cmdSetAdresse);
    adresseLayout->addWidget(cmdGetAdresse);

    auto* festtext = new QGroupBox(QStringLiteral("Festtextmode "), this);
    auto* festGrid = new QGridLayout(festtext);
    festGrid->addWidget(new QLabel(QStringLiteral("jetzt"), festtext), 0, 0);
    festGrid->addWidget(new QLabel(QStringLiteral("künftig"), festtext), 1, 0);
    for (int i = 0; i < 2; ++i) {
        const QString text = i == 0 ? QStringLiteral("ein") : QStringLiteral("aus");
        chkFesttextA[i] = named(new QRadioButton(text, festtext), QStringLiteral("chkFesttextA(%1)").arg(i));
        chkFesttextB[i] = named(new QRadioButton(text, festtext), QStringLiteral("chkFesttextB(%1)").arg(i));
        festGrid->addWidget(chkFesttextA[i], 0, 1 + i);
        festGrid->addWidget(chkFesttextB[i], 1, 1 + i);
    }
    // Each row is its own group of options.
    auto* rowA = new QButtonGroup(festtext);
    // Radio buttons with the same parent exclude each other by default, so without the groups a
    // choice in the "jetzt" row would clear the one in the "künftig" row.
    auto* rowB = new QButtonGroup(festtext);
    for (int i = 0; i < 2; ++i) {
        rowA->addButton(chkFesttextA[i]);
        rowB->addButton(chkFesttextB[i]);
    }
    cmdSetFesttext = named(new QPushButton(QStringLiteral("setzen"), festtext), "cmdSetFesttext");
    festGrid->addWidget(cmdSetFesttext, 2, 0, 1, 3);

    cmdTouchkalibrieren =
        named(new QPushButton(QStringLiteral("Touchscreen kalibrieren"), this), "cmdTouchkalibrieren");
    cmdDateiTransfer = named(new QPushButton(QStringLiteral("Datei übertragen"), this), "cmdDateiTransfer");

    frDateTime = named(new QGroupBox(QStringLiteral("Echtzeituhr"), this), "frDateTime");
    ctlTerminalZeit = named(new QTimeEdit(frDateTime), "ctlTerminalZeit");
    ctlTerminalZeit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    ctlTerminalDatum = named(new QDateEdit(frDateTime), "ctlTerminalDatum");
    ctlTerminalDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ctlTerminalDatum->setDateRange(ClockMinDate(), ClockMaxDate());
    ctlTerminalDatum->setCalendarPopup(true);
    // The computer's own clock fills the pickers until the terminal's clock is read.
    ctlTerminalDatum->setDate(QDate::currentDate());
    ctlTerminalZeit->setTime(QTime::currentTime());
    cmdSetaktuellesDatum = named(new QPushButton(QStringLiteral("jetzt"), frDateTime), "cmdSetaktuellesDatum");
    cmdGetDateTime = named(new QPushButton(QStringLiteral("lesen"), frDateTime), "cmdGetDateTime");
    cmdSetDateTime = named(new QPushButton(QStringLiteral("setzen"), frDateTime), "cmdSetDateTime");
    auto* clockGrid = new QGridLayout(frDateTime);
    clockGrid->addWidget(new QLabel(QStringLiteral("Uhrzeit"), frDateTime), 0, 0);
    clockGrid->addWidget(ctlTerminalZeit, 0, 1);
    clockGrid->addWidget(new QLabel(QStringLiteral("Datum"), frDateTime), 1, 0);
    clockGrid->addWidget(ctlTerminalDatum, 1, 1);
    clockGrid->addWidget(cmdSetaktuellesDatum, 2, 0);
    clockGrid->addWidget(cmdGetDateTime, 2, 1);
    clockGrid->addWidget(cmdSetDateTime, 2, 2);

    auto* grid = new QGridLayout(this);
    grid->addWidget(p0, 0, 0);
    grid->addWidget(p1, 1, 0);
    grid->addWidget(adresse, 0, 1);
    grid->addWidget(festtext, 1, 1);
    grid->addWidget(frDateTime, 0, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdTouchkalibrieren);
    buttons->addWidget(cmdDateiTransfer);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 2);
    // The empty third row takes the spare height, so the frames stay together at the top.
    grid->setRowStretch(2, 1);

    connect(cmdSetPort, &QPushButton::clicked, this, [this] { cmdSetPort_Click(); });
    connect(cmdGetPort, &QPushButton::clicked, this, [this] { cmdGetPort_Click(); });
    connect(txtAdresse, &QLineEdit::textChanged, this, [this] { txtAdresse_Change(); });
    connect(cmdSetAdresse, &QPushButton::clicked, this, [this] { cmdSetAdresse_Click(); });
    connect(cmdGetAdresse, &QPushButton::clicked, this, [this] { cmdGetAdresse_Click(); });
    connect(cmdSetFesttext, &QPushButton::clicked, this, [this] { cmdSetFesttext_Click(); });
    connect(cmdTouchkalibrieren, &QPushButton::clicked, this, [this] { cmdTouchkalibrieren_Click(); });
    connect(cmdGetDateTime, &QPushButton::clicked, this, [this] { cmdGetDateTime_Click(); });
    connect(cmdSetDateTime, &QPushButton::clicked, this, [this] { cmdSetDateTime_Click(); });
    connect(cmdSetaktuellesDatum, &QPushButton::clicked, this, [this] { cmdSetaktuellesDatum_Click(); });
    // The transfer is a free function, so the lambda captures nothing; "this" is still passed as
    // context so that the connection ends with the page.
    connect(cmdDateiTransfer, &QPushButton::clicked, this, [] { TransmitFile(false); });
}

// bits must point to at least eight entries, and value refers to the pointer that receives the
// label. The widgets are children of the frame, which deletes them, so the caller's pointers own
// nothing.
QWidget* SonstigesPage::buildPortFrame(const QString& caption, QCheckBox** bits, QLabel*& value,
                                       const QString& valueName, const QString& valueText, const QString& bitName)
{
    auto* frame = new QGroupBox(caption, this);
    auto* layout = new QVBoxLayout(frame);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Bits"), frame));
    // Bit 7 is added first so that the row reads like a written binary number, while bits[i] still
    // belongs to the weight 2^i.
    for (int i = 7; i >= 0; --i) {
        bits[i] = named(new QCheckBox(QString::number(i), frame), bitName.arg(i));
        row->addWidget(bits[i]);
    }
    layout->addLayout(row);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(new QLabel(QStringLiteral("Dezimal"), frame));
    value = named(new QLabel(valueText, frame), valueName);
    valueRow->addWidget(value);
    valueRow->addStretch();
    layout->addLayout(valueRow);
    return frame;
}

// The clock is queried at each call, so a frame hidden after an empty reply can come back once a
// terminal with a clock answers.
void SonstigesPage::pageShown() { GetDateTime(); }

// The index is not needed: the value is rebuilt from all eight boxes, so it cannot drift away from
// them. Boxes 0 and 2 ticked give 5.
void SonstigesPage::chkPortP0_Click(int)
{
    PortBits bits{};
    for (int i = 0; i < 8; ++i)
        bits[i] = chkPortP0[i]->checkState() != Qt::Unchecked;
    lblPortP0->setText(QString::number(PortValueFromBits(bits)));
}

void SonstigesPage::cmdSetPort_Click()
{
    if (Main::Busy())
        return;
    // The label's text is what goes out, not the boxes. It starts as "0", which matches the
    // unticked boxes, and follows them with each click.
    Send(SetPortCommand(toAnsi(lblPortP0->text())));
}

void SonstigesPage::cmdGetPort_Click()
{
    if (Main::Busy())
        return;
    const double v = Val(Query(GetPortQuery));
    lblPortP1->setText(SettingsText::NumberText(v));
    // Label and boxes come from the same reply: 6 shows as "6" and ticks bits 1 and 2.
    const PortBits bits = PortBitsFromValue(v);
    for (int i = 0; i < 8; ++i)
        chkPortP1[i]->setChecked(bits[i]);
}

// Reduces the text to its number form and judges that. Typing "12a" sets "12", which starts a
// nested call; there the text equals its number form, so that call sets the button and the
// recursion ends.
void SonstigesPage::txtAdresse_Change()
{
    const QString number = SettingsText::NumberOnly(txtAdresse->text());
    if (number != txtAdresse->text()) {
        txtAdresse->setText(number); // runs this handler again with the number
        // The nested call has already set the button for the new text.
        return;
    }
    cmdSetAdresse->setEnabled(AddressValid(number));
}

void SonstigesPage::cmdSetAdresse_Click()
{
    if (Main::Busy())
        return;
    // The text needs no second check, because the button is enabled only while AddressValid
    // accepts it.
    Send(SetAddressCommand(txtAdresse->text()));
}

void SonstigesPage::cmdGetAdresse_Click()
{
    if (Main::Busy())
        return;
    // A changed text passes through txtAdresse_Change, which also enables or disables the set
    // button for the address just read.
    txtAdresse->setText(AddressFromReply(Query(GetAddressQuery)));
}

// The two rows are independent, and either may be without a choice. The immediate switch goes
// first without acknowledgement; the start-up setting follows and its result is checked.
void SonstigesPage::cmdSetFesttext_Click()
{
    if (Main::Busy())
        return;
    const QByteArray now = FixTextNowCommand(choice(chkFesttextA));
    if (!now.isEmpty())
        Send(now);
    const QByteArray future = FixTextFutureCommand(choice(chkFesttextB));
    // Without a choice for later start-ups the work ends here; a command for the current mode has
    // already gone out.
    if (future.isEmpty())
        return;
    QByteArray befehl = future; // the error text comes back in it
    // A true result means failure, and befehl then holds the error text for the message.
    if (Main::SendCommand(befehl, false, true))
        Dialogs::MsgBox(AckFailureMessage(befehl, QStringLiteral(" / cmdSetFesttext")));
}

void SonstigesPage::cmdTouchkalibrieren_Click()
{
    if (Main::Busy())
        return;
    // A local command text: the shared sBefehl stays as it is.
    QByteArray cmd = TouchCalibrateCommand();
    (void)Main::SendCommand(cmd, false, true);
    // The dialog holds the sequence until the user has finished at the touch screen. Any answer
    // but Ok skips the store command.
    if (Dialogs::MsgBox(QString::fromUtf8(TouchCalibrateQuestion), Dialogs::Buttons::OkCancel) != Dialogs::Answer::Ok)
        return;
    // SendCommand can change the text it is given, so cmd is assigned afresh and not extended.
    cmd = TouchStoreCommand();
    (void)Main::SendCommand(cmd, false, true);
}

// A timeout leaves the frame and pickers as they are, an empty time reply hides the frame, and any
// other reply shows it and updates both pickers.
void SonstigesPage::GetDateTime()
{
    if (Main::Busy())
        return;
    const QByteArray time = Query(GetTimeQuery);
    if (time == "TimeOut")
        return;
    if (time.isEmpty()) {
        frDateTime->hide(); // the terminal has no clock
        return;
    }
    frDateTime->show();
    // Both pickers drop their old values before the date query, so an earlier date is not left
    // beside a newly read time.
    ctlTerminalZeit->setTime(ClockBaseTime());
    ctlTerminalDatum->setDate(ClockBaseDate());
    // The fields are applied to the fixed base time and not to the picker's contents, so the
    // result depends on the reply alone.
    ctlTerminalZeit->setTime(ApplyTime(ClockBaseTime(), ParseClockFields(ClockReplyData(time))));
    const QByteArray date = Query(GetDateQuery);
    ctlTerminalDatum->setDate(ApplyDate(ClockBaseDate(), ParseClockFields(ClockReplyData(date))));
}

// Time and date go out as two separate commands without acknowledgement; the busy test before the
// first one covers both.
void SonstigesPage::SetDateTime()
{
    if (Main::Busy())
        return;
    Send(SetTimeCommand(ctlTerminalZeit->time()));
    Send(SetDateCommand(ctlTerminalDatum->date()));
}

void SonstigesPage::cmdGetDateTime_Click() { GetDateTime(); }
void SonstigesPage::cmdSetDateTime_Click() { SetDateTime(); }

void SonstigesPage::cmdSetaktuellesDatum_Click()
{
    // One reading serves both pickers; with two, midnight could fall between them and pair the old
    // date with the new time. Nothing is sent until the user presses "setzen".
    const QDateTime now = QDateTime::currentDateTime();
    ctlTerminalDatum->setDate(now.date());
    ctlTerminalZeit->setTime(now.time());
}
