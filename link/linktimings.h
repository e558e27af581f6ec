#pragma once

// Intervals of the link, in milliseconds. The shipped program uses these values; tests scale them
// down through linkTimings() before creating a DeviceExchanger.
struct LinkTimings
{
    int commandTimeout = 10000;
    int reconnectDelay = 4000;
    int deviceTypeDelay = 100;
    int deviceTypeDelayFirmware = 2000;
    int firmwareSilence = 5000;
};

LinkTimings& linkTimings();
