/*
 * Supplies the two calibration commands; the page sends the second only after the user confirms.
 */
#include "touchcal.h"

#include "link/variablen.h"

namespace Sonstiges {

QByteArray TouchCalibrateCommand() { return Variablen::sESC + "PC"; }
QByteArray TouchStoreCommand() { return Variablen::sESC + "EWP"; }

} // namespace Sonstiges
