// Connect, read the settings, write them, disconnect, again and again against the emulator, and
// report the process's open file descriptors and heap in use along the way. Not a timed test:
// `tarn-linkcycles 200` is the measurement behind docs/reliability.md (scripts/resource-check runs
// it under heaptrack); CTest runs it for 50 cycles and fails when descriptors grow. The figures go
// to standard error, since the link writes progress words to standard output.
#include "deviceemulator.h"
#include "deviceexchanger.h"
#include "linktimings.h"
#include "portdiscovery.h"
#include "settingsimage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>

#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

constexpr uint8_t kModel = 63;
// Each wait within a cycle gives up after ten seconds, so a hung step ends the run with exit code
// 1 instead of blocking it.
constexpr int kStepLimitMs = 10000;

// Counts the entries of /proc/self/fd, which exists only on Linux; only the change between cycles
// matters, not the absolute figure.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::System)
                   .size());
}

// glibc's mallinfo2: uordblks is the number of bytes malloc currently has handed out.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Checks the condition first, then runs the event loop for up to 5 ms so the link's signals are
// delivered, and sleeps 100 µs between turns.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > kStepLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(100);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Turns off every debug category, so the run's output is only the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // A non-numeric argument becomes 0 through toInt and is rejected below; fewer than two cycles
    // leave nothing to compare with cycle 1.
    const int cycles = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    if (cycles < 2) {
        std::fprintf(stderr, "usage: tarn-linkcycles [CYCLES >= 2]\n");
        return 2;
    }

    // The link reads these shared timings; a 500 ms command time-out and a 5 ms device-type delay
    // keep each cycle short.
    LinkTimings& timings = linkTimings();
    timings.commandTimeout = 500;
    timings.deviceTypeDelay = 5;

    DeviceEmulator device(kModel);
    if (!device.start())
        return 2;
    const QString path = device.slavePath();
    // Discovery sees only the emulator's pseudo-terminal, given the device's USB vendor and
    // product ids so that the search accepts it.
    setPortLister([path] {
        PortCandidate port;
        port.portName = QFileInfo(path).fileName();
        port.systemLocation = path;
        port.hasUsbIdentity = true;
        port.vendorId = kDeviceVendorId;
        port.productId = kDeviceProductId;
        return QList<PortCandidate>{port};
    });

    DeviceExchanger link;
    bool connected = false;
    // These are counters rather than flags, so each cycle can wait for an increase over its own
    // starting value.
    int loaded = 0;
    int applied = 0;
    QObject::connect(&link, &DeviceExchanger::DeviceConnected, [&] { connected = true; });
    QObject::connect(&link, &DeviceExchanger::DeviceDisconnected, [&] { connected = false; });
    QObject::connect(&link, &DeviceExchanger::SettingsLoaded, [&] { ++loaded; });
    QObject::connect(&link, &DeviceExchanger::InfoMessage, [&](const QString& text) {
        if (text == QLatin1String("Device settings applied"))
            ++applied;
    });

    int fdsAfterFirst = 0;
    size_t heapAfterTenth = 0;
    std::fprintf(stderr, "cycle  fds  heap-in-use\n");
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        // These snapshots make each wait require a new signal from this cycle, not one left over
        // from an earlier cycle.
        const int loadedBefore = loaded;
        const int appliedBefore = applied;
        if (!link.SearchDevice(QString()) || !waitFor([&] { return connected; })) {
            std::fprintf(stderr, "cycle %d: no connection\n", cycle);
            return 1;
        }
        link.LoadSettings();
        if (!waitFor([&] { return loaded > loadedBefore; })) {
            std::fprintf(stderr, "cycle %d: settings not read\n", cycle);
            return 1;
        }
        // A different value goes out each cycle, wrapping through uint8_t: cycle 300 writes 44.
        settingsImage.transmitPeriod = uint8_t(cycle);
        link.SaveSettings();
        if (!waitFor([&] { return applied > appliedBefore; })) {
            std::fprintf(stderr, "cycle %d: settings not applied\n", cycle);
            return 1;
        }
        link.Disconnect();
        // Lets the queued disconnection signals run before the next cycle searches again.
        QCoreApplication::processEvents();
        device.clearReceived(); // the emulator's record of requests is for tests, not kept here

        // The descriptor baseline is taken after cycle 1, when everything the first connection
        // opens already exists. The heap baseline waits until cycle 10, after warm-up.
        if (cycle == 1)
            fdsAfterFirst = openDescriptors();
        if (cycle == 10)
            heapAfterTenth = heapInUse();
        // Prints cycle 1, every 25th cycle and the last one, e.g. 1, 25, 50 and 60 for a 60-cycle
        // run.
        if (cycle == 1 || cycle % 25 == 0 || cycle == cycles)
            std::fprintf(stderr, "%5d %4d %12zu\n", cycle, openDescriptors(), heapInUse());
    }
    const int fdsAtEnd = openDescriptors();
    std::fprintf(stderr, "descriptors after cycle 1: %d, after cycle %d: %d\n", fdsAfterFirst,
                 cycles, fdsAtEnd);
    if (cycles >= 10)
        std::fprintf(stderr, "heap in use after cycle 10: %zu bytes, after cycle %d: %zu bytes\n",
                     heapAfterTenth, cycles, heapInUse());
    // Restores the default port lister before returning.
    setPortLister(PortLister());
    // Only descriptor growth fails the run; the heap figures are reported and never judged.
    return fdsAtEnd > fdsAfterFirst ? 1 : 0;
}
