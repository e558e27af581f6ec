#include "deviceexchanger.h"

#include "crc16.h"
#include "linkbytes.h"
#include "linklog.h"
#include "linktimings.h"
#include "portdiscovery.h"
#include "replystatus.h"
#include "settingsimage.h"
#include "statelists.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTextCodec>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace LinkBytes;

namespace {

constexpr int kMaxRetransmissions = 3;
// How often the port's output queue is looked at while firmware bytes wait in it.
constexpr int kFirmwareLinePollMs = 100;
constexpr qint32 kUsbBaudRate = QSerialPort::Baud115200;
constexpr qint32 kWaterMeterBaudRate = QSerialPort::Baud9600;

// Text that is not a packet is dropped once its line ends. Until then only this many of its last
// bytes are kept: enough for a bootloader greeting that starts in them, so a device that prints
// without line breaks costs the same on every arrival however long it has printed.
const int kNoiseTail = int(sizeof("bootloader ready to receive firmware\n")) - 2;

// Settings the water-meter model reads before the end marker of loadImportantSettings.
const SettingId::Id kImportantWaterMeterIds[] = {
    SettingId::imei,      SettingId::iccid,    SettingId::mqttServer,  SettingId::mqttPort,
    SettingId::mqttTopic, SettingId::mqttUser, SettingId::mqttPassword};

// Smallest payload each interpreted reply needs; shorter ones are ignored instead of read past.
struct MinimumPayload
{
    uint8_t type;
    int length;
};
const MinimumPayload kMinimumPayloads[] = {
    {ParamValue, 7},
    {FirmwareState, 9},
    {SettingsBlockReply, 5},
    {PasswordReply, 5},
};

bool hasPayloadFor(uint8_t type, const QByteArray& packet, int length)
{
    for (const MinimumPayload& minimum : kMinimumPayloads) {
        if (minimum.type == type && length < minimum.length)
            return false;
    }
    // The value bytes of a setting must lie inside the payload.
    return type != ParamValue || 7 + uint8_t(packet[10]) <= length;
}

// A received packet as the log shows it: from the value of a secret setting on, bytes are masked.
QByteArray loggable(const QByteArray& packet, uint8_t type)
{
    constexpr int kValueOffset = 11;
    if (type != ParamValue || packet.size() <= kValueOffset)
        return packet;
    // Passwords never reach the log.
    const SettingInfo* setting = findSetting(le16At(packet, 8));
    if (!setting || !setting->secret)
        return packet;
    return packet.left(kValueOffset) + QByteArray(packet.size() - kValueOffset, '*');
}

void logBadChecksum(const QByteArray& received, uint8_t type)
{
    const QByteArray packet = loggable(received, type);
    qCDebug(lcLink).noquote() << "Received:" << packet.toHex(' ');
    linkLog("Packet recv, crc bad!", type);
    qCDebug(lcLink).noquote() << QString::fromLatin1(packet.constData(), packet.size());
}

} // namespace

DeviceExchanger::DeviceExchanger(QObject* parent)
    : DeviceExchanger(settingsImage, currentDeviceType, parent)
{
}

DeviceExchanger::DeviceExchanger(SettingsImage& image, uint8_t& model, QObject* parent)
    : QObject(parent), image(image), deviceType(model), serialPort(new QSerialPort(this)),
      commandTimer(new QTimer(this)), reconnectTimer(new QTimer(this)),
      deviceTypeTimer(new QTimer(this)), firmwareTimer(new QTimer(this)),
      firmwareLineTimer(new QTimer(this))
{
    qRegisterMetaType<EDeviceType>("EDeviceType");

    connect(serialPort, &QSerialPort::readyRead, this, &DeviceExchanger::ParseData);
    connect(serialPort, &QSerialPort::errorOccurred, this, &DeviceExchanger::onPortError);
    // Bytes leaving for the bootloader show the upload is moving, before it reports progress.
    connect(serialPort, &QSerialPort::bytesWritten, this, [this](qint64 bytes) {
        if (firmwareStep != FirmwareStep::Transferring)
            return;
        firmwareTimer->start(linkTimings().firmwareSilence);
        firmwareWritten += bytes;
        reportFirmwareSent();
    });
    firmwareLineTimer->setInterval(kFirmwareLinePollMs);
    connect(firmwareLineTimer, &QTimer::timeout, this, &DeviceExchanger::reportFirmwareSent);
    connect(commandTimer, &QTimer::timeout, this, &DeviceExchanger::CommandTimeout);
    connect(reconnectTimer, &QTimer::timeout, this, &DeviceExchanger::ReconnectDevice);
    connect(deviceTypeTimer, &QTimer::timeout, this, &DeviceExchanger::GetDevType);
    connect(firmwareTimer, &QTimer::timeout, this, &DeviceExchanger::FmwUpdateTimeout);
}

