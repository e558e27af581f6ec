// Firmware upload: the bootloader jump, the greeting, the transfer and the bootloader's progress.
#include "deviceexchanger.h"

#include "linkbytes.h"
#include "linklog.h"
#include "linktimings.h"
#include "settingsimage.h"

#include <QFile>

#include <climits>

using namespace LinkBytes;

namespace {

const QByteArray kBootloaderGreeting = QByteArrayLiteral("bootloader ready to receive firmware\n");
constexpr int kFirstChunkSize = 80;
constexpr int kChunkSize = 256;

enum FirmwareUpdateState : uint8_t
{
    UpdateInProgress = 0,
    UpdateDone = 1,
    UpdateFailed = 2,
    UpdateFlashCorrupted = 3,
};

// A bootloader that reports a total of 0 gets 0 % instead of a division by zero; a done count far
// beyond the total is held inside the int range.
int firmwarePercent(uint32_t done, uint32_t total)
{
    if (total == 0)
        return 0;
    const double percent = double(done) / (double(total) * 0.01);
    return percent >= double(INT_MAX) ? INT_MAX : int(percent);
}

} // namespace

void DeviceExchanger::SetFirmwareFilename(QString filename)
{
    firmwareFile = filename;
}

void DeviceExchanger::enterBootloader()
{
    linkLog("Ready to start FW update, reconnect to device");
    Disconnect();
    clearQueue();
    reconnectTimer->start(linkTimings().reconnectDelay);
    emit FWUpdMessage(tr("Wait for device reconnection..."));
}

bool DeviceExchanger::handleBootloaderGreeting()
{
    if (!rxBuffer.contains(kBootloaderGreeting))
        return false;
    rxBuffer.clear();
    if (firmwareFile.isEmpty()) {
        Disconnect();
        return true;
    }
    clearQueue();
    deviceTypeTimer->stop();

    QFile file(firmwareFile);
    if (!file.open(QIODevice::ReadOnly)) {
        linkLog("Error firmware file opening");
        Disconnect();
        return true;
    }
    firmwareData = file.readAll();

    if (currentDeviceType != WQ) {
        linkLog("Send firmware file");
        writeFirmwareBytes(firmwareData);
        firmwareData.clear();
        return true;
    }
    linkLog("Send WMX firmware file size", firmwareData.size());
    linkLog("Send WMX firmware file first chunk");
    // A file shorter than the first chunk echoes back only what was sent.
    writeFirmwareBytes(firmwareData.left(kFirstChunkSize));
    firmwareData.remove(0, kFirstChunkSize);
    return true;
}

void DeviceExchanger::writeFirmwareBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    serialPort->write(bytes);
    // On the water-meter line every raw byte comes back and must be skipped on the receive side.
    if (currentDeviceType == WQ)
        echoSkip = uint16_t(echoSkip + bytes.size());
}

void DeviceExchanger::sendNextFirmwareChunk()
{
    linkLog("FW get request");
    if (firmwareData.size() >= kChunkSize) {
        writeFirmwareBytes(firmwareData.left(kChunkSize));
        firmwareData.remove(0, kChunkSize);
        linkLog("Send chunk with size 256, fw size = ", firmwareData.size());
        return;
    }
    writeFirmwareBytes(firmwareData);
    linkLog("Send last chunk with size =", firmwareData.size());
    firmwareData.clear();
}

void DeviceExchanger::handleFirmwareState(const QByteArray& packet)
{
    const uint32_t done = le32At(packet, 4);
    const uint32_t total = le32At(packet, 8);
    switch (uint8_t(packet[12])) {
    case UpdateInProgress: {
        firmwareTimer->start(linkTimings().firmwareSilence);
        emit FWUpdMessage(tr("Uploading firmware..."));
        const int percent = firmwarePercent(done, total);
        linkLog("FW update percentage", percent);
        emit FWUpdPercent(percent);
        if (currentDeviceType == WQ)
            sendNextFirmwareChunk();
        break;
    }
    case UpdateDone:
        firmwareTimer->stop();
        firmwareFile.clear();
        Disconnect();
        emit FWUpdMessage(tr("Frimware uploading done, device disconnected"));
        emit FWUpdPercent(100);
        linkLog("FW succesfully updated");
        break;
    case UpdateFailed:
        emit FWUpdMessage(tr("Frimware uploading failed, device disconnected"));
        emit FWUpdPercent(-1);
        Disconnect();
        break;
    case UpdateFlashCorrupted:
        emit FWUpdMessage(
            tr("Can't update firmware, flash memory corruption. Device disconnected"));
        emit FWUpdPercent(-2);
        Disconnect();
        break;
    default:
        linkLog("Unknown fw upd state");
        break;
    }
}

void DeviceExchanger::FmwUpdateTimeout()
{
    firmwareTimer->stop();
    emit ExchangeError(tr("Connection with device is lost"));
    emit FWUpdPercent(-1);
    Disconnect();
}
