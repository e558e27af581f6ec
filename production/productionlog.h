/*
 * Declares the production and journal logging categories for other files.
 */
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcProduction)
Q_DECLARE_LOGGING_CATEGORY(lcJournal)