DeviceExchanger::~DeviceExchanger()
{
    qDeleteAll(requests);
}

QList<ExchangeRequest> DeviceExchanger::pendingRequests() const
{
    QList<ExchangeRequest> copies;
    for (const ExchangeRequest* request : requests)
        copies.append(*request);
    return copies;
}

void DeviceExchanger::sendHead()
{
    if (requests.isEmpty()) {
        commandTimer->stop();
        return;
    }
    const QByteArray packet = buildRequestPacket(*requests.first(), counter, image, deviceType);
    // A closed port cannot take the bytes; the command timer still runs, so the retries and the
    // final loss report happen as for a device that does not answer.
    if (serialPort->isOpen())
        serialPort->write(packet);
    commandTimer->start(linkTimings().commandTimeout);
}

void DeviceExchanger::appendRequest(uint16_t param, ERequestKind kind)
{
    requests.append(new ExchangeRequest{param, kind});
}

void DeviceExchanger::removeHead()
{
    delete requests.takeFirst();
    emit RequestAnswered();
}

bool DeviceExchanger::headIs(uint16_t param) const
{
    return !requests.isEmpty() && requests.first()->param == param;
}

void DeviceExchanger::closePort()
{
    // Closing a port whose device vanished reports errors of its own; they are not a new loss.
    const QSignalBlocker blocker(serialPort);
    serialPort->close();
}

void DeviceExchanger::onPortError(QSerialPort::SerialPortError error)
{
    // A vanished device makes the port report read errors for as long as it stays open, so the
    // first one closes it and reports the loss once.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    if (!serialPort->isOpen())
        return;
    qCDebug(lcLink).noquote() << "Serial port error:" << serialPort->errorString();
    closePort();
    clearQueue();
    commandTimer->stop();
    deviceTypeTimer->stop();
    retries = 0;
    connected = false;
    const bool uploading = firmwareTimer->isActive();
    firmwareTimer->stop();
    firmwareStep = FirmwareStep::None;
    emit ExchangeError(tr("Connection with device is lost"));
    if (uploading)
        emit FWUpdPercent(-1);
    emit DeviceDisconnected();
}

void DeviceExchanger::LoadSettings()
{
    linkConsoleText("LoadSettingsPressed");
    if (!connected)
        return;
    const QList<uint16_t> ids = supportedSettingIds(deviceType);
    for (uint16_t id : ids)
        appendRequest(id, KindGetParam);
    appendRequest(SettingsReadEnd, KindGetParam);
    if (isIdle())
        sendHead();
}

void DeviceExchanger::LoadState()
{
    if (!connected)
        return;
    linkLog("Load state");
    if (requests.isEmpty()) {
        const QList<uint16_t> ids = stateIdsFor(deviceType);
        for (uint16_t id : ids)
            appendRequest(id, KindGetParam);
        appendRequest(StateReadEnd, KindGetParam);
        if (deviceType == WQ)
            appendRequest(SI_CMD_WMX_AFTER_STATE, KindCommand);
    }
    if (isIdle())
        sendHead();
}

void DeviceExchanger::LoadStateIMEI()
{
    if (!connected)
        return;
    linkLog("Load state IMEI");
    if (!requests.isEmpty())
        return;
    appendRequest(SettingId::imei, KindGetParam);
    appendRequest(StateReadEnd, KindGetParam);
    if (deviceType == WQ)
        appendRequest(SI_CMD_WMX_AFTER_STATE, KindCommand);
    if (isIdle())
        sendHead();
}

void DeviceExchanger::SendCommand(si_cmd_e cmd)
{
    if (deviceType == WQ)
        appendRequest(SI_CMD_WMX_BEFORE_COMMAND, KindCommand);
    if (cmd == SI_CMD_FW_UPDATE)
        clearQueue();
    appendRequest(cmd, KindCommand);
    if (serialPort->isOpen() && deviceType != WQ && isIdle())
        sendHead();
}

void DeviceExchanger::SaveSettings()
{
    linkLog("SaveSettingsPressed");
    if (!connected) {
        emit ErrorMessage(tr("Can't save settings, device isn't connected"));
        return;
    }
    appendRequest(SettingsWrite, KindSettings);
    if (isIdle())
        sendHead();
}

