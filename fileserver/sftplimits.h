#pragma once

#include <QMetaType>
#include <QVariant>

#include <chrono>
#include <functional>

// The bounds of a file-server session. The first two can be set in the application configuration
// (keys "fileServerTimeout", in seconds, and "fileServerMaxEntries"); tests shorten the times.
struct SftpLimits
{
    // How long any step (connecting, logging in, opening, one read) may go without progress
    // before the session is given up.
    std::chrono::milliseconds silence{15000};
    // Entries read from one directory; the rest of a longer listing is not read.
    int maxEntries = 50000;
    // How long a step may go on after the user stopped the operation before the session is cut.
    std::chrono::milliseconds stopGrace{800};
    // Bytes taken from a file whose size the server does not tell.
    quint64 maxUnknownSize = quint64(64) << 20;

    static const char* const timeoutKey;
    static const char* const maxEntriesKey;

    // Reads the configurable limits through a getter that returns an invalid QVariant for keys
    // that are not set; values out of a sane range are ignored.
    static SftpLimits fromConfig(const std::function<QVariant(const QString&)>& getter);
};

Q_DECLARE_METATYPE(SftpLimits)
