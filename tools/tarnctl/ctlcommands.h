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
int runWrite(const CtlOptions& options, const FilePath& file, bool force, bool verify,
             QTextStream& out, QTextStream& err);

// What `diff` compares: the device with `first`, or `first` with `second`.
struct DiffRequest
{
    FilePath first;
    FilePath second; // empty: compare the connected device with `first`
    bool json = false;
    bool showSecrets = false;
};
int runDiff(const CtlOptions& options, const DiffRequest& request, QTextStream& out,
            QTextStream& err);
int runJson(const CtlOptions& options, const FilePath& file, QTextStream& out, QTextStream& err);
int runCommand(const CtlOptions& options, const QString& command, QTextStream& out,
               QTextStream& err);
int runPassword(const CtlOptions& options, const QString& password, QTextStream& out,
                QTextStream& err);
int runFirmware(const CtlOptions& options, const FilePath& file, QTextStream& out,
                QTextStream& err);
