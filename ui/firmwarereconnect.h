#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class DeviceExchanger;

// After a firmware update the device restarts with its new firmware and the link has closed the
// port. This looks for the device again, a few times while it starts, so the window shows it
// with its new version without the user connecting by hand.
class FirmwareReconnect : public QObject
{
    Q_OBJECT

public:
    // `search` starts a device search the way the Connect button does.
    FirmwareReconnect(DeviceExchanger* exchanger, std::function<void()> search,
                      QObject* parent = nullptr);

    bool isWaiting() const { return timer.isActive(); }

private:
    void firmwarePercent(int percent);
    void attempt();

    DeviceExchanger* exchanger;
    std::function<void()> search;
    QTimer timer;
    int attemptsLeft = 0;
};
