#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdio>

class LogMasker;
class RunLog;

// Where the program's log messages go. Every message goes, secrets masked, to the run log; the
// terminal gets warnings and errors only, unless the user asked for more: --verbose, or log
// rules of their own in QT_LOGGING_RULES (which then also decide what is logged at all).
class LogRouter
{
public:
    struct Policy
    {
        bool terminalDebug = false; // debug and info lines on the terminal too
    };
    // The policy for a run: --verbose given, or QT_LOGGING_RULES set in the environment.
    static Policy policyFor(bool verbose);

    LogRouter(RunLog* log, LogMasker* masker, Policy policy, FILE* terminal = stderr);
    ~LogRouter();
    LogRouter(const LogRouter&) = delete;
    LogRouter& operator=(const LogRouter&) = delete;

    // Becomes the process's message handler until destroyed (or until another router is
    // installed); the handler before it is put back then.
    void install();

    void route(QtMsgType type, const QMessageLogContext& context, const QString& message);

    // A run log line: "2025-03-02 14:05:09.123 D tarn.link: Device found".
    static QString fileLine(QtMsgType type, const char* category, const QString& message);

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    RunLog* log;
    LogMasker* masker;
    Policy policy;
    FILE* terminal;
    bool installed = false;
    QtMessageHandler previous = nullptr;
};
