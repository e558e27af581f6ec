#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// What was done to the device and how it went, one time-stamped line per operation, for the
// engineer's service report. Lines are kept in the language the window had when they were
// recorded. Callers pass texts they made themselves: secret values (passwords) are never put in.
class ActivityLog : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        Info,    // something happened (connected, file saved, command sent)
        Success, // a device operation ended well
        Failure, // an operation failed; the text says why
    };
    struct Entry
    {
        QDateTime time;
        Outcome outcome = Outcome::Info;
        QString text;
    };

    // Oldest lines go first once this many are kept; a session never comes near it.
    static constexpr int kMaxEntries = 10000;
    // A failure with the text of the one just before, within this time, is the same failure.
    static constexpr int kRepeatWindowSeconds = 2;

    explicit ActivityLog(QObject* parent = nullptr);

    void record(Outcome outcome, const QString& text);
    void info(const QString& text) { record(Outcome::Info, text); }
    void success(const QString& text) { record(Outcome::Success, text); }
    void failure(const QString& text) { record(Outcome::Failure, text); }

    const QList<Entry>& entries() const { return lines; }
    // One entry as the log shows it: "2025-03-02 14:05:09  text", failures with "Error: ".
    static QString format(const Entry& entry);
    // Every entry, one per line.
    QString text() const;
    void clear();

    // Source of the time stamps; tests pin it.
    void setClock(std::function<QDateTime()> now);

signals:
    void recorded(const ActivityLog::Entry& entry);
    void cleared();

private:
    QList<Entry> lines;
    std::function<QDateTime()> now;
};
