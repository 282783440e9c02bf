#pragma once
// Logging category of the terminal settings pages.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSettings)
