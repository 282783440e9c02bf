/*
 * Defines the Qt logging category that the graphics code writes its messages to.
 */
#include "logging.h"
Q_LOGGING_CATEGORY(lcGraphics, "varnu.graphics")
