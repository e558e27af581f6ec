/*
 * Works out, from the packets the emulated device logged, the bytes GetParam exchanges put on the
 * line. Each request is counted as received, and each reply is sized from the parameter's current
 * value in the emulator.
 */
#include "wiretally.h"

#include "deviceemulator.h"
#include "emulatorthread.h"

namespace {
constexpr uint8_t kGetParam = 6;
constexpr int kPacketOverhead = 6;
constexpr int kParamValueHeader = 7; // four bytes, ID, width
} // namespace

WireTally WireTally::ofGetParams(EmulatorThread& emulator)
{
    WireTally tally;
    emulator.call([&tally](DeviceEmulator& device) {
        const QList<DeviceEmulator::Received> received = device.received();
        for (const DeviceEmulator::Received& packet : received) {
            if (packet.type != kGetParam || packet.payload.size() < 6)
                continue;
            const uint16_t id =
                uint16_t(uint8_t(packet.payload[4]) | (uint8_t(packet.payload[5]) << 8));
            ++tally.requests;
            tally.bytes += packet.payload.size() + kPacketOverhead;
            // Reply: framing plus the ParamValue header plus the value. For example, a 6-byte
            // request and a 4-byte value give 12 + 17 = 29 bytes.
            tally.bytes += kPacketOverhead + kParamValueHeader + device.value(id).size();
        }
    });
    return tally;
}

void WireTally::clear(EmulatorThread& emulator)
{
    emulator.call([](DeviceEmulator& device) { device.clearReceived(); });
}
