/*
 * Defines the logging categories for production runs and their journal.
 */
#include "productionlog.h"

Q_LOGGING_CATEGORY(lcProduction, "tarn.production")
Q_LOGGING_CATEGORY(lcJournal, "tarn.journal")
