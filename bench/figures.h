#pragma once

#include <QString>

// The benchmarks' output: one line per measured figure, "figure NAME VALUE UNIT", which
// scripts/bench collects over several runs and reduces to medians. Everything else a program
// prints is commentary.
namespace Figures {

// Keeps the figures apart from what the measured code itself writes to standard output: the
// figures go to the original standard output, the program's own prints to /dev/null.
void takeStandardOutput();

void print(const QString& name, double value, const char* unit);
void note(const QString& text);

} // namespace Figures
