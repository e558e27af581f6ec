#pragma once

#include "regularfile.h"

#include <QStringList>
#include <QTextStream>

struct CtlOptions
{
    QString port;
    int model = -1;
    int commandTimeout = 0;  // 0: the link's default
    int firmwareTimeout = 0; // 0: the link's defaults for the greeting and each progress report
};

// Each command returns the process exit status.
int runPorts(QTextStream& out);
int runIdentify(const CtlOptions& options, QTextStream& out, QTextStream& err);
int runState(const CtlOptions& options, bool json, QTextStream& out, QTextStream& err);
int runRead(const CtlOptions& options, const FilePath& file, QTextStream& out, QTextStream& err);
int runWrite(const CtlOptions& options, const FilePath& file, bool force, QTextStream& out,
             QTextStream& err);
int runJson(const CtlOptions& options, const FilePath& file, QTextStream& out, QTextStream& err);
int runCommand(const CtlOptions& options, const QString& command, QTextStream& out,
               QTextStream& err);
int runPassword(const CtlOptions& options, const QString& password, QTextStream& out,
                QTextStream& err);
int runFirmware(const CtlOptions& options, const FilePath& file, QTextStream& out,
                QTextStream& err);
