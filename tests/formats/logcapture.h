/*
 * Captures log messages through static state that every instance shares. The constructor empties
 * the stored lines, records the category name, and installs its own filter and message handler,
 * keeping the ones it replaces. The destructor puts those back in reverse order. A second capture
 * alive at the same time would overwrite the category and the saved filter and handler.
 */
#pragma once

#include <QLoggingCategory>
#include <QStringList>

// Collects the messages of one logging category, debug level included, while it lives; the
// category is switched on through a filter so the test environment's rules cannot hide it.
class LogCapture
{
public:
    explicit LogCapture(const char* category)
    {
        // Only the pointer is kept, so the name passed in must outlive the capture; a string
        // literal does.
        s_category = category;
        s_lines.clear();
        s_previousFilter = QLoggingCategory::installFilter(&LogCapture::filter);
        s_previousHandler = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(s_previousHandler);
        QLoggingCategory::installFilter(s_previousFilter);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Returns a copy, so callers can iterate it while new messages keep arriving.
    QStringList lines() const { return s_lines; }
    bool contains(const QString& text) const
    {
        for (const QString& line : s_lines) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private:
    static void filter(QLoggingCategory* category)
    {
        // The previous filter runs first so the environment's rules still apply, then debug is
        // forced on for the captured category only.
        if (s_previousFilter)
            s_previousFilter(category);
        if (qstrcmp(category->categoryName(), s_category) == 0)
            category->setEnabled(QtDebugMsg, true);
    }
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // Messages with no category or another category are dropped here, not passed to the
        // previous handler, so they never print while a capture lives.
        if (context.category && qstrcmp(context.category, s_category) == 0)
            s_lines.append(message);
    }

    static inline const char* s_category = nullptr;
    static inline QStringList s_lines;
    static inline QLoggingCategory::CategoryFilter s_previousFilter = nullptr;
    static inline QtMessageHandler s_previousHandler = nullptr;
};
