/*
 * Compares the cost per settings read of the DeviceExchanger link with that of a plain
 * stop-and-wait client on the same emulated device. The link reads all supported settings in
 * batches until at least `requests` reads are done; the client then reads one id at a time up to
 * that same count, so both ratios compare equal work. Each run records wall time, this thread's
 * CPU and the emulator thread's CPU.
 */
#include "overheadbench.h"

#include "benchclock.h"
#include "emulatorthread.h"
#include "exchangersession.h"
#include "figures.h"
#include "settingsimage.h"
#include "stopandwaitclient.h"

namespace {
constexpr int kReadTimeoutMs = 30000;
} // namespace

bool OverheadBench::run()
{
    EmulatorSetup setup;
    setup.model = m_model;
    EmulatorThread emulator(setup);
    if (!emulator.startEmulator())
        return false;
    // With no supported ids the counts below would not grow, so the run stops here.
    const QList<uint16_t> ids = supportedSettingIds(m_model);
    if (ids.isEmpty())
        return false;

    Sample exchanger;
    {
        ExchangerSession session;
        if (!session.connectTo(emulator.slavePath(), m_model))
            return false;
        const int64_t emulatorStart = emulator.cpuNs();
        const int64_t cpuStart = BenchClock::threadCpuNs();
        const int64_t start = BenchClock::monotonicNs();
        while (exchanger.requests < m_requests) {
            session.link().LoadSettings();
            if (session.waitFor(&DeviceExchanger::SettingsLoaded, kReadTimeoutMs) < 0)
                return false;
            // Each load counts one request per id: with 20 000 asked and 40 ids the loop ends
            // after 500 loads at 20 000; with 30 ids it ends after 667 loads at 20 010.
            exchanger.requests += ids.size();
        }
        exchanger.wallNs = BenchClock::monotonicNs() - start;
        exchanger.cpuNs = BenchClock::threadCpuNs() - cpuStart;
        exchanger.emulatorCpuNs = emulator.cpuNs() - emulatorStart;
    }

    Sample floor;
    StopAndWaitClient client;
    if (!client.open(emulator.slavePath()))
        return false;
    const int64_t emulatorStart = emulator.cpuNs();
    const int64_t cpuStart = BenchClock::threadCpuNs();
    const int64_t start = BenchClock::monotonicNs();
    // Compared with the link's count rather than m_requests, so both counts match exactly.
    while (floor.requests < exchanger.requests) {
        for (uint16_t id : ids) {
            if (client.getParam(id) < 0)
                return false;
        }
        floor.requests += ids.size();
    }
    floor.wallNs = BenchClock::monotonicNs() - start;
    floor.cpuNs = BenchClock::threadCpuNs() - cpuStart;
    floor.emulatorCpuNs = emulator.cpuNs() - emulatorStart;
    client.close();

    print("exchanger", exchanger);
    print("stopwait", floor);
    Figures::print(QStringLiteral("overhead.time_ratio"),
                   double(exchanger.wallNs) / exchanger.requests /
                       (double(floor.wallNs) / floor.requests),
                   "x");
    Figures::print(
        QStringLiteral("overhead.cpu_ratio"),
        double(exchanger.cpuNs) / exchanger.requests / (double(floor.cpuNs) / floor.requests), "x");
    return true;
}

void OverheadBench::print(const char* who, const Sample& sample)
{
    const QString prefix = QStringLiteral("overhead.%1.").arg(QLatin1String(who));
    Figures::print(prefix + QStringLiteral("requests"), sample.requests, "requests");
    Figures::print(prefix + QStringLiteral("round_trips_per_s"),
                   sample.requests * 1e9 / double(sample.wallNs), "1/s");
    Figures::print(prefix + QStringLiteral("cpu_us_per_request"),
                   double(sample.cpuNs) / 1e3 / sample.requests, "us");
    Figures::print(prefix + QStringLiteral("emulator_cpu_us_per_request"),
                   double(sample.emulatorCpuNs) / 1e3 / sample.requests, "us");
}