void DeviceExchanger::Disconnect()
{
    if (serialPort->isOpen())
        closePort();
    clearQueue();
    commandTimer->stop();
    connected = false;
    emit DeviceDisconnected();
}

bool DeviceExchanger::SearchDevice(QString portname)
{
    closePort();
    rxBuffer.clear();
    noiseDropped = 0;
    clearQueue();
    damagedReplies = 0;
    linkLog("Try to found device");

    if (deviceType == WQ) {
        if (portname.isEmpty())
            return false;
        // A bare name ("ttyUSB0") or a full path; QSerialPort takes both.
        serialPort->setPortName(portname);
        serialPort->setBaudRate(kWaterMeterBaudRate);
    } else {
        bool found = false;
        const QList<PortCandidate> ports = portLister ? portLister() : listSerialPorts();
        // Every match is taken, so of several devices the one listed last is used.
        for (const PortCandidate& port : ports) {
            if (isDevicePort(port)) {
                serialPort->setPortName(port.systemLocation);
                serialPort->setBaudRate(kUsbBaudRate);
                found = true;
            }
        }
        if (!found)
            return false;
    }
    serialPort->setDataBits(QSerialPort::Data8);
    serialPort->setParity(QSerialPort::NoParity);
    serialPort->setStopBits(QSerialPort::OneStop);
    serialPort->setFlowControl(QSerialPort::NoFlowControl);

    const QString failure = openPort();
    if (!failure.isEmpty()) {
        emit ExchangeError(failure);
        return false;
    }
    deviceTypeTimer->start(firmwareFile.isEmpty() ? linkTimings().deviceTypeDelay
                                                  : linkTimings().deviceTypeDelayFirmware);
    linkLog("Device found");
    return true;
}

QString DeviceExchanger::openPort()
{
    if (!serialPort->open(QIODevice::ReadWrite)) {
        const QString path = serialPort->portName().startsWith(QLatin1Char('/'))
                                 ? serialPort->portName()
                                 : QStringLiteral("/dev/") + serialPort->portName();
        qCDebug(lcLink).noquote() << "Port not opened:" << serialPort->errorString();
        if (serialPort->error() == QSerialPort::DeviceNotFoundError || !QFileInfo::exists(path))
            return tr("No such port: %1").arg(serialPort->portName());
        // Judged with the effective user and groups, as the open itself was.
        const QByteArray file = QFile::encodeName(path);
        if (::faccessat(AT_FDCWD, file.constData(), R_OK | W_OK, AT_EACCESS) != 0)
            return tr("Device is found, but this user may not open its port %1.\n"
                      "Install the tarn-configurator package (its udev rule gives the logged-in "
                      "user access to the device) and plug the device in again, or add the user "
                      "to the \"dialout\" group and log in again.")
                .arg(path);
        return tr("Device is found, but it's busy");
    }
    // Taken on the device itself, so two names of one port (a link, a second node) and root,
    // whom the port's own exclusive mode does not stop, still find it busy.
    if (::flock(int(serialPort->handle()), LOCK_EX | LOCK_NB) != 0) {
        linkLog("Port is locked by another program");
        closePort();
        return tr("Device is found, but it's busy");
    }
    return {};
}

void DeviceExchanger::sendPassword(uint16_t pwd)
{
    appendRequest(pwd, KindPassword);
    if (serialPort->isOpen() && deviceType == WQ && isIdle())
        sendHead();
}

void DeviceExchanger::setParam(int idparam)
{
    linkLog("Set param request id = ", idparam);
    clearQueue();
    if (!firmwareFile.isEmpty())
        return;
    appendRequest(uint16_t(idparam), KindSetParam);
    if (isIdle())
        sendHead();
}

void DeviceExchanger::loadImportantSettings()
{
    linkConsoleText("load important settings");
    if (!connected)
        return;
    if (deviceType == WQ) {
        for (uint16_t id : kImportantWaterMeterIds)
            appendRequest(id, KindGetParam);
    }
    appendRequest(SettingsReadEnd, KindGetParam);
    if (isIdle())
        sendHead();
}

void DeviceExchanger::SetDevTime()
{
    linkLog("Time correction request");
    clearQueue();
    image.deviceTime = uint32_t(QDateTime::currentSecsSinceEpoch());
    if (!firmwareFile.isEmpty())
        return;
    appendRequest(SettingId::deviceTime, KindSetParam);
    if (isIdle())
        sendHead();
}

void DeviceExchanger::clearQueue()
{
    qDeleteAll(requests);
    requests.clear();
}

