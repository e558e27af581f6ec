#pragma once

#include "deviceexchanger.h"

#include <QEventLoop>
#include <QObject>
#include <QTextStream>
#include <QTimer>
#include <functional>

enum CtlExit
{
    CtlOk = 0,
    CtlUsageError = 1,    // usage, file or format error
    CtlNoDevice = 2,      // no device, port busy or link lost
    CtlRefused = 3,       // access denied, wrong password, too many attempts
    CtlDeviceFailure = 4, // settings not saved or not taken, firmware failed, flash corrupted,
                          // not supported
    CtlDiffer = 5,        // diff: the settings differ
};

// One command-line session with a device: connects the way the window does (including the
// state poll every 2 000 ms while connected), prints the link's user texts, and ends with an
// exit status.
class CtlSession : public QObject
{
    Q_OBJECT

public:
    CtlSession(QTextStream& out, QTextStream& err, QObject* parent = nullptr);

    void setPort(const QString& port) { portPath = port; }
    void setModel(int model) { assumedModel = model; }

    DeviceExchanger& link() { return exchanger; }
    QTextStream& out() { return output; }
    QTextStream& err() { return errors; }

    // Connects, runs `onConnected` once the device has identified itself, and returns the exit
    // status passed to finish().
    int run(const std::function<void()>& onConnected);
    void finish(int status);
    bool finished() const { return done; }

    // While set, a closed link (bootloader jump, end of upload) does not end the session.
    void setExpectDisconnects(bool expect) { expectDisconnects = expect; }

    // Runs `then` once `check` holds: at once, or after the link's answer that makes it hold.
    void waitUntil(const std::function<bool()>& check, const std::function<void()>& then);

private:
    bool startSearch();
    void printMessage(const QString& text);

    QTextStream& output;
    QTextStream& errors;
    DeviceExchanger exchanger;
    QTimer stateTimer;
    QEventLoop loop;
    QString portPath;
    QString lastMessage;
    int assumedModel = -1;
    int exitStatus = CtlOk;
    bool done = false;
    bool connectedOnce = false;
    bool expectDisconnects = false;
    std::function<void()> connectedAction;
};
