#pragma once

#include "deviceprovisioner.h"
#include "journalrecord.h"

#include <QObject>
#include <QTextStream>
#include <QTimer>

#include <memory>

class ProvisionEngine;

// What `tarnctl provision` shows while it runs.
class ProvisionView : public QObject
{
    Q_OBJECT

public:
    enum class Kind
    {
        LiveTable, // a terminal: one row per port, redrawn in place
        Lines,     // a file or pipe: one line per event
        Json,      // one JSON object per finished device
    };

    static std::unique_ptr<ProvisionView>
    create(Kind kind, ProvisionEngine& engine, QTextStream& out, QTextStream& err, int terminalFd);

    // A line for people beside the devices (journal trouble, how to stop).
    virtual void note(const QString& text) = 0;
    // The line under the table (station mode: what it waits for).
    virtual void setFooter(const QString&) {}
    // Draws what is left to draw; nothing moves after this.
    virtual void close() {}

protected:
    explicit ProvisionView(ProvisionEngine& engine) : m_engine(engine) {}
    ProvisionEngine& m_engine;
};

// One line per check of a test run, for people: "  signal: ok, -93.5 dBm (expected at least ...)".
QStringList testLines(const JournalRecord& record);

// "ok", or the outcome and its message, as the table and the lines show a finished device.
QString resultText(const DeviceStatus& status);
