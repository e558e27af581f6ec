#pragma once

#include "ctlcommands.h"

#include <QByteArray>
#include <QList>
#include <QTextStream>

// tarnctl provision, history and journal: the production line from the command line. Each takes
// the arguments after its command name and returns the exit status.
int runProvision(const CtlOptions& options, QList<QByteArray> args, QTextStream& out,
                 QTextStream& err, int outputFd);
int runHistory(QList<QByteArray> args, QTextStream& out, QTextStream& err);
int runJournal(QList<QByteArray> args, QTextStream& out, QTextStream& err);
