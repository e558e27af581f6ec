/*
 * When the link reports a finished upload, a single-shot timer first waits for the device to
 * restart. It then runs a limited number of search attempts, each followed by a retry wait. A
 * device connection stops the timer.
 */
#include "firmwarereconnect.h"

#include "deviceexchanger.h"
#include "windowtimings.h"

FirmwareReconnect::FirmwareReconnect(DeviceExchanger* exchanger, std::function<void()> search,
                                     QObject* parent)
    : QObject(parent), exchanger(exchanger), search(std::move(search))
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &FirmwareReconnect::attempt);
    connect(exchanger, &DeviceExchanger::FWUpdPercent, this, &FirmwareReconnect::firmwarePercent);
    connect(exchanger, &DeviceExchanger::DeviceConnected, &timer, &QTimer::stop);
}

void FirmwareReconnect::firmwarePercent(int percent)
{
    if (percent != 100)
        return;
    // Every finished upload starts a fresh count of attempts.
    attemptsLeft = windowTimings().firmwareReconnectAttempts;
    timer.start(windowTimings().firmwareRestart);
}

void FirmwareReconnect::attempt()
{
    // Once the device is connected or no attempts are left, the timer is not started again, so the
    // retries end here.
    if (exchanger->isConnected() || attemptsLeft <= 0)
        return;
    --attemptsLeft;
    // A port that opened is being identified; a search that found nothing is tried again.
    if (!exchanger->isPortOpen())
        search();
    timer.start(windowTimings().firmwareReconnectRetry);
}
