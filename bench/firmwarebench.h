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
    bool timeExchanger(EmulatorThread& emulator, const QString& file, int64_t& elapsedNs);
    bool timeStopAndWait(EmulatorThread& emulator, int64_t& elapsedNs);
    double wireFloorMs() const;

    uint8_t m_model;
    int m_baud;
    QByteArray m_image;
};
