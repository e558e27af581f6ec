#pragma once

#include <QList>
#include <cstdint>

class EmulatorThread;

// Bytes that crossed the line in both directions for the GetParam requests the emulated device
// received since it was last cleared, and the time a line of `baud` needs to carry them.
struct WireTally
{
    int requests = 0;
    int64_t bytes = 0;

    static WireTally ofGetParams(EmulatorThread& emulator);
    static void clear(EmulatorThread& emulator);

    // Ten bit times per byte: start bit, eight data bits, stop bit.
    double floorMs(int baud) const { return double(bytes) * 10.0 * 1000.0 / double(baud); }
};
