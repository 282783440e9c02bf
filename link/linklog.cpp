/*
 * Defines the category under which the link code logs.
 */
#include "linklog.h"

Q_LOGGING_CATEGORY(lcLink, "varnu.link")
