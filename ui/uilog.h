#pragma once

#include <QLoggingCategory>

// Diagnostics of the configurator window.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
