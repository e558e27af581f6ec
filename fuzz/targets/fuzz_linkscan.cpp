// Arbitrary bytes arriving on the serial line in reads of arbitrary sizes, while the link waits
// for replies to a queue of requests. The first bytes choose the model, the queued requests and
// the read sizes; the rest is the line.
#include "deviceexchanger.h"
#include "fuzzsupport.h"
#include "packet.h"
#include "settingsimage.h"

#include <cstdlib>

namespace {

// The device-type reply that makes the link count as connected, so the settings slots queue.
QByteArray deviceTypeReply(uint8_t model)
{
    // Counter, setting ID `deviceTypeParam`, width 1, the model byte.
    QByteArray payload(4, '\0');
    payload.append(char(0xEF)).append(char(0x03)).append(char(1)).append(char(model));
    return framePacket(ParamValue, payload);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::application<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Reader input(data, size);
    clearSettingsImage();
    currentDeviceType = input.byte();
    const uint8_t setup = input.byte();
    const uint8_t readSize = input.byte();

    DeviceExchanger link;
    link.GetDevType();
    if (setup & 0x01)
        link.feedReceived(deviceTypeReply(currentDeviceType));
    if (setup & 0x02)
        link.LoadSettings();
    if (setup & 0x04)
        link.LoadState();
    if (setup & 0x08)
        link.SaveSettings();
    if (setup & 0x10)
        link.sendPassword(0x00FF);
    if (setup & 0x20)
        link.SendCommand(SI_CMD_POLL_METERS);
    if (setup & 0x40)
        link.SetFirmwareFilename(QStringLiteral("/nonexistent/firmware.bin"));
    const int before = link.pendingRequests().size();

    // Read sizes cycle through 1..64 bytes as the port would deliver them.
    int step = (readSize & 0x3F) + 1;
    while (!input.atEnd()) {
        link.feedReceived(input.take(size_t(step)));
        step = (step * 7 + 3) % 64 + 1;
    }
    if (link.pendingRequests().size() > before)
        std::abort();
    return 0;
}
