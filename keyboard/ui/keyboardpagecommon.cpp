/*
 * Helpers for pages that edit terminal key tables. One group builds a table command, checks its
 * size against the EEPROM, sends it and reports failures in a message box. The other keeps a
 * sorted combo box of table names in step with a recordset. The combo helpers can trigger the
 * box's change signal, so callers must hold a signal blocker or guard flag wherever a pick must
 * not run.
 */
#include "keyboardpagecommon.h"

#include "link/ackfailure.h"
#include "link/main.h"
#include "link/variablen.h"
#include "macros/savemakro.h"
#include "platform/numeric.h"
#include "platform/recordset.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"
#include "settings/terminalmemory.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <cmath>

bool sendAcknowledged(const QByteArray& cmd, const QString& tag)
{
    QByteArray wire = Main::ExpandEsc(cmd);
    const bool failed = Main::SendCommand(wire, false, true);
    if (failed)
        Dialogs::MsgBox(AckFailureMessage(wire, tag));
    return failed;
}

void transferAndActivate(const QByteArray& table, const QByteArray& activation, const QString& tag)
{
    if (!FitsInEEprom(table.size(), GetEEpromBytes())) {
        Dialogs::MsgBox(QStringLiteral("nicht genügend Platz im EEprom"));
        return;
    }
    if (sendAcknowledged(table, tag))
        return;
    QByteArray wire = activation;
    if (Main::SendCommand(wire, false, false))
        Dialogs::MsgBox(sendFailureText() + tag);
}

QByteArray tableCommand(const char* mnemonic, int number)
{
    return Variablen::sESC + mnemonic + QByteArray::number(number) + ';';
}

QString tastTabPrompt() { return QStringLiteral("Bezeichnung für diese Tastaturtabelle :"); }

int tableNumberOf(const QString& text)
{
    const double v = Val(text);
    // The limit of 1e9 lies below the int maximum of 2147483647, so the cast below cannot
    // overflow; infinite and larger values count as 0.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return 0;
    return int(RoundWhole(v));
}

QString sendFailureText() { return QStringLiteral("Schnittstelle nicht geöffnet"); }

void insertSortedName(QComboBox* box, const QString& name)
{
    int at = 0;
    // The comparison with <= puts a duplicate behind its equals: inserting B into A, B, C gives
    // index 2.
    while (at < box->count() && QString::compare(box->itemText(at), name, Qt::CaseSensitive) <= 0)
        ++at;
    box->insertItem(at, name);
}

void replaceSelectedName(QComboBox* box, const QString& name)
{
    const int index = box->currentIndex();
    if (index < 0) {
        insertSortedName(box, name);
        box->setCurrentIndex(box->findText(name));
        return;
    }
    box->removeItem(index);
    insertSortedName(box, name);
    int at = -1;
    // The search runs to the end and keeps the last match, because the insertion placed the new
    // entry behind any equal names.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == name)
            at = i;
    box->setCurrentIndex(at);
}

void selectNameOf(QComboBox* box, Recordset* rs)
{
    if (!rs || !rs->hasCurrent())
        return;
    try {
        // Without the blocker, the selection would run the pick handler and move the record again.
        // A name not in the list leaves the box without a selection.
        const QSignalBlocker block(box);
        box->setCurrentIndex(box->findText(rs->Field(QStringLiteral("Bezeichnung")).toString()));
    } catch (const VarnuError&) {
    }
}

void newTableRecord(Recordset& rs, const QString& typ)
{
    rs.AddNew();
    rs.setField(QStringLiteral("Bezeichnung"), MakroTabelle::NeuerName);
    rs.setField(QStringLiteral("Typ"), typ);
    rs.Update();
    rs.MoveLast();
}

void deleteCurrentTable(DataControl* data, QComboBox* box)
{
    Recordset* rs = data->recordset();
    if (!rs || !rs->hasCurrent())
        return;
    try {
        const QString name = rs->Field(QStringLiteral("Bezeichnung")).toString();
        if (Dialogs::MsgBox(QStringLiteral("Umkodiertabelle '") + name + QStringLiteral("' löschen ?"),
                            Dialogs::Buttons::YesNo, Dialogs::Icon::Question)
            != Dialogs::Answer::Yes)
            return;
        rs->Delete(); // the next record becomes current
    } catch (const VarnuError& e) {
        Dialogs::MsgBox(e.description);
        return;
    }
    {
        // Removing an entry makes the box select a neighbour, so signals stay blocked. Ending at
        // -1 makes the later choice of index 0 a real change, which then runs the pick handler.
        const QSignalBlocker block(box);
        if (box->currentIndex() >= 0)
            box->removeItem(box->currentIndex());
        box->setCurrentIndex(-1);
    }
    // With no names left no pick can run, so the bound fields are refreshed directly.
    if (box->count() > 0)
        box->setCurrentIndex(0);
    else
        data->refreshBound();
}
