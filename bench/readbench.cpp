/*
 * Times one settings read and one state poll per repetition for each model against an emulated
 * device, first through an ExchangerSession and then through a StopAndWaitClient on the same
 * pseudo-terminal. Each timed read prints its figures through Figures::print. The exchanger pass
 * stores its elapsed time in m_lastExchangerMs so that the stop-and-wait pass right after it can
 * print the ratio of the two. For that ratio to be meaningful, timeExchanger must run before
 * timeStopAndWait for the same kind of read.
 */
#include "readbench.h"

#include "benchclock.h"
#include "emulatorthread.h"
#include "exchangersession.h"
#include "figures.h"
#include "settingsimage.h"
#include "statelists.h"
#include "stopandwaitclient.h"
#include "wiretally.h"

#include <cstring>

namespace {

// Upper bound for the loaded signal of one whole read; on expiry waitFor gives a negative time and
// the read fails.
constexpr int kReadTimeoutMs = 60000;
constexpr int kQuietTimeoutMs = 5000;

int baudOf(uint8_t model)
{
    // Model WQ is paced at 9600 baud and every other model at 115200; the same value feeds the
    // emulator and the floor computations.
    return model == WQ ? 9600 : 115200;
}

bool isSettings(const char* what)
{
    return std::strcmp(what, "settings") == 0;
}

QList<uint16_t> idsOf(uint8_t model, const char* what)
{
    return isSettings(what) ? supportedSettingIds(model) : stateIdsFor(model);
}

QString figureName(uint8_t model, const char* what, const char* figure)
{
    return QStringLiteral("read.%1.%2.%3")
        .arg(model)
        .arg(QLatin1String(what), QLatin1String(figure));
}

// Monotonic nanoseconds to milliseconds, for example 2,500,000 ns gives 2.5 ms.
double msSince(int64_t startNs, int64_t endNs)
{
    return double(endNs - startNs) / 1e6;
}

} // namespace

// Stops at the first model that fails, so later models in the list are not measured.
bool ReadBench::run(const QList<uint8_t>& models)
{
    for (uint8_t model : models) {
        if (!runModel(model)) {
            Figures::note(QStringLiteral("read benchmark failed for model %1").arg(model));
            return false;
        }
    }
    return true;
}

bool ReadBench::runModel(uint8_t model)
{
    EmulatorSetup setup;
    setup.model = model;
    setup.baud = baudOf(model);
    EmulatorThread emulator(setup);
    if (!emulator.startEmulator())
        return false;
    // The link and the stop-and-wait client take turns, so that both see the same machine.
    for (int i = 0; i < m_repeats; ++i) {
        {
            // The inner block ends the session's lifetime before the stop-and-wait client opens
            // the same slave path.
            ExchangerSession session;
            if (!session.connectTo(emulator.slavePath(), model) ||
                !timeExchanger(session, emulator, model, "settings") ||
                !timeExchanger(session, emulator, model, "state"))
                return false;
        }
        if (!timeStopAndWait(emulator, model, "settings") ||
            !timeStopAndWait(emulator, model, "state"))
            return false;
    }
    return true;
}

bool ReadBench::timeExchanger(ExchangerSession& session, EmulatorThread& emulator, uint8_t model,
                              const char* what)
{
    // Emptied before the clock starts so that the tally covers only this read's traffic.
    WireTally::clear(emulator);
    const int64_t start = BenchClock::monotonicNs();
    int64_t end = -1;
    if (isSettings(what)) {
        session.link().LoadSettings();
        end = session.waitFor(&DeviceExchanger::SettingsLoaded, kReadTimeoutMs);
    } else {
        session.link().LoadState();
        end = session.waitFor(&DeviceExchanger::StateLoaded, kReadTimeoutMs);
    }
    if (end < 0)
        return false;
    // The water-meter poll ends with a command after the state marker; it is not timed.
    if (!session.waitUntilQuiet(kQuietTimeoutMs))
        return false;
    // The tally is read only after the quiet wait, whereas the elapsed time stops at the loaded
    // signal.
    const WireTally tally = WireTally::ofGetParams(emulator);
    const int baud = baudOf(model);
    Figures::print(figureName(model, what, "requests"), tally.requests, "requests");
    Figures::print(figureName(model, what, "bytes"), double(tally.bytes), "bytes");
    Figures::print(figureName(model, what, "floor_ms"), tally.floorMs(baud), "ms");
    Figures::print(figureName(model, what, "exchanger_ms"), msSince(start, end), "ms");
    // Index 1 holds the settings time and index 0 the state time, as isSettings converts to 1 or
    // 0.
    m_lastExchangerMs[isSettings(what)] = msSince(start, end);
    Figures::print(figureName(model, what, "exchanger_vs_floor"),
                   msSince(start, end) / tally.floorMs(baud), "x");
    return true;
}

bool ReadBench::timeStopAndWait(EmulatorThread& emulator, uint8_t model, const char* what)
{
    const QList<uint16_t> ids = idsOf(model, what);
    StopAndWaitClient client;
    if (!client.open(emulator.slavePath()))
        return false;
    int64_t bytes = 0;
    const int64_t start = BenchClock::monotonicNs();
    for (uint16_t id : ids) {
        const int reply = client.getParam(id);
        if (reply < 0)
            return false;
        // Each request is a 12-byte packet (6-byte payload plus 6 bytes of framing), and getParam
        // returns the full size of the reply packet.
        bytes += 12 + reply;
    }
    const int64_t end = BenchClock::monotonicNs();
    client.close();
    // Ten bit times per byte; for example 1000 bytes at 115200 baud gives 1000 × 10 × 1000 /
    // 115200 ≈ 86.8 ms.
    const double floorMs = double(bytes) * 10.0 * 1000.0 / double(baudOf(model));
    const double elapsedMs = msSince(start, end);
    Figures::print(figureName(model, what, "stopwait_ms"), elapsedMs, "ms");
    // What the emulated device and the pseudo-terminal add to each round trip beyond the wire.
    Figures::print(figureName(model, what, "turnaround_us"),
                   (elapsedMs - floorMs) * 1000.0 / ids.size(), "us");
    // The link's time over the client's, for the pair of samples taken one after the other.
    Figures::print(figureName(model, what, "exchanger_vs_stopwait"),
                   m_lastExchangerMs[isSettings(what)] / elapsedMs, "x");
    return true;
}
