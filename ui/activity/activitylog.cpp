/*
 * Keeps a bounded list of time-stamped entries and tells views about each new entry and each clear
 * through signals. The clock can be swapped, so tests get fixed time stamps.
 */
#include "activitylog.h"

namespace {

// Gives the static format a translation context named ActivityLog without needing an object.
struct ActivityLogTr
{
    Q_DECLARE_TR_FUNCTIONS(ActivityLog)
};

} // namespace

ActivityLog::ActivityLog(QObject* parent)
    : QObject(parent), now([] { return QDateTime::currentDateTime(); })
{
}

void ActivityLog::record(Outcome outcome, const QString& text)
{
    // The time is read before the repeat check, so the two-second window runs from the previous
    // entry's stamp to now.
    const QDateTime time = now();
    // One failure often reaches the window twice (the firmware window's text and the error box):
    // the same failure right after itself is not repeated.
    if (outcome == Outcome::Failure && !lines.isEmpty() &&
        lines.last().outcome == Outcome::Failure && lines.last().text == text &&
        lines.last().time.secsTo(time) <= kRepeatWindowSeconds)
        return;
    // Once 10000 entries are kept, adding one more drops the oldest first.
    if (lines.size() >= kMaxEntries)
        lines.removeFirst();
    lines.append(Entry{time, outcome, text});
    // The signal passes the stored entry, so listeners see exactly what was kept.
    emit recorded(lines.last());
}

QString ActivityLog::format(const Entry& entry)
{
    const QString stamp = entry.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString text = entry.outcome == Outcome::Failure
                             ? ActivityLogTr::tr("Error: %1").arg(entry.text)
                             : entry.text;
    return stamp + QStringLiteral("  ") + text;
}

QString ActivityLog::text() const
{
    QString all;
    for (const Entry& entry : lines)
        all += format(entry) + QLatin1Char('\n');
    return all;
}

void ActivityLog::clear()
{
    lines.clear();
    emit cleared();
}

void ActivityLog::setClock(std::function<QDateTime()> clock)
{
    now = std::move(clock);
}
