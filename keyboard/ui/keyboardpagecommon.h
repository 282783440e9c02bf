#pragma once
// What the two keyboard pages share: their name prompt, the sorted list of table names, the
// new record and the deletion of the current table, the table number field.
#include <QByteArray>
#include <QString>

class DataControl;
class QComboBox;
class QObject;
class Recordset;

template <typename W> W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// "Bezeichnung für diese Tastaturtabelle :"
[[nodiscard]] QString tastTabPrompt();
// The table number as typed: its leading numeric part, 0 without one.
[[nodiscard]] int tableNumberOf(const QString& text);
// What a failed write without acknowledgement reports.
[[nodiscard]] QString sendFailureText();

// Sends cmd ("<ESC>" written out) and waits for the acknowledgement; a failure is shown with
// tag. True when it failed.
bool sendAcknowledged(const QByteArray& cmd, const QString& tag);

// "übertragen": the table command if the EEPROM has room for it, acknowledged, then the
// activation; nothing is activated after a refused write.
void transferAndActivate(const QByteArray& table, const QByteArray& activation, const QString& tag);

// "<ESC>" mnemonic n ";": activation ("EMK", "EAK") and deletion ("EDK") of table n.
[[nodiscard]] QByteArray tableCommand(const char* mnemonic, int number);

// The list keeps its names in alphabetical order (as the start-up sorts it).
void insertSortedName(QComboBox* box, const QString& name);
void replaceSelectedName(QComboBox* box, const QString& name);
// Selects the name of the current record (without the pick it would run).
void selectNameOf(QComboBox* box, Recordset* rs);

// A record "(neuer Name)" of the type, written and current (the last of the view). The type is
// set at once so that a table never saved stays in its page's view and can be deleted there.
void newTableRecord(Recordset& rs, const QString& typ);

// Toolbar "löschen": asks, deletes the current record, removes the selected name and selects
// the first one (which shows its table).
void deleteCurrentTable(DataControl* data, QComboBox* box);
