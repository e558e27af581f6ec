// Firmware upload: the bootloader jump, the greeting, the transfer and the bootloader's progress.
#include "deviceexchanger.h"

#include "firmwarefile.h"
#include "linkbytes.h"
#include "linklog.h"
#include "linktimings.h"
#include "settingsimage.h"

#include <climits>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <termios.h>
#endif

using namespace LinkBytes;

namespace {

// Searched for anywhere in rxBuffer, so bytes before or after it on the line do not stop the
// match.
const QByteArray kBootloaderGreeting = QByteArrayLiteral("bootloader ready to receive firmware\n");
// Water-meter (WQ) uploads go in pieces: 80 bytes when the greeting arrives, then up to 256 bytes
// for each progress report.
constexpr int kFirstChunkSize = 80;
constexpr int kChunkSize = 256;

// Value of byte 12 of a FirmwareState packet.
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
    // Example: done 512 of total 2048 gives 512 / 20.48 = 25; the cast truncates, so 2047 of 2048
    // shows 99.
    const double percent = double(done) / (double(total) * 0.01);
    return percent >= double(INT_MAX) ? INT_MAX : int(percent);
}

} // namespace

void DeviceExchanger::SetFirmwareFilename(QString filename)
{
    setFirmwarePath(FilePath(filename));
}

void DeviceExchanger::setFirmwarePath(const FilePath& path)
{
    // The release is told only when a non-empty path gives way to a different native name;
    // choosing the same file again, or setting a path when there was none, emits nothing.
    const FilePath previous = firmwareFile;
    firmwareFile = path;
    if (!previous.isEmpty() && previous.nativeName() != path.nativeName())
        emit FirmwareFileReleased(previous.displayName());
}

void DeviceExchanger::awaitGreeting()
{
    firmwareStep = FirmwareStep::AwaitingGreeting;
    firmwareTimer->start(linkTimings().bootloaderGreeting);
}

// Ends an upload that cannot go on: the firmware window shows why and enables OK, the port is
// closed, and the upload stays pending so that the next greeting starts it again.
void DeviceExchanger::failUpload(const QString& text)
{
    // The timer stops first so no timeout follows this failure; firmwareFile is not touched, so
    // the next greeting finds it again.
    firmwareTimer->stop();
    firmwareStep = FirmwareStep::None;
    emit FWUpdMessage(text);
    emit FWUpdPercent(-1);
    Disconnect();
    emit ExchangeError(text);
}

QString DeviceExchanger::firmwareTimeoutText() const
{
    if (firmwareStep == FirmwareStep::AwaitingGreeting)
        return tr("The device did not answer from its bootloader; it may be waiting for firmware. "
                  "Upload the firmware again.");
    // lastFirmwarePercent is reset to -1 when the transfer starts, so a negative value means no
    // report arrived since then.
    if (lastFirmwarePercent < 0)
        return tr("The bootloader did not report any progress; the device may be waiting in its "
                  "bootloader. Upload the firmware again.");
    if (lastFirmwarePercent < 100)
        return tr("The bootloader stopped reporting progress at %1%; the device may be waiting in "
                  "its bootloader. Upload the firmware again.")
            .arg(lastFirmwarePercent);
    return tr("The bootloader did not confirm the end of the upload; the device may be waiting in "
              "its bootloader. Upload the firmware again.");
}

void DeviceExchanger::enterBootloader()
{
    linkLog("Ready to start FW update, reconnect to device");
    // The queue is cleared so requests meant for the application do not wait through the restart,
    // and reconnectTimer is armed with reconnectDelay.
    Disconnect();
    clearQueue();
    reconnectTimer->start(linkTimings().reconnectDelay);
    emit FWUpdMessage(tr("Wait for device reconnection..."));
}

bool DeviceExchanger::handleBootloaderGreeting()
{
    // false leaves rxBuffer untouched; true means the greeting was taken, whether or not an upload
    // started.
    if (!rxBuffer.contains(kBootloaderGreeting))
        return false;
    // Any bytes that arrived around the greeting are dropped with it.
    rxBuffer.clear();
    if (firmwareFile.isEmpty()) {
        Disconnect();
        emit ExchangeError(tr("The device is waiting in its bootloader, probably after an "
                              "interrupted firmware upload. Upload the firmware again to start "
                              "it."));
        return true;
    }
    clearQueue();
    deviceTypeTimer->stop();

    // Checked again here: the file may have changed since it was chosen.
    const RegularFile::ReadResult file = FirmwareFile::read(firmwareFile);
    if (!file.ok()) {
        linkLog("Error firmware file opening");
        failUpload(RegularFile::describe(file, firmwareFile));
        return true;
    }
    firmwareData = file.bytes;
    // Transferring must be set before reportFirmwareSent, which otherwise stops firmwareLineTimer
    // and returns; firmwareSent = -1 makes it emit the first 0-of-total even though nothing has
    // gone out yet.
    firmwareStep = FirmwareStep::Transferring;
    firmwareTotal = firmwareData.size();
    firmwareWritten = 0;
    firmwareSent = -1;
    reportFirmwareSent();
    firmwareLineTimer->start();
    lastFirmwarePercent = -1;
    firmwareTimer->start(linkTimings().firmwareSilence);

    // Other device types take the whole image in one write, so the copy is dropped right away.
    if (deviceType != WQ) {
        linkLog("Send firmware file");
        writeFirmwareBytes(firmwareData);
        firmwareData.clear();
        return true;
    }
    linkLog("Send WMX firmware file size", firmwareData.size());
    linkLog("Send WMX firmware file first chunk");
    // A file shorter than the first chunk echoes back only what was sent.
    writeFirmwareBytes(firmwareData.left(kFirstChunkSize));
    // remove stops at the end, so a short file leaves firmwareData empty and later progress
    // reports send nothing.
    firmwareData.remove(0, kFirstChunkSize);
    return true;
}

