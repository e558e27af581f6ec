#pragma once

#include <QByteArray>
#include <cstdint>

class EmulatorThread;

// A firmware upload from the bootloader's greeting until it reports success, through
// DeviceExchanger and through the stop-and-wait client over the same emulated device. Whole file
// for the USB models; chunks on request, with the line's echo, for the water-meter model.
class FirmwareBench
{
public:
    FirmwareBench(uint8_t model, int baud, int size);

    bool run();

private:
    // Times from the greeting: until the last byte is handed to the line, and until the
    // bootloader's final report (which, for a whole file, includes its flash writing).
    struct Times
    {
        int64_t writtenNs = 0;
        int64_t doneNs = 0;
    };

    bool timeExchanger(EmulatorThread& emulator, const QString& file, Times& times);
    bool timeStopAndWait(EmulatorThread& emulator, Times& times);
    double wireFloorMs() const;

    uint8_t m_model;
    int m_baud;
    QByteArray m_image;
};
