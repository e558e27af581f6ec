/*
 * Writes figure and note lines to a stream that is standard output until takeStandardOutput()
 * moves it.
 */
#include "figures.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

FILE*& out()
{
    static FILE* stream = stdout;
    return stream;
}

} // namespace

namespace Figures {

void takeStandardOutput()
{
    std::fflush(stdout);
    // The duplicate keeps the real output open after descriptor 1 points at /dev/null; if any step
    // fails, figures stay on standard output.
    const int copy = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (copy < 0 || null < 0)
        return;
    FILE* stream = ::fdopen(copy, "w");
    if (!stream)
        return;
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    out() = stream;
}

void print(const QString& name, double value, const char* unit)
{
    std::fprintf(out(), "figure %s %.6g %s\n", qPrintable(name), value, unit);
    // Flushed after each line so a figure is never held back in a buffer.
    std::fflush(out());
}

void note(const QString& text)
{
    std::fprintf(out(), "# %s\n", qPrintable(text));
    std::fflush(out());
}

} // namespace Figures