qint64 DeviceExchanger::portOutputQueue() const
{
#ifdef Q_OS_UNIX
    int queued = 0;
    if (serialPort->isOpen() && ::ioctl(int(serialPort->handle()), TIOCOUTQ, &queued) == 0)
        return queued;
#endif
    return 0;
}

void DeviceExchanger::reportFirmwareSent()
{
    if (firmwareStep != FirmwareStep::Transferring) {
        firmwareLineTimer->stop();
        return;
    }
    // Example: 4096 written with 1024 still queued gives 3072; the bound keeps the value between 0
    // and firmwareTotal.
    const qint64 sent = qBound<qint64>(0, firmwareWritten - portOutputQueue(), firmwareTotal);
    // Timer ticks with no change emit nothing.
    if (sent == firmwareSent)
        return;
    firmwareSent = sent;
    emit FWUpdSent(sent, firmwareTotal);
}

void DeviceExchanger::writeFirmwareBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    serialPort->write(bytes);
    // On the water-meter line every raw byte comes back and must be skipped on the receive side.
    if (deviceType == WQ)
        echoSkip = uint16_t(echoSkip + bytes.size());
}

void DeviceExchanger::sendNextFirmwareChunk()
{
    linkLog("FW get request");
    // Example: 600 bytes left go as 256, 256 and a last chunk of 88; after that every further
    // request writes nothing.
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
    // Done, total and state sit at offsets 4, 8 and 12, so the packet must hold at least 13 bytes.
    const uint32_t done = le32At(packet, 4);
    const uint32_t total = le32At(packet, 8);
    switch (uint8_t(packet[12])) {
    case UpdateInProgress: {
        firmwareStep = FirmwareStep::Transferring;
        firmwareTimer->start(linkTimings().firmwareSilence);
        emit FWUpdMessage(tr("Uploading firmware..."));
        const int percent = firmwarePercent(done, total);
        lastFirmwarePercent = percent;
        linkLog("FW update percentage", percent);
        emit FWUpdPercent(percent);
        // WQ is paced by the bootloader: one chunk for each progress report.
        if (deviceType == WQ)
            sendNextFirmwareChunk();
        break;
    }
    case UpdateDone:
        firmwareTimer->stop();
        firmwareStep = FirmwareStep::None;
        // Clearing the path releases the uploaded file and keeps a later greeting from starting
        // this upload again.
        setFirmwarePath(FilePath());
        Disconnect();
        emit FWUpdMessage(tr("Frimware uploading done, device disconnected"));
        emit FWUpdPercent(100);
        linkLog("FW succesfully updated");
        break;
    case UpdateFailed:
        // Ended leaves the timer running; its next timeout reports a lost connection rather than a
        // stalled upload.
        firmwareStep = FirmwareStep::Ended;
        emit FWUpdMessage(tr("Frimware uploading failed, device disconnected"));
        emit FWUpdPercent(-1);
        Disconnect();
        break;
    case UpdateFlashCorrupted:
        firmwareStep = FirmwareStep::Ended;
        emit FWUpdMessage(
            tr("Can't update firmware, flash memory corruption. Device disconnected"));
        // -2 tells flash corruption apart from the -1 of an ordinary failure.
        emit FWUpdPercent(-2);
        Disconnect();
        break;
    default:
        // An unknown state byte is logged and otherwise ignored; step and timer stay as they were.
        linkLog("Unknown fw upd state");
        break;
    }
}

void DeviceExchanger::FmwUpdateTimeout()
{
    // Any step other than Ended counts as a stall: its text comes from firmwareTimeoutText and the
    // upload stays pending.
    if (firmwareStep != FirmwareStep::Ended) {
        linkLog("Firmware step timeout");
        failUpload(firmwareTimeoutText());
        return;
    }
    // After the bootloader reported failure the upload is over; the timer only tells that the
    // device is gone.
    firmwareTimer->stop();
    firmwareStep = FirmwareStep::None;
    emit ExchangeError(tr("Connection with device is lost"));
    emit FWUpdPercent(-1);
    Disconnect();
}
