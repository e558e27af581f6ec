/*
 * Hooks Qt logging twice while alive: a category filter that runs the earlier filter and then
 * forces tarn.fileserver debug on, and a message handler that records each message under a mutex
 * before passing it on. The hooks and the record are static members, so one instance at a time
 * fits, and its destructor restores the earlier filter and handler.
 */
#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

// While an instance lives, the file server's debug lines are on, whatever QT_LOGGING_RULES says,
// and every log message (from any thread) is recorded.
class LogCapture
{
public:
    LogCapture()
    {
        defaultFilter = QLoggingCategory::installFilter(filter);
        previousHandler = qInstallMessageHandler(record);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::installFilter(defaultFilter);
        defaultFilter = nullptr;
    }

    QStringList messages() const
    {
        QMutexLocker lock(&mutex);
        return recorded;
    }

private:
    static void filter(QLoggingCategory* category)
    {
        // The earlier filter runs first so that the forced debug setting comes last and wins.
        if (defaultFilter)
            defaultFilter(category);
        if (qstrcmp(category->categoryName(), "tarn.fileserver") == 0)
            category->setEnabled(QtDebugMsg, true);
    }
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            QMutexLocker lock(&mutex);
            recorded << message;
        }
        previousHandler(type, context, message);
    }

    static inline QLoggingCategory::CategoryFilter defaultFilter = nullptr;
    static inline QtMessageHandler previousHandler = nullptr;
    static inline QMutex mutex;
    static inline QStringList recorded;
};
