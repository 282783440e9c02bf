#include "featurethreshold.h"

#include "platform/numeric.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"

// Kept apart from the pure rule so that the rule needs no database.
bool NewerVariant(FeatureThreshold which, double version)
{
    Recordset optionen(QStringLiteral("Optionen"));
    if (!optionen.hasCurrent())
        throw VarnuError(ErrNo::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    const QVariant t = optionen.Field(ThresholdField(which));
    if (t.isNull())
        throw VarnuError(ErrNo::InvalidUseOfNull, QStringLiteral("Unzulässige Verwendung von Null"));
    return NewerVariant(which, version, Val(t.toString()));
}
