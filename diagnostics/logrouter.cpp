/*
 * Routes every Qt message through one installed LogRouter. The static handler forwards each
 * message to the instance in s_installed, which masks it once and writes the same masked text to
 * the run log and, when the policy allows, to the terminal.
 */
#include "logrouter.h"

#include "logmasker.h"
#include "runlog.h"

#include <QDateTime>

namespace {

LogRouter* s_installed = nullptr;

char levelLetter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return 'D';
    case QtInfoMsg:
        return 'I';
    case QtWarningMsg:
        return 'W';
    case QtCriticalMsg:
        return 'C';
    case QtFatalMsg:
        return 'F';
    }
    return '?';
}

} // namespace

LogRouter::Policy LogRouter::policyFor(bool verbose)
{
    Policy policy;
    // Any non-empty QT_LOGGING_RULES counts as asking for debug output on the terminal.
    policy.terminalDebug = verbose || !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES");
    return policy;
}

LogRouter::LogRouter(RunLog* log, LogMasker* masker, Policy policy, FILE* terminal)
    : log(log), masker(masker), policy(policy), terminal(terminal)
{
}

LogRouter::~LogRouter()
{
    // Restores the earlier handler only while this router is still the installed one; a router
    // replaced by a later install leaves the newer handler in place.
    if (installed && s_installed == this) {
        qInstallMessageHandler(previous);
        s_installed = nullptr;
    }
}

void LogRouter::install()
{
    s_installed = this;
    previous = qInstallMessageHandler(&LogRouter::handler);
    installed = true;
}

void LogRouter::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (s_installed)
        s_installed->route(type, context, message);
}

QString LogRouter::fileLine(QtMsgType type, const char* category, const QString& message)
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")) +
           QLatin1Char(levelLetter(type)) + QLatin1Char(' ') +
           QLatin1String(category ? category : "default") + QStringLiteral(": ") + message;
}

void LogRouter::route(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString masked = masker ? masker->mask(message) : message;
    if (log)
        log->write(fileLine(type, context.category, masked));
    // Warning, critical and fatal messages always reach the terminal; debug and info messages do
    // so only with terminalDebug.
    const bool chatty = type == QtDebugMsg || type == QtInfoMsg;
    if (terminal && (!chatty || policy.terminalDebug)) {
        const QString line = qFormatLogMessage(type, context, masked);
        std::fprintf(terminal, "%s\n", line.toLocal8Bit().constData());
        std::fflush(terminal);
    }
}