void DeviceExchanger::ParseData()
{
    // What the port has buffered, in one allocation of its size: readAll() starts from a 16 KiB
    // buffer on every notification, which cost more than everything else a reply takes.
    feedReceived(serialPort->read(serialPort->bytesAvailable()));
}

void DeviceExchanger::feedReceived(const QByteArray& bytes)
{
    rxBuffer.append(bytes);

    if (echoSkip != 0) {
        const int skipped = qMin(int(echoSkip), rxBuffer.size());
        rxBuffer.remove(0, skipped);
        echoSkip = uint16_t(echoSkip - skipped);
        if (rxBuffer.isEmpty())
            return;
    }

    if (handleBootloaderGreeting())
        return;

    while (rxBuffer.size() >= 4) {
        if (uint8_t(rxBuffer[0]) != kSyncByte) {
            // Text that is not a packet is dropped once its line is complete. A reply right
            // behind the line is scanned: waiting for the next line end would lose it.
            const int lineEnd = rxBuffer.indexOf('\n');
            if (lineEnd < 0) {
                dropNoise();
                return;
            }
            qCDebug(lcLink).noquote()
                << (noiseDropped > 0 ? QStringLiteral("[%1 bytes] ").arg(noiseDropped)
                                     : QString()) +
                       QString::fromLatin1(rxBuffer.constData(), lineEnd) + ": DELETED";
            noiseDropped = 0;
            rxBuffer.remove(0, lineEnd + 1);
            continue;
        }
        // Not wrapped at 16 bits: a wrapped total below the header size would never consume the
        // buffer and the scan would spin.
        const int total = le16At(rxBuffer, 1) + kPacketOverhead;
        if (total > rxBuffer.size())
            return;
        const uint8_t type = uint8_t(rxBuffer[3]);
        // Taken out of the buffer before handling: a reply handler may run a nested event loop
        // (an error box of the window) that reads more data into the buffer.
        const QByteArray packet = rxBuffer.left(total);
        rxBuffer.remove(0, total);
        if (isRequestPacketType(type))
            continue;

        const bool intact = ParsePacket(packet);
        // Debug text answers nothing: it neither resends the head nor clears the time-outs
        // counted so far, so a device that only prints is still given up after three.
        if (type != DebugText) {
            // Damaged replies in a row are given up on like time-outs; a device that only
            // garbles would otherwise be asked again at once, for ever.
            damagedReplies = intact ? 0 : uint8_t(damagedReplies + 1);
            if (damagedReplies >= kMaxRetransmissions) {
                giveUp("Device answers damaged");
                return;
            }
            sendHead();
            retries = 0;
        }
        if (requests.isEmpty())
            commandTimer->stop();
    }
}

void DeviceExchanger::dropNoise()
{
    if (rxBuffer.size() <= kNoiseTail)
        return;
    const int dropped = rxBuffer.size() - kNoiseTail;
    rxBuffer.remove(0, dropped);
    noiseDropped += dropped;
}

bool DeviceExchanger::ParsePacket(QByteArray PortData)
{
    if (PortData.isEmpty() || uint8_t(PortData[0]) != kSyncByte)
        linkLog("Sync byte error");

    const uint8_t type = PortData.size() > 3 ? uint8_t(PortData[3]) : 0;
    const int length = PortData.size() > 2 ? le16At(PortData, 1) : 0;
    const int crcOffset = 4 + length;
    if (PortData.size() < crcOffset + 2 ||
        crc16(reinterpret_cast<const uint8_t*>(PortData.constData()), size_t(crcOffset)) !=
            le16At(PortData, crcOffset)) {
        logBadChecksum(PortData, type);
        return false;
    }
    if (!hasPayloadFor(type, PortData, length)) {
        linkLog("Short packet ignored, type", type);
        return true;
    }

    switch (type) {
    case CommandReply:
        handleKindReply(KindCommand, "Error command sync");
        break;
    case SetParamReply:
        handleKindReply(KindSetParam, "Error command sync set param");
        break;
    case ParamValue:
        handleParamValue(PortData);
        break;
    case DebugText:
        handleDebugText(PortData.mid(4, length));
        break;
    case FirmwareState:
        handleFirmwareState(PortData);
        break;
    case SettingsBlockReply:
        handleSettingsBlockReply(PortData);
        break;
    case PasswordReply:
        handlePasswordReply(PortData);
        break;
    default:
        break;
    }
    return true;
}

void DeviceExchanger::handleKindReply(ERequestKind expected, const char* syncErrorLine)
{
    if (requests.isEmpty())
        return;
    if (requests.first()->kind != expected) {
        linkLog(syncErrorLine);
        return;
    }
    const uint16_t command = requests.first()->param;
    removeHead();
    if (expected == KindCommand)
        emit CommandAcknowledged(command);
}

