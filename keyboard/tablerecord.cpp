/*
 * Stores a keyboard table in the current record between Edit and Update, and moves to a table by
 * its name.
 */
#include "tablerecord.h"

#include "platform/recordset.h"

namespace keyboard {

void WriteTableRecord(Recordset& rs, const QString& name, const TableRecord& table)
{
    const int count = rs.RecordCount();
    rs.Edit();
    rs.setField(QStringLiteral("Bezeichnung"), name);
    rs.setField(QStringLiteral("Typ"), table.typ);
    rs.setField(QStringLiteral("lfdNr"), count - 1);
    rs.setField(QStringLiteral("ausgang"), table.ausgang);
    rs.setField(QStringLiteral("eingang"), table.eingang);
    rs.setField(QStringLiteral("Nr_im_Display"), table.nummer);
    rs.setField(QStringLiteral("Wert"), table.wert);
    rs.Update();
}

void MoveToTable(Recordset& rs, const QString& name)
{
    // An empty recordset has no first record to move to, so a failed search leaves it alone.
    if (!rs.FindFirst(QStringLiteral("Bezeichnung"), name) && rs.RecordCount() > 0)
        rs.MoveFirst();
}

} // namespace keyboard
