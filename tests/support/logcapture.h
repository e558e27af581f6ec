#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

// Records log messages while it lives, from any thread: those of one logging category, or of every
// category when none is given. The category's debug lines (every "tarn." category's, when none is
// given) are on whatever QT_LOGGING_RULES says. One capture at a time; create it inside a test
// function or initTestCase(), after the test framework has installed its own message handler.
class LogCapture
{
public:
    explicit LogCapture(const char* category = nullptr);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    // True when a line contains `text`.
    bool contains(const QString& text) const;
    // Number of lines equal to `line`.
    int count(const QString& line) const;
    void clear();

private:
    static void filter(QLoggingCategory* category);
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static bool captures(const char* category);

    static inline const char* s_category = nullptr;
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    static inline QLoggingCategory::CategoryFilter s_previousFilter = nullptr;
    static inline QtMessageHandler s_previousHandler = nullptr;
};
