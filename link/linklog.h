#pragma once
// Logging category of the terminal link (transport, port management).
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLink)
