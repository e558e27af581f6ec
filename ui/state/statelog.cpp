/*
 * Defines the lcState logging category that the state panel and formatter log to.
 */
#include "statelog.h"

Q_LOGGING_CATEGORY(lcState, "tarn.ui.state")
