#pragma once

#include "ctlcommands.h"

#include <QByteArray>
#include <QList>
#include <QTextStream>

// tarnctl label: a device's label printed or written to a PDF or PNG file, and journalled.
int runLabel(const CtlOptions& options, QList<QByteArray> args, QTextStream& out, QTextStream& err);