void DeviceExchanger::handleParamValue(const QByteArray& packet)
{
    const uint16_t id = le16At(packet, 8);
    const uint8_t width = uint8_t(packet[10]);
    const SettingInfo* setting = findSetting(id);

    // An ID the table does not know has no field to take the value; storing it in the table's
    // first row would overwrite an unrelated setting.
    if (!setting) {
        linkLog("Unknown setting id, value dropped:", id);
        if (!requests.isEmpty())
            removeHead();
    } else if (width == setting->width) {
        std::memcpy(setting->field(image), packet.constData() + 11, width);
        if (id == SettingId::deviceTypeParam) {
            deviceType = image.deviceTypeParam;
            connected = true;
            linkLog("Device connected");
            emit DeviceConnected(EDeviceType(deviceType));
        }
        if (requests.isEmpty())
            return;
        if (headIs(id))
            removeHead();
        else
            linkLog("Error sync!");
    } else {
        linkLog("Wrong setting size, can't load it!");
        if (!requests.isEmpty())
            removeHead();
    }

    if (headIs(StateReadEnd)) {
        removeHead();
        emit StateLoaded();
        linkLog("State updated");
    }
    if (headIs(SettingsReadEnd)) {
        removeHead();
        emit SettingsLoaded();
        emit InfoMessage(tr("Device settings received"));
        linkLog("Settings updated");
    }
}

void DeviceExchanger::handleDebugText(const QByteArray& text)
{
    static QTextCodec* const codec = QTextCodec::codecForName("Windows-1251");
    const QString decoded = codec ? codec->toUnicode(text) : QString::fromLatin1(text);
    emit PrintfReceived(decoded);
    if (decoded.contains(QLatin1String("go to bootloader")))
        enterBootloader();
    linkLog("Debug message received");
}

void DeviceExchanger::handleSettingsBlockReply(const QByteArray& packet)
{
    if (requests.isEmpty())
        return;
    if (!headIs(SettingsWrite)) {
        linkLog("Error settings sync");
        return;
    }
    removeHead();
    const uint8_t status = uint8_t(packet[8]);
    reportStatus(settingsBlockStatusAction(status));
    emit SettingsBlockAnswered(status);
}

void DeviceExchanger::handlePasswordReply(const QByteArray& packet)
{
    if (requests.isEmpty())
        return;
    if (requests.first()->kind != KindPassword) {
        linkLog("Error command sync");
        return;
    }
    removeHead();
    if (const ReplyStatusAction* action = passwordStatusAction(uint8_t(packet[8])))
        reportStatus(*action);
}

void DeviceExchanger::reportStatus(const ReplyStatusAction& action)
{
    if (action.report == ReplyStatusAction::InfoReport)
        emit InfoMessage(tr(action.text));
    else if (action.report == ReplyStatusAction::ErrorReport)
        emit ErrorMessage(tr(action.text));
    if (action.grantsAccess)
        emit correctPin();
    if (action.debugLine)
        linkLog(action.debugLine);
}

void DeviceExchanger::CommandTimeout()
{
    ++retries;
    if (retries < kMaxRetransmissions) {
        linkLog("Timeout! Repeat request");
        sendHead();
        return;
    }
    giveUp("Device answer timeout");
}

void DeviceExchanger::giveUp(const char* debugLine)
{
    retries = 0;
    damagedReplies = 0;
    commandTimer->stop();
    closePort();
    clearQueue();
    connected = false;
    linkLog(debugLine);
    emit ExchangeError(tr("Connection with device is lost"));
    emit DeviceDisconnected();
}

void DeviceExchanger::GetDevType()
{
    deviceTypeTimer->stop();
    clearQueue();
    SetDevTime();
    appendRequest(SettingId::deviceTypeParam, KindGetParam);
    if (isIdle())
        sendHead();
}

void DeviceExchanger::ReconnectDevice()
{
    reconnectTimer->stop();
    const QString failure = openPort();
    if (!failure.isEmpty()) {
        linkLog("Error device reconnection");
        emit ExchangeError(tr("Connection error"));
        return;
    }
    linkLog("Device successfully reconnected");
    emit FWUpdMessage(tr("Device reconnected"));
    if (!firmwareFile.isEmpty()) {
        awaitGreeting();
        // Under way, not ended: the window shows it without letting it be closed.
        emit FWUpdPercent(0);
    } else {
        deviceTypeTimer->start(linkTimings().deviceTypeDelayFirmware);
    }
}
