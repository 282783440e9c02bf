#pragma once
// The reposition of ctlComData: the caption shows the profile number, and after start-up the
// profile in use is remembered in Default.schnittstelle.
#include <QString>
#include <functional>

class Recordset;

// schnittstelle: the records of ctlComData; defaults: table Default. Returns false when the
// profile could not be remembered (the failure is logged; moving on is still possible).
bool ctlComData_Reposition(const Recordset& schnittstelle, Recordset& defaults,
                           const std::function<void(const QString& caption)>& setCaption);
