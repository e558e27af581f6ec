/*
 * Reads the two configurable session limits through a getter supplied by the caller. Each limit
 * keeps its default unless the configured value is a whole number within its range.
 */
#include "sftplimits.h"

#include "fileserverlog.h"

const char* const SftpLimits::timeoutKey = "fileServerTimeout";
const char* const SftpLimits::maxEntriesKey = "fileServerMaxEntries";

namespace {

// The configured whole number for `key` if it lies in [low, high]; `fallback` otherwise.
int configured(const std::function<QVariant(const QString&)>& getter, const char* key, int low,
               int high, int fallback)
{
    // A missing getter behaves like an empty configuration.
    const QVariant value = getter ? getter(QLatin1String(key)) : QVariant();
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const int number = value.toInt(&ok);
    // Non-numbers and out-of-range numbers, such as 0 seconds, are logged and replaced by the
    // default.
    if (ok && number >= low && number <= high)
        return number;
    qCWarning(lcFileServer) << "Configuration value ignored:" << key << value;
    return fallback;
}

} // namespace

SftpLimits SftpLimits::fromConfig(const std::function<QVariant(const QString&)>& getter)
{
    SftpLimits limits;
    // The configuration holds whole seconds: the 15000 ms default becomes 15, and the chosen value
    // is turned back into milliseconds.
    const int defaultSeconds = int(limits.silence.count() / 1000);
    limits.silence = std::chrono::seconds(configured(getter, timeoutKey, 1, 3600, defaultSeconds));
    limits.maxEntries = configured(getter, maxEntriesKey, 1, 10000000, limits.maxEntries);
    return limits;
}
