// One received packet handed straight to the reply handler, with a request of every kind queued
// ahead of it, as after the receive scan has cut it off the stream.
#include "deviceexchanger.h"
#include "fuzzsupport.h"
#include "settingsimage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::application<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Reader input(data, size);
    currentDeviceType = input.byte();
    const uint8_t queued = input.byte();
    DeviceExchanger link;
    link.sendPassword(0x1234);
    link.SendCommand(si_cmd_e(queued));
    link.setParam(queued);
    const int before = link.pendingRequests().size();
    link.ParsePacket(input.rest());
    // A reply completes at most the request at the head; it never adds one.
    if (link.pendingRequests().size() > before)
        std::abort();
    return 0;
}
