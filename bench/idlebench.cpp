/*
 * Measures what staying connected to one emulated device costs. A timer asks the link for the
 * state every 2 s, as the window does, while the main loop spins for the given number of seconds.
 * The CPU time of this thread and of the emulator's thread is then set against the wall time, and
 * polls are counted through StateLoaded. The run counts as done only if at least one state
 * arrived.
 */
#include "idlebench.h"

#include "benchclock.h"
#include "emulatorthread.h"
#include "exchangersession.h"
#include "figures.h"

namespace {
constexpr int kStatePollMs = 2000; // the window's state poll
constexpr int kLineBaud = 115200;
} // namespace

bool IdleBench::run()
{
    EmulatorSetup setup;
    setup.model = m_model;
    setup.baud = kLineBaud;
    EmulatorThread emulator(setup);
    if (!emulator.startEmulator())
        return false;
    ExchangerSession session;
    if (!session.connectTo(emulator.slavePath(), m_model))
        return false;

    int polls = 0;
    QObject::connect(&session.link(), &DeviceExchanger::StateLoaded, [&polls] { ++polls; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &session.link(), &DeviceExchanger::LoadState);
    poll.start(kStatePollMs);

    // All three clocks are read after the poll timer has started, so connecting and setting up
    // fall outside the measured time.
    const int64_t emulatorStart = emulator.cpuNs();
    const int64_t cpuStart = BenchClock::threadCpuNs();
    const int64_t start = BenchClock::monotonicNs();
    ExchangerSession::spin(m_seconds * 1000);
    const double wallNs = double(BenchClock::monotonicNs() - start);
    const double cpuNs = double(BenchClock::threadCpuNs() - cpuStart);
    const double emulatorNs = double(emulator.cpuNs() - emulatorStart);
    poll.stop();

    Figures::print(QStringLiteral("idle.link.polls"), polls, "polls");
    Figures::print(QStringLiteral("idle.link.cpu_percent"), 100.0 * cpuNs / wallNs, "%");
    // qMax keeps the division defined when no state arrived, in which case the run also returns
    // false below.
    Figures::print(QStringLiteral("idle.link.cpu_ms_per_poll"), cpuNs / 1e6 / qMax(1, polls), "ms");
    Figures::print(QStringLiteral("idle.link.emulator_cpu_percent"), 100.0 * emulatorNs / wallNs,
                   "%");
    return polls > 0;
}
