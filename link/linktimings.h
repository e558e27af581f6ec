#pragma once

// Intervals of the link, in milliseconds. The shipped program uses these values; tests scale them
// down through linkTimings() before creating a DeviceExchanger.
struct LinkTimings
{
    int commandTimeout = 10000;
    int reconnectDelay = 4000;
    int deviceTypeDelay = 100;
    int deviceTypeDelayFirmware = 2000;
    int firmwareSilence = 5000;     // between the bootloader's reports, and until the first one
    int bootloaderGreeting = 15000; // from opening the port with an upload pending to the greeting
};

LinkTimings& linkTimings();
