#pragma once
// How much the program's log categories (varnu.*) print: warnings and worse unless the user
// asks for more with QT_LOGGING_RULES (or a qtlogging.ini), as with any Qt program.
namespace Logging {

// Called first in main(): debug and info lines of varnu.* are off. Rules from
// QT_LOGGING_RULES and QT_LOGGING_CONF are applied after these and win.
void quietByDefault();

} // namespace Logging
