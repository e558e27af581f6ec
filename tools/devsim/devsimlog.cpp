/*
 * Defines the logging category the emulator's diagnostics are written to.
 */
#include "devsimlog.h"

Q_LOGGING_CATEGORY(lcDevsim, "tarn.devsim")
