#pragma once
// What Linux tells about a serial device that cannot be opened: which processes hold it,
// whether the user lacks the device's group, whether it is a pseudo-terminal. The texts are
// German, shown beside the classic port messages and written to the log.
#include <QString>
#include <QStringList>

namespace PortDiagnosis {

// "name (PID n)" of every process that has the device open (from /proc), this one included.
[[nodiscard]] QStringList holders(const QString& device);

// A pseudo-terminal (the virtual terminal's link): parity, 7 data bits and RTS do not apply.
[[nodiscard]] bool isPty(const QString& device);

// The causes, one sentence each; empty when Linux shows nothing particular.
[[nodiscard]] QString missingHint(const QString& device);
[[nodiscard]] QString inUseHint(const QString& device);
[[nodiscard]] QString permissionHint(const QString& device);
// Removes the lock file of the device when the process it names lives but does not hold the
// device; true when there was such a lock. A lock of this process or of a holder stays.
[[nodiscard]] bool removeOrphanedLock(const QString& device);

[[nodiscard]] QString vanishedHint(const QString& device);

} // namespace PortDiagnosis
