#include "emulatorthread.h"

#include "deviceemulator.h"

#include <pthread.h>

namespace {
constexpr int kQuietLineEndMs = 4000;
} // namespace

EmulatorThread::EmulatorThread(const EmulatorSetup& setup) : m_setup(setup) {}

EmulatorThread::~EmulatorThread()
{
    quit();
    wait();
}

bool EmulatorThread::startEmulator()
{
    start();
    m_ready.acquire();
    return m_started;
}

void EmulatorThread::call(const std::function<void(DeviceEmulator&)>& work)
{
    if (!m_device)
        return;
    QMetaObject::invokeMethod(
        m_device, [this, &work] { work(*m_device); }, Qt::BlockingQueuedConnection);
}

int64_t EmulatorThread::cpuNs() const
{
    timespec used = {};
    ::clock_gettime(m_clock, &used);
    return int64_t(used.tv_sec) * 1000000000 + used.tv_nsec;
}

void EmulatorThread::run()
{
    DeviceEmulator device(m_setup.model);
    device.setPaceBaud(m_setup.baud);
    device.setExpectedFirmwareSize(m_setup.expectedFirmwareSize);
    // With the size known, the end of a reception is its size. The quiet-line end (100 ms by
    // default) would otherwise end a chunked upload early whenever this shared machine holds the
    // configurator back that long between two chunks.
    if (m_setup.expectedFirmwareSize > 0)
        device.setFirmwareIdleGap(kQuietLineEndMs);
    m_started = device.start();
    ::pthread_getcpuclockid(::pthread_self(), &m_clock);
    m_path = device.slavePath();
    m_device = &device;
    m_ready.release();
    if (m_started)
        exec();
    m_device = nullptr;
    device.stop();
}
