#pragma once

#include "ctlcommands.h"

#include <QByteArray>
#include <QList>
#include <QTextStream>

// What a line run does to each device.
enum class LineWork
{
    Provision, // tarnctl provision: settings (and firmware), then the tests of --test
    Test,      // tarnctl test: the checks of a test profile alone
};

// tarnctl provision, test, history and journal: the production line from the command line. Each
// takes the arguments after its command name and returns the exit status.
int runProvision(const CtlOptions& options, QList<QByteArray> args, QTextStream& out,
                 QTextStream& err, int outputFd, LineWork work);
int runHistory(QList<QByteArray> args, QTextStream& out, QTextStream& err);
int runJournal(QList<QByteArray> args, QTextStream& out, QTextStream& err);
