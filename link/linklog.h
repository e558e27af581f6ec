#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLink)

// A debug line of the link as it stands.
void linkLog(const char* text);
// A debug line followed by a number, one space apart (none added after a text ending in a space).
void linkLog(const char* text, qint64 value);
