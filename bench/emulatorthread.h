#pragma once

#include <QSemaphore>
#include <QString>
#include <QThread>

#include <ctime>
#include <functional>

class DeviceEmulator;

// How the emulated device of a benchmark is set up.
struct EmulatorSetup
{
    uint8_t model = 33;
    int baud = 0;                 // 0: unpaced
    int expectedFirmwareSize = 0; // bootloader ends a reception at this size (0: on a quiet line)
};

// The emulated device on a thread of its own, so that the configurator's thread pays only for the
// configurator and each side's CPU time can be read apart.
class EmulatorThread : public QThread
{
public:
    explicit EmulatorThread(const EmulatorSetup& setup);
    ~EmulatorThread() override;

    // Starts the thread and waits until the pseudo-terminal is open.
    bool startEmulator();
    QString slavePath() const { return m_path; }

    // Runs `work` on the emulator's thread and waits for it.
    void call(const std::function<void(DeviceEmulator&)>& work);

    // CPU time the emulator's thread has used so far.
    int64_t cpuNs() const;

protected:
    void run() override;

private:
    EmulatorSetup m_setup;
    QString m_path;
    DeviceEmulator* m_device = nullptr;
    clockid_t m_clock = CLOCK_THREAD_CPUTIME_ID;
    QSemaphore m_ready;
    bool m_started = false;
};
