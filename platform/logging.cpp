/*
 * Switches off varnu.* debug and info through Qt's filter rules.
 */
#include "logging.h"

#include <QLoggingCategory>

namespace Logging {

void quietByDefault() { QLoggingCategory::setFilterRules(QStringLiteral("varnu.*.debug=false\nvarnu.*.info=false")); }

} // namespace Logging
