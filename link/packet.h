#pragma once

#include <QByteArray>
#include <cstdint>

struct SettingsImage;

// Packet types of the serial link.
enum EPacketType : uint8_t
{
    Command = 2,
    CommandReply = 3,
    SetParam = 4,
    SetParamReply = 5,
    GetParam = 6,
    ParamValue = 7,
    DebugText = 8,
    FirmwareState = 9,
    SettingsBlock = 10,
    SettingsBlockReply = 11,
    Password = 12,
    PasswordReply = 13,
};

// Device command codes carried by a Command packet.
enum si_cmd_e : uint8_t
{
    SI_CMD_FW_UPDATE = 2,
    SI_CMD_START_TESTS = 3,
    SI_CMD_RESET_PULSE_1 = 4,
    SI_CMD_RESET_PULSE_2 = 5,
    SI_CMD_RESET_PULSE_3 = 6,
    SI_CMD_RESET_PULSE_4 = 7,
    SI_CMD_ONEWIRE_AUTO_ADD = 10,
    SI_CMD_ONEWIRE_DELETE_ALL = 11,
    SI_CMD_FORCE_MQTT = 12,
    SI_CMD_WMX_BEFORE_COMMAND = 14,
    SI_CMD_WMX_AFTER_STATE = 15,
    SI_CMD_POLL_METERS = 16,
    SI_CMD_ADD_BB_RECORD = 17,
    SI_CMD_NET_REGISTER = 19,
    SI_CMD_NET_DEREGISTER = 20,
    SI_CMD_MODBUS_POLL = 21,
    SI_CMD_CLEAR_BB = 22,
    SI_CMD_LOCK_RESET = 23,
    SI_CMD_ONEWIRE_ADD_ALL = 37,
    SI_CMD_RESET_PULSE_5 = 38,
    SI_CMD_RESET_PULSE_6 = 39,
};

enum ERequestKind : int32_t
{
    KindGetParam = 0,
    KindCommand = 1,
    KindSettings = 2,
    KindSetParam = 3,
    KindPassword = 4,
};

// One pending request of the link's queue.
struct ExchangeRequest
{
    uint16_t param; // setting ID, command code, password or marker value
    ERequestKind kind;
};

// Marker values carried in ExchangeRequest::param.
enum ERequestMarker : uint16_t
{
    StateReadEnd = 201,
    SettingsReadEnd = 202,
    SettingsWrite = 203,
};

constexpr uint8_t kSyncByte = 0xAA;
constexpr int kPacketOverhead = 6; // sync, length (2), type, CRC (2)

// True for the types the configurator sends; such packets coming back on the line are dropped
// unread.
bool isRequestPacketType(uint8_t type);

// Frames a payload: sync, length, type, payload, CRC over all of it.
QByteArray framePacket(uint8_t type, const QByteArray& payload);

// Builds the packet for a request from the current settings image and model byte, or from the
// image and model byte of a link of its own. Packets that carry the counter take its value and
// advance it; an unknown kind gives an empty array.
QByteArray buildRequestPacket(const ExchangeRequest& request, uint32_t& packetCounter);
QByteArray buildRequestPacket(const ExchangeRequest& request, uint32_t& packetCounter,
                              const SettingsImage& image, uint8_t model);

// Settings block packet for the current model byte (carries the constant 1, not the counter).
QByteArray buildSettingsBlockPacket();
QByteArray buildSettingsBlockPacket(const SettingsImage& image, uint8_t model);
