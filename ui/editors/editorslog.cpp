/*
 * Defines the logging category "tarn.ui.editors" for the editors' messages.
 */
#include "editorslog.h"

Q_LOGGING_CATEGORY(lcEditors, "tarn.ui.editors")
