/*
 * Defines the logging category that the file-server code logs under.
 */
#include "fileserverlog.h"

Q_LOGGING_CATEGORY(lcFileServer, "tarn.fileserver")
