#pragma once

#include "deviceexchanger.h"

#include <QEventLoop>
#include <QTimer>

#include "benchclock.h"

// The configurator's link as the window uses it, pointed at an emulated device: the port is
// offered to port discovery with the device's USB identity, so the real search code runs.
class ExchangerSession
{
public:
    ExchangerSession();
    ~ExchangerSession();

    DeviceExchanger& link() { return m_link; }

    // Searches and identifies the device of `model` on `path`; true once DeviceConnected came.
    bool connectTo(const QString& path, uint8_t model);
    void disconnect();

    // Runs the event loop until `signal` fires: the monotonic time it fired at, or -1 on time-out.
    template <typename Signal> int64_t waitFor(Signal signal, int timeoutMs)
    {
        QEventLoop loop;
        int64_t firedAt = -1;
        const QMetaObject::Connection connection = QObject::connect(&m_link, signal, &loop, [&] {
            firedAt = BenchClock::monotonicNs();
            loop.quit();
        });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(connection);
        return firedAt;
    }

    // Runs the event loop until no request is queued or in flight.
    bool waitUntilQuiet(int timeoutMs);
    // Runs the event loop for a while.
    static void spin(int ms);

private:
    DeviceExchanger m_link;
};
