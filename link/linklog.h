#pragma once

#include <QLoggingCategory>

#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcLink)

// A debug line of the link as it stands.
void linkLog(const char* text);
// A debug line followed by a number, one space apart (none added after a text ending in a space).
void linkLog(const char* text, qint64 value);

// The link's two texts for standard output (the settings read and the important-settings read
// starting), without a line end. A program may route them elsewhere; by default they are
// written to standard output.
using LinkConsole = std::function<void(const char* text)>;
void setLinkConsole(LinkConsole console);
void linkConsoleText(const char* text);
