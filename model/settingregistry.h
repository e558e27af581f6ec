#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

constexpr int kSettingRowCount = 157;

struct SettingsImage;

// Setting IDs, named after their fields in the settings image. The numbers are the device's; they
// travel in packets and settings files.
namespace SettingId {
enum Id : uint16_t
{
    // clang-format off
    // Device settings
    guardMode1 = 38,
    guardMode2 = 39,
    guardMode3 = 40,
    guardMode4 = 41,
    guardMode5 = 102,
    guardMode6 = 103,
    hallActions = 105,
    output8vEnable = 106,
    setting19 = 19,
    rsInterfaceType = 104,
    rsSpeed = 20,
    rsAnswerTimeout = 21,
    rsDataBits = 34,
    rsParity = 37,
    rsStopBits = 35,
    setting22 = 22,
    setting23 = 23,
    setting24 = 24,
    setting25 = 25,
    setting26 = 26,
    setting27 = 27,
    transmitPeriod = 16,
    collectPeriod = 49,
    timeZone = 55,
    bandMask = 94,
    netRegTimeout = 107,
    mqttServer = 66,
    mqttPort = 67,
    mqttTopic = 68,
    mqttClientName = 69,
    mqttUser = 126,
    mqttPassword = 127,
    apn = 74,
    apnUser = 75,
    apnPassword = 76,
    ipProtocol = 77,
    setting90 = 90,
    modbusSlaveId = 91,
    modbusSpeed = 92,
    modbusPolls = 93,
    setting108 = 108,
    modbusDataBits = 109,
    modbusStopBits = 110,
    modbusParity = 111,
    modbusAnswerTimeout = 112,
    modbusSensorType = 121,
    inputMode1 = 12,
    inputMode2 = 13,
    inputMode3 = 14,
    inputMode4 = 15,
    inputMode5 = 100,
    inputMode6 = 101,
    currentLoopFlags = 79,
    currentLow = 85,
    currentHigh = 86,
    warmUpTime = 48,
    resistanceFlags = 131,
    insulationThresholdA = 132,
    insulationThresholdB = 133,
    operationMode = 135,
    sessionTimeout = 136,
    mqttFlags = 137,
    extModbusFlags = 151,
    modbusPollFormats = 150,
    modbusWarmUp = 152,
    pulseFilter1 = 154,
    pulseFilter2 = 155,
    pulseFilter3 = 156,
    pulseFilter4 = 157,
    pulseFilter5 = 248,
    pulseFilter6 = 249,
    modemPriority = 170,
    transmitSchedule = 210,
    collectSchedule = 211,
    transmitRetry = 212,
    oneWireThresholds = 250,
    collectPeriodOutOfThreshold = 78,
    bolidAddress = 225,
    bolidPollPeriod = 226,
    bolidAlarmLevel = 227,
    bolidEnable = 228,
    settingsMqttServer = 237,
    settingsMqttPort = 238,
    settingsMqttTopic = 239,
    settingsMqttUser = 240,
    settingsMqttPassword = 241,
    pulseAlarm1 = 242,
    pulseAlarm2 = 243,
    pulseAlarm3 = 244,
    pulseAlarm4 = 245,
    pulseAlarm5 = 246,
    pulseAlarm6 = 247,
    oneWireFlags = 251,
    oneWirePollPeriod = 255,
    settingsSubscribePeriod = 256,
    dnsServers = 257,

    // State and identity parameters
    deviceTypeParam = 1007,
    modemModel = 1090,
    deviceUid = 1097,
    deviceTime = 1008,
    firmwareVersion = 1009,
    modemFirmware = 1063,
    imei = 1064,
    iccid = 1065,
    imsi = 1066,
    param1048 = 1048,
    temperature = 1018,
    batteryLevel = 1019,
    batteryVoltage = 1067,
    hallState = 1068,
    pulseCount1 = 1020,
    pulseCount2 = 1021,
    pulseCount3 = 1022,
    pulseCount4 = 1023,
    pulseCount5 = 1069,
    pulseCount6 = 1070,
    param1024 = 1024,
    param1025 = 1025,
    currentLoop = 1073,
    insulationA = 1074,
    signalWireA = 1075,
    insulationB = 1076,
    signalWireB = 1077,
    param1071 = 1071,
    param1072 = 1072,
    oneWireTemperatures = 1039,
    oneWireStatus = 1040,
    bbRecordCount = 1078,
    devicePacketCount = 1030,
    output8V = 1096,
    meterPulseCount = 1031,
    meterDiameterCode = 1032,
    param1092 = 1092,
    adc1 = 1037,
    adc2 = 1038,
    param1054 = 1054,
    extModbusValues = 1103,
    connectionState = 1035,
    signalQuality = 1036,
    connectionTime = 1079,
    mcc = 1080,
    mnc = 1081,
    tac = 1082,
    cid = 1083,
    band = 1084,
    localIp = 1085,
    rsrp = 1086,
    rsrq = 1087,
    rssi = 1088,
    snr = 1089,
    hardwareVersion = 1098,
    meterSerialNumber = 1099,
    meterInspectionDate = 1100,
    modemOperatingTime = 1101,
    meterWorkMode = 1102,
    param1153 = 1153,
    oneWireOrder = 1154,
    // clang-format on
};
} // namespace SettingId

// How the bytes of a field read as a value.
enum class SettingKind : uint8_t
{
    Unsigned, // little-endian unsigned numbers of elementWidth bytes, several in a wider field
    Signed,   // the same, two's complement
    Text,     // UTF-8 ending in a zero byte inside the width
    Bytes,    // raw bytes with no number meaning (identifiers, code lists)
    Record,   // a packed record with a layout of its own (schedule, alarm windows, addresses, date)
};

// Everything known about one setting. One record per row of the setting-ID table; every other
// piece of the program reads IDs, widths, names and labels from here.
struct SettingInfo
{
    SettingId::Id id;
    const char* name; // of the field; also the setting's name in text interfaces
    uint16_t offset;  // of the field in the settings image
    uint8_t width;    // bytes of the field; part of the device protocol and the settings file
    uint8_t group;    // SettingGroup: device setting or state/identity parameter
    SettingKind kind;
    uint8_t elementWidth; // bytes per number of an Unsigned or Signed field; 0 for other kinds
    bool secret;          // a password: its value never reaches a log or a screen in clear
    const char* label;    // short English user-facing name with its unit, translated by label()

    // Number of values in an Unsigned or Signed field (1 for a plain number).
    int elementCount() const { return elementWidth ? width / elementWidth : 0; }
    // The label in the installed language.
    QString displayLabel() const;
    // True when `model` has this setting (support table; only device settings are listed there).
    bool isSupportedBy(uint8_t model) const;
    // Models that have this setting, in the order of the model selectors.
    QList<uint8_t> supportedModels() const;
    // Row of the setting-ID table.
    int row() const;
    // The field in the settings image, or in another image (a link of its own).
    uint8_t* field() const;
    uint8_t* field(SettingsImage& image) const;
    const uint8_t* field(const SettingsImage& image) const;
};

// All records in setting-ID table order.
const std::array<SettingInfo, kSettingRowCount>& settingTable();

// The record of a setting ID; nullptr when no setting has that ID.
const SettingInfo* findSetting(uint16_t id);
// The record of a field name; nullptr when no setting has that name.
const SettingInfo* findSettingByName(const QString& name);
// The record of a named ID; named IDs always have one.
const SettingInfo& settingInfo(SettingId::Id id);

// The field of a named ID in the settings image, and its width.
uint8_t* settingField(SettingId::Id id);
int settingWidth(SettingId::Id id);
