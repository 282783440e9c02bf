/*
 * Defines the category varnu.macros, under which SaveMakro logs its failures.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcMacros, "varnu.macros")
