/*
 * Shows the number of the current profile record through a callback and, once start-up is over,
 * stores it in the defaults record.
 */
#include "comdata.h"

#include <QVariant>

#include "link/linklog.h"
#include "link/variablen.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"

bool ctlComData_Reposition(const Recordset& schnittstelle, Recordset& defaults,
                           const std::function<void(const QString&)>& setCaption)
{
    if (!schnittstelle.hasCurrent())
        return true; // moved past the last record: nothing to show or remember
    try {
        const QVariant satznr = schnittstelle.Field(QStringLiteral("satznr"));
        if (setCaption)
            setCaption(satznr.toString());
        // The caption is already set at this point, so it follows the record during start-up too;
        // only the storing is skipped.
        if (Variablen::bProgInit)
            return true; // start-up is still filling the controls
        defaults.Edit();
        defaults.setField(QStringLiteral("schnittstelle"), satznr.toInt());
        defaults.Update();
        return true;
    } catch (const VarnuError& e) {
        qCWarning(lcLink) << "profile not remembered:" << e.number << e.description;
        // A failure after Edit leaves the record in edit mode, so the pending change is dropped.
        if (defaults.isEditing())
            defaults.CancelUpdate();
        return false;
    }
}
