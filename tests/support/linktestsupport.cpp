/*
 * Support code for link tests that talk to a DeviceExchanger through a pseudo-terminal. It holds
 * packet builders for the replies a device sends, a splitter that cuts a received byte stream into
 * frames, and shortened timings. FakeDevice parses requests arriving on its PtyPeer and answers
 * them from an in-memory value table. SignalRecorder turns the exchanger's signals into strings in
 * one list, so a test can compare the order of events. searchDevice points port discovery at the
 * fake device's terminal before calling SearchDevice.
 */
#include "linktestsupport.h"

#include "linkbytes.h"
#include "linktimings.h"
#include "packet.h"
#include "portdiscovery.h"
#include "settingsimage.h"

using namespace LinkBytes;

namespace {

// Four bytes the configurator does not read, in front of every reply's own fields.
QByteArray replyHead()
{
    return QByteArray(4, '\x11');
}

} // namespace

// Parented to the exchanger, so the recorder is destroyed with it.
SignalRecorder::SignalRecorder(DeviceExchanger* link) : QObject(link)
{
    // plain and text build slot lambdas that append the signal name, with ':' and the text
    // argument for text signals; for example ExchangeError("timeout") records
    // "ExchangeError:timeout".
    auto plain = [this](const char* name) { return [this, name] { events << name; }; };
    auto text = [this](const char* name) {
        return [this, name](const QString& value) { events << QString(name) + ':' + value; };
    };
    connect(link, &DeviceExchanger::SettingsLoaded, this, plain("SettingsLoaded"));
    connect(link, &DeviceExchanger::StateLoaded, this, plain("StateLoaded"));
    connect(link, &DeviceExchanger::PrintfReceived, this, text("PrintfReceived"));
    connect(link, &DeviceExchanger::ExchangeError, this, text("ExchangeError"));
    connect(link, &DeviceExchanger::DeviceConnected, this,
            [this](EDeviceType type) { events << "DeviceConnected:" + QString::number(type); });
    connect(link, &DeviceExchanger::DeviceDisconnected, this, plain("DeviceDisconnected"));
    connect(link, &DeviceExchanger::FWUpdPercent, this,
            [this](int percent) { events << "FWUpdPercent:" + QString::number(percent); });
    connect(link, &DeviceExchanger::FWUpdMessage, this, text("FWUpdMessage"));
    connect(link, &DeviceExchanger::InfoMessage, this, text("InfoMessage"));
    connect(link, &DeviceExchanger::ErrorMessage, this, text("ErrorMessage"));
    connect(link, &DeviceExchanger::correctPin, this, plain("correctPin"));
}

uint32_t Frame::counter() const
{
    // The first four payload bytes read as a little-endian 32-bit value: bytes 01 00 02 00 give
    // 0x00020001.
    return uint32_t(u16At(0)) | (uint32_t(u16At(2)) << 16);
}

uint16_t Frame::u16At(int payloadOffset) const
{
    // Little-endian; the caller must keep payloadOffset + 1 inside the payload.
    return uint16_t(uint8_t(payload[payloadOffset]) | (uint8_t(payload[payloadOffset + 1]) << 8));
}

QList<Frame> takeFrames(QByteArray& stream)
{
    QList<Frame> frames;
    // A frame is 0xAA, a 16-bit little-endian payload length, a type byte, the payload and two
    // further bytes that are not kept, so a length of 3 needs 9 bytes. Parsing stops at the first
    // incomplete frame and leaves it in the stream for the next chunk; a stream not starting with
    // 0xAA is not consumed at all.
    while (stream.size() >= 4 && uint8_t(stream[0]) == 0xAA) {
        const int length = uint8_t(stream[1]) | (uint8_t(stream[2]) << 8);
        if (stream.size() < length + 6)
            break;
        Frame frame;
        frame.type = uint8_t(stream[3]);
        frame.payload = stream.mid(4, length);
        frames.append(frame);
        stream.remove(0, length + 6);
    }
    return frames;
}

QByteArray paramValuePacket(uint16_t id, const QByteArray& value)
{
    // Reply layout: the four filler bytes, the id, a one-byte value length, then the value.
    QByteArray payload = replyHead();
    appendLe16(payload, id);
    payload.append(char(value.size()));
    payload.append(value);
    return framePacket(ParamValue, payload);
}

