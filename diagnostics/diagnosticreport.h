#pragma once

#include <QString>
#include <QStringList>

// The diagnostic report a support engineer asks for, as one UTF-8 text file: program, Qt and
// system versions, the serial ports and whether this user may open them, what the window knows
// (connection, language, platform), the activity log, the application configuration with its
// secrets removed, and the run logs (secrets already masked when they were written).
class DiagnosticReport
{
public:
    // The tail of an earlier run's log that goes into the report.
    static constexpr qint64 kPreviousRunBytes = 256 * 1024;

    struct Inputs
    {
        QString programName;      // "tarn-configurator"
        QStringList windowFacts;  // "Connection: ...", "Language: ...", one line each
        QString activityLog;      // the activity log's text
        QString configPath;       // settings.cfg as the window uses it
        QString currentLog;       // this run's log file
        QStringList previousLogs; // earlier runs, newest first
        QStringList secrets;      // values that must not appear anywhere in the report
    };

    static QString build(const Inputs& inputs);

    // Parts of the report, each a block of lines.
    static QString programSection(const QString& programName);
    static QString systemSection();
    static QString portsSection();
    // The configuration as "key = value" lines; values of password-like keys are replaced.
    static QString configSection(const QString& configPath);
    // A file's text, or its last `maxBytes` (from a whole line) with a note that it was cut.
    static QString fileTail(const QString& path, qint64 maxBytes);
};
