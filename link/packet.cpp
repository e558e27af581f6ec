/*
 * Builds the byte frames the configurator sends. Each request kind gets a payload, most of them
 * starting with the running packet counter, and framePacket wraps it in the sync byte, length,
 * type and a CRC-16. The short builders use the global settings image and model, while the others
 * take them explicitly so that a separate link can build its own packets. A settings block carries
 * a CRC over its records inside the payload as well as the frame CRC.
 */
#include "packet.h"

#include "crc16.h"
#include "linkbytes.h"
#include "settingsimage.h"

using namespace LinkBytes;

namespace {

constexpr uint32_t kSettingsBlockConstant = 1;

uint16_t crcOf(const QByteArray& bytes)
{
    return crc16(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

// Payload head of every request that carries the counter; the counter advances once per packet.
QByteArray counterPayload(uint32_t& packetCounter)
{
    QByteArray payload;
    // Post-increment: with the counter at 7 the payload starts 07 00 00 00 and the counter is left
    // at 8.
    appendLe32(payload, packetCounter++);
    return payload;
}

QByteArray setParamPacket(uint16_t id, uint32_t& packetCounter, const SettingsImage& image)
{
    // An ID missing from the table falls back to the table's first row, as the device protocol
    // defines; the window and tarnctl only ever write named settings.
    const int row = settingIndexOf(id);
    QByteArray payload = counterPayload(packetCounter);
    appendLe16(payload, id);
    // Payload: counter, ID, one size byte, then the setting's bytes taken from the image.
    payload.append(char(settingSizeAt(row)));
    payload.append(settingBytes(image, row));
    return framePacket(SetParam, payload);
}

} // namespace

bool isRequestPacketType(uint8_t type)
{
    return type == 0 || type == Command || type == SetParam || type == GetParam ||
           type == SettingsBlock || type == Password;
}

QByteArray framePacket(uint8_t type, const QByteArray& payload)
{
    QByteArray packet;
    packet.reserve(payload.size() + kPacketOverhead);
    packet.append(char(kSyncByte));
    // The length counts only the payload, not the six overhead bytes.
    appendLe16(packet, uint16_t(payload.size()));
    packet.append(char(type));
    packet.append(payload);
    // The CRC is taken over sync, length, type and payload, and is appended little-endian.
    appendLe16(packet, crcOf(packet));
    return packet;
}

QByteArray buildRequestPacket(const ExchangeRequest& request, uint32_t& packetCounter)
{
    return buildRequestPacket(request, packetCounter, settingsImage, currentDeviceType);
}

QByteArray buildRequestPacket(const ExchangeRequest& request, uint32_t& packetCounter,
                              const SettingsImage& image, uint8_t model)
{
    switch (request.kind) {
    case KindGetParam: {
        QByteArray payload = counterPayload(packetCounter);
        appendLe16(payload, request.param);
        return framePacket(GetParam, payload);
    }
    case KindCommand: {
        QByteArray payload = counterPayload(packetCounter);
        // Only the low byte of param is sent as the command code.
        payload.append(char(request.param & 0xFF));
        return framePacket(Command, payload);
    }
    case KindSettings:
        return buildSettingsBlockPacket(image, model);
    case KindSetParam:
        return setParamPacket(request.param, packetCounter, image);
    case KindPassword: {
        QByteArray payload = counterPayload(packetCounter);
        appendLe16(payload, request.param);
        return framePacket(Password, payload);
    }
    }
    return {};
}

QByteArray buildSettingsBlockPacket()
{
    return buildSettingsBlockPacket(settingsImage, currentDeviceType);
}

QByteArray buildSettingsBlockPacket(const SettingsImage& image, uint8_t model)
{
    QByteArray records = packDeviceSettings(image, model);
    // The records carry their own CRC before the frame adds another over the whole packet.
    appendLe16(records, crcOf(records));

    QByteArray payload;
    appendLe32(payload, kSettingsBlockConstant);
    // This length includes the two CRC bytes just appended.
    appendLe16(payload, uint16_t(records.size()));
    payload.append(records);
    return framePacket(SettingsBlock, payload);
}
