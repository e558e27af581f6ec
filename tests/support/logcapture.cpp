/*
 * Captures log messages into one shared line list guarded by a mutex, by installing a category
 * filter and a message handler that chain to the ones found at construction; the destructor puts
 * those back. The filter switches debug output on for the captured categories, and the handler
 * records matching messages and decides whether they also reach the previous handler.
 */
#include "logcapture.h"

LogCapture::LogCapture(const char* category)
{
    s_category = category;
    clear();
    // installFilter runs the filter at once on every existing category, so debug lines are already
    // enabled before the handler sees a message.
    s_previousFilter = QLoggingCategory::installFilter(&LogCapture::filter);
    s_previousHandler = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(s_previousHandler);
    QLoggingCategory::installFilter(s_previousFilter);
    s_previousFilter = nullptr;
    s_previousHandler = nullptr;
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&s_mutex);
    return s_lines;
}

bool LogCapture::contains(const QString& text) const
{
    for (const QString& line : lines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

int LogCapture::count(const QString& line) const
{
    return lines().count(line);
}

void LogCapture::clear()
{
    QMutexLocker lock(&s_mutex);
    s_lines.clear();
}

bool LogCapture::captures(const char* category)
{
    // With no category set, every message is captured, including one whose context has no category
    // name.
    return !s_category || (category && qstrcmp(category, s_category) == 0);
}

void LogCapture::filter(QLoggingCategory* category)
{
    // The previous filter runs first so its settings stand, and only the debug level is then
    // switched on over them.
    if (s_previousFilter)
        s_previousFilter(category);
    const char* name = category->categoryName();
    if (s_category ? qstrcmp(name, s_category) == 0 : qstrncmp(name, "tarn.", 5) == 0)
        category->setEnabled(QtDebugMsg, true);
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (captures(context.category)) {
        QMutexLocker lock(&s_mutex);
        s_lines.append(message);
    }
    // The lines of the one category asked for stay out of the test output; with no category the
    // test framework sees everything too (its expected-message checks among them).
    if (s_category && captures(context.category))
        return;
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}
