/*
 * Wraps a DeviceExchanger and a local event loop into one command-line run. The constructor wires
 * the link's signals: user texts go to the error stream, the first connection starts a 2000 ms
 * state poll and fires the stored action, and a lost link or exchange error ends the run with
 * CtlNoDevice unless disconnects are expected. run() starts the search, spins the loop until
 * finish() quits it, then stops polling and disconnects. waitUntil() defers a step until a queued
 * check passes after an answered request.
 */
#include "ctlsession.h"

#include "portdiscovery.h"
#include "settingsimage.h"

#include <memory>

namespace {
constexpr int kStatePollInterval = 2000;
} // namespace

CtlSession::CtlSession(QTextStream& out, QTextStream& err, QObject* parent)
    : QObject(parent), output(out), errors(err)
{
    stateTimer.setInterval(kStatePollInterval);
    // Each tick asks the link for a fresh state read.
    connect(&stateTimer, &QTimer::timeout, &exchanger, &DeviceExchanger::LoadState);

    // The link's texts are messages, kept apart from the results on standard output.
    auto message = [this](const QString& text) { printMessage(text); };
    connect(&exchanger, &DeviceExchanger::InfoMessage, this, message);
    connect(&exchanger, &DeviceExchanger::ErrorMessage, this, message);
    connect(&exchanger, &DeviceExchanger::FWUpdMessage, this, message);
    connect(&exchanger, &DeviceExchanger::ExchangeError, this, [this](const QString& text) {
        printMessage(text);
        if (!expectDisconnects)
            finish(CtlNoDevice);
    });
    connect(&exchanger, &DeviceExchanger::DeviceConnected, this, [this](EDeviceType) {
        // The isActive check keeps a repeated DeviceConnected from restarting the timer and
        // sending an extra LoadState.
        if (!stateTimer.isActive()) {
            stateTimer.start();
            exchanger.LoadState();
        }
        // connectedOnce makes the command action run a single time, even if the device connects
        // again.
        if (!connectedOnce) {
            connectedOnce = true;
            if (connectedAction)
                connectedAction();
        }
    });
    connect(&exchanger, &DeviceExchanger::DeviceDisconnected, this, [this] {
        stateTimer.stop();
        if (!expectDisconnects)
            finish(CtlNoDevice);
    });
}

void CtlSession::printMessage(const QString& text)
{
    // A failed firmware step is told to the firmware window and as an error; once is enough.
    if (text == lastMessage)
        return;
    // Only back-to-back repeats are dropped: "A, A, B" prints A and B, while "A, B, A" prints all
    // three.
    lastMessage = text;
    errors << text << Qt::endl;
}

bool CtlSession::startSearch()
{
    // A model given with setModel overrides the global device type; -1 leaves it as it is.
    if (assumedModel >= 0)
        currentDeviceType = uint8_t(assumedModel);
    if (currentDeviceType == WQ) {
        if (portPath.isEmpty()) {
            errors << "Model 36 is connected through a port chosen by the user: give --port PATH"
                   << Qt::endl;
            return false;
        }
        return exchanger.SearchDevice(portPath);
    }
    // For the other models a given port replaces the port list with that single path, so the
    // search tries only it.
    if (!portPath.isEmpty()) {
        const QString path = portPath;
        setPortLister([path] { return QList<PortCandidate>{devicePort(path)}; });
    }
    return exchanger.SearchDevice(QString());
}

int CtlSession::run(const std::function<void()>& onConnected)
{
    connectedAction = onConnected;
    if (!startSearch()) {
        // If a signal during the search already called finish(), its status stands; otherwise
        // model WQ without a port is a usage error and any other failure means no device.
        if (!done) {
            errors << "No device found" << Qt::endl;
            exitStatus =
                currentDeviceType == WQ && portPath.isEmpty() ? CtlUsageError : CtlNoDevice;
        }
        return exitStatus;
    }
    // QEventLoop::quit() before exec() has no effect, so exec() here would never return if
    // finish() had already run.
    if (!done)
        loop.exec();
    stateTimer.stop();
    exchanger.Disconnect();
    return exitStatus;
}

void CtlSession::finish(int status)
{
    // Only the first call counts: its status is the one run() returns.
    if (done)
        return;
    done = true;
    exitStatus = status;
    loop.quit();
}

void CtlSession::waitUntil(const std::function<bool()>& check, const std::function<void()>& then)
{
    if (check()) {
        then();
        return;
    }
    // Checked again after each answered request, once the link has finished handling the reply.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        &exchanger, &DeviceExchanger::RequestAnswered, this,
        [connection, check, then] {
            if (!check())
                return;
            // The connection is dropped before then() runs, so then() runs only once even if it
            // triggers more answers.
            QObject::disconnect(*connection);
            then();
        },
        Qt::QueuedConnection);
}
