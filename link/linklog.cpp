/*
 * Debug lines go to the tarn.link logging category; console texts go through the installed
 * callback, or straight to standard output, flushed at once, when none is installed.
 */
#include "linklog.h"

#include <cstdio>

Q_LOGGING_CATEGORY(lcLink, "tarn.link")

namespace {

LinkConsole& installedConsole()
{
    static LinkConsole console;
    return console;
}

} // namespace

void linkLog(const char* text)
{
    qCDebug(lcLink).noquote() << text;
}

void linkLog(const char* text, qint64 value)
{
    QString line = QString::fromLatin1(text);
    // Example: "size =" and 5 give "size = 5", and "size = " with 5 gives the same line.
    if (!line.endsWith(QLatin1Char(' ')))
        line += QLatin1Char(' ');
    qCDebug(lcLink).noquote() << line + QString::number(value);
}

void setLinkConsole(LinkConsole console)
{
    installedConsole() = std::move(console);
}

void linkConsoleText(const char* text)
{
    if (const LinkConsole& console = installedConsole()) {
        console(text);
        return;
    }
    std::fputs(text, stdout);
    std::fflush(stdout);
}