QByteArray statusReplyPacket(uint8_t type, uint8_t status)
{
    return framePacket(type, replyHead() + char(status));
}

QByteArray emptyReplyPacket(uint8_t type)
{
    return framePacket(type, replyHead());
}

QByteArray debugTextPacket(const QByteArray& text)
{
    return framePacket(DebugText, text);
}

QByteArray firmwareStatePacket(uint32_t done, uint32_t total, uint8_t state)
{
    QByteArray payload;
    appendLe32(payload, done);
    appendLe32(payload, total);
    payload.append(char(state));
    return framePacket(FirmwareState, payload);
}

QByteArray zeroValue(uint16_t id)
{
    // Unknown ids yield an empty value.
    const SettingInfo* setting = findSetting(id);
    return QByteArray(setting ? setting->width : 0, '\0');
}

void listPortsAsDevices(const QStringList& systemLocations)
{
    setPortLister([systemLocations] {
        QList<PortCandidate> ports;
        for (const QString& location : systemLocations)
            ports.append(devicePort(location));
        return ports;
    });
}

// The firmware device-type delay is always twice the given delay.
void useTestTimings(int deviceTypeDelay)
{
    LinkTimings& timings = linkTimings();
    timings.commandTimeout = 1000;
    timings.reconnectDelay = 100;
    timings.deviceTypeDelay = deviceTypeDelay;
    timings.deviceTypeDelayFirmware = 2 * deviceTypeDelay;
    timings.firmwareSilence = 500;
}

FakeDevice::FakeDevice(uint8_t model, QObject* parent) : QObject(parent), model(model)
{
    connect(&peer, &PtyPeer::dataReceived, this, &FakeDevice::onData);
}

QList<Frame> FakeDevice::requestsOfType(uint8_t type) const
{
    QList<Frame> matching;
    for (const Frame& frame : requests) {
        if (frame.type == type)
            matching.append(frame);
    }
    return matching;
}

void FakeDevice::onData(const QByteArray& chunk)
{
    // In firmware mode the bytes are not framed: they are collected raw, signalled, and echoed
    // back only when echoFirmware is set.
    if (firmwareMode) {
        firmware.append(chunk);
        emit firmwareReceived(chunk);
        if (echoFirmware)
            peer.send(chunk);
        return;
    }
    // pending carries a partial frame across chunks.
    pending.append(chunk);
    const QList<Frame> frames = takeFrames(pending);
    for (const Frame& frame : frames) {
        requests.append(frame);
        emit requestReceived(frame);
        // A request is recorded and signalled before the intercept runs; an intercept returning
        // true suppresses the normal answer, and silent suppresses all answers.
        if (intercept && intercept(frame))
            continue;
        if (!silent)
            answer(frame);
    }
}

void FakeDevice::answer(const Frame& frame)
{
    switch (frame.type) {
    case GetParam: {
        const uint16_t id = frame.u16At(4);
        // The device-type parameter always reports the model. Other ids return the last value set,
        // or zeros of the setting's width.
        const QByteArray value = id == SettingId::deviceTypeParam ? QByteArray(1, char(model))
                                                                  : values.value(id, zeroValue(id));
        peer.send(paramValuePacket(id, value));
        break;
    }
    case SetParam:
        // The id sits at payload offset 4, byte 6 is skipped, and the stored value starts at
        // offset 7.
        values.insert(frame.u16At(4), frame.payload.mid(7));
        peer.send(emptyReplyPacket(SetParamReply));
        break;
    case Command:
        peer.send(emptyReplyPacket(CommandReply));
        break;
    case SettingsBlock:
        peer.send(statusReplyPacket(SettingsBlockReply, settingsStatus));
        break;
    case Password:
        peer.send(statusReplyPacket(PasswordReply, passwordStatus));
        break;
    // Other request types get no reply.
    default:
        break;
    }
}

bool searchDevice(DeviceExchanger& link, const FakeDevice& device, bool bareName)
{
    const QString path = device.peer.slavePath();
    listPortsAsDevices({path});
    // Only WQ gets a named port and a WQ device type; for other models SearchDevice receives an
    // empty port name.
    currentDeviceType = device.model == WQ ? WQ : 0;
    QString port;
    if (device.model == WQ)
        port = bareName ? path.mid(QString("/dev/").size()) : path;
    return link.SearchDevice(port);
}
