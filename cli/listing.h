#pragma once
// What varnu.db holds, as tab-separated lines for scripts: one record per line, the header first.
#include "arguments.h"

#include <QStringList>

namespace Cli {

// Throws VarnuError when the table cannot be read.
[[nodiscard]] QStringList listing(ListWhat what);

} // namespace Cli
