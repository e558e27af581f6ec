#pragma once

#include <QFile>
#include <QMutex>
#include <QString>
#include <QStringList>

// The log file of this run in the user's state folder, one file per run, the newest few runs
// kept. A run's file never grows past its limit: when it would, its older half is dropped and a
// line says so, so the end of a long run (where the trouble usually is) stays.
class RunLog
{
public:
    static constexpr int kKeptRuns = 5;
    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;

    // ~/.local/state/tarn-configurator, or $XDG_STATE_HOME/tarn-configurator.
    static QString defaultFolder();

    // Opens a new file in `folder` (created when missing) and removes the oldest runs' files.
    // A folder that cannot be written leaves the log closed; the program runs without it.
    explicit RunLog(const QString& folder = defaultFolder(), qint64 maxBytes = kMaxBytes,
                    int keptRuns = kKeptRuns);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    bool isOpen() const;
    QString path() const;
    QString folder() const { return directory; }
    // The files of earlier runs, newest first (this run's file not included).
    QStringList previousRuns() const;

    // Appends one line (a line end is added); safe from any thread.
    void write(const QString& line);

    // The run log the program writes, if any (for the diagnostic report).
    static RunLog* active();
    static void setActive(RunLog* log);

private:
    QStringList runFiles() const;
    void dropOlderHalf();

    QString directory;
    qint64 maxBytes;
    mutable QMutex mutex;
    QFile file;
};
