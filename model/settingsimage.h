#pragma once

#include "settingregistry.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// The process-wide settings image: every value exchanged with a device, addressed by setting ID
// through the setting-ID table. Numbers are little-endian raw bytes, texts zero-terminated inside
// their width. The layout is the wire format, so field widths must never change.
#pragma pack(push, 1)
struct SettingsImage
{
    // Group 1: device settings
    uint8_t guardMode1;
    uint8_t guardMode2;
    uint8_t guardMode3;
    uint8_t guardMode4;
    uint8_t guardMode5;
    uint8_t guardMode6;
    uint8_t hallActions;
    uint8_t output8vEnable;
    uint8_t setting19;
    uint8_t rsInterfaceType;
    uint8_t rsSpeed;
    uint16_t rsAnswerTimeout;
    uint8_t rsDataBits;
    uint8_t rsParity;
    uint8_t rsStopBits;
    uint32_t setting22;
    uint32_t setting23;
    uint32_t setting24;
    uint32_t setting25;
    uint32_t setting26;
    uint32_t setting27;
    uint8_t transmitPeriod;
    uint8_t collectPeriod;
    int16_t timeZone;
    uint8_t bandMask;
    uint16_t netRegTimeout;
    char mqttServer[51];
    char mqttPort[7];
    char mqttTopic[51];
    char mqttClientName[51];
    char mqttUser[51];
    char mqttPassword[51];
    char apn[40];
    char apnUser[30];
    char apnPassword[30];
    uint8_t ipProtocol;
    uint8_t setting90;
    uint8_t modbusSlaveId;
    uint8_t modbusSpeed;
    uint8_t modbusPolls[40];
    uint8_t setting108;
    uint8_t modbusDataBits;
    uint8_t modbusStopBits;
    uint8_t modbusParity;
    uint16_t modbusAnswerTimeout;
    uint8_t modbusSensorType;
    uint8_t inputMode1;
    uint8_t inputMode2;
    uint8_t inputMode3;
    uint8_t inputMode4;
    uint8_t inputMode5;
    uint8_t inputMode6;
    uint8_t currentLoopFlags;
    uint16_t currentLow;
    uint16_t currentHigh;
    uint8_t warmUpTime;
    uint8_t resistanceFlags;
    uint16_t insulationThresholdA;
    uint16_t insulationThresholdB;
    uint8_t operationMode;
    uint16_t sessionTimeout;
    uint8_t mqttFlags;
    uint8_t extModbusFlags;
    uint8_t modbusPollFormats[10];
    uint8_t modbusWarmUp;
    uint8_t pulseFilter1[4];
    uint8_t pulseFilter2[4];
    uint8_t pulseFilter3[4];
    uint8_t pulseFilter4[4];
    uint8_t pulseFilter5[4];
    uint8_t pulseFilter6[4];
    uint8_t modemPriority;
    uint8_t transmitSchedule[13];
    uint8_t collectSchedule[13];
    uint8_t transmitRetry[3];
    uint8_t oneWireThresholds[40];
    uint8_t collectPeriodOutOfThreshold;
    uint8_t bolidAddress;
    uint8_t bolidPollPeriod;
    uint8_t bolidAlarmLevel;
    uint8_t bolidEnable;
    char settingsMqttServer[51];
    char settingsMqttPort[7];
    char settingsMqttTopic[51];
    char settingsMqttUser[51];
    char settingsMqttPassword[51];
    uint8_t pulseAlarm1[11];
    uint8_t pulseAlarm2[11];
    uint8_t pulseAlarm3[11];
    uint8_t pulseAlarm4[11];
    uint8_t pulseAlarm5[11];
    uint8_t pulseAlarm6[11];
    uint8_t oneWireFlags;
    uint8_t oneWirePollPeriod;
    uint8_t settingsSubscribePeriod;
    uint8_t dnsServers[8];

    // Group 2: state and identity
    uint8_t deviceTypeParam;
    char modemModel[14];
    uint8_t deviceUid[8];
    uint32_t deviceTime;
    char firmwareVersion[40];
    char modemFirmware[40];
    char imei[18];
    char iccid[21];
    char imsi[16];
    uint8_t param1048;
    int8_t temperature;
    uint8_t batteryLevel;
    uint16_t batteryVoltage;
    uint8_t hallState;
    uint32_t pulseCount1;
    uint32_t pulseCount2;
    uint32_t pulseCount3;
    uint32_t pulseCount4;
    uint32_t pulseCount5;
    uint32_t pulseCount6;
    uint8_t param1024; // also addressed as ID 1071
    uint8_t param1025; // also addressed as ID 1072
    uint16_t currentLoop;
    uint16_t insulationA;
    uint8_t signalWireA;
    uint16_t insulationB;
    uint8_t signalWireB;
    int16_t oneWireTemperatures[10];
    uint8_t oneWireStatus;
    uint32_t bbRecordCount;
    uint32_t devicePacketCount;
    uint8_t output8V;
    uint64_t meterPulseCount;
    uint8_t meterDiameterCode;
    uint8_t param1092;
    uint16_t adc1;
    uint16_t adc2;
    uint16_t param1054[10];
    uint8_t extModbusValues[80];
    uint8_t connectionState;
    uint8_t signalQuality;
    uint32_t connectionTime;
    char mcc[4];
    char mnc[3];
    char tac[5];
    char cid[10];
    uint8_t band;
    char localIp[16];
    char rsrp[8];
    char rsrq[8];
    char rssi[8];
    char snr[8];
    uint8_t hardwareVersion;
    uint32_t meterSerialNumber;
    uint8_t meterInspectionDate[3];
    uint16_t modemOperatingTime;
    uint8_t meterWorkMode;
    uint8_t param1153[20];
    uint8_t oneWireOrder[10];
};
#pragma pack(pop)

static_assert(sizeof(SettingsImage) == 1344, "settings image layout changed");

// The one settings image of the process.
extern SettingsImage settingsImage;

// The model code of the selected or connected device (an EDeviceType value). It lives beside the
// image and drives every model-dependent decision.
extern uint8_t currentDeviceType;

constexpr int kDeviceSettingRowCount = 96; // rows 0..95 are group 1

enum SettingGroup : uint8_t
{
    DeviceSettingGroup = 1,
    StateGroup = 2
};

// Table access by row; rows past the table give 0 / nullptr.
uint16_t settingIdAt(int row);
uint8_t* settingFieldAt(int row);
uint8_t settingSizeAt(int row);
uint8_t settingGroupAt(int row);

// Row of the first row with this ID; 0 (the row of ID 38) when no row has it. Code that handles
// IDs asks findSetting() instead, which tells an unknown ID apart.
int settingIndexOf(uint16_t id);

// True when the pair (model, id) is in the model support table; only the model's low byte counts.
bool isSettingSupported(uint16_t model, uint16_t id);

// Number of pairs in the model support table, and the pair at an index.
int supportTableSize();
uint16_t supportTableModelAt(int index);
uint16_t supportTableIdAt(int index);

// Supported setting IDs of a model in support-table order (the order a settings read uses).
QList<uint16_t> supportedSettingIds(uint8_t model);

// Zero-fills the image and the model byte; used at start-up before the defaults and by tests.
void clearSettingsImage();

// Puts the start-up defaults on top of the image.
void applySettingDefaults();
// The same on another image (an emulated device starts from them too).
void applySettingDefaults(SettingsImage& image);

// Records of every supported group-1 row of `model`, in table order (ID u16 LE, width u8, bytes).
// Writes "Settings packed:" with the ID for each record.
QByteArray packDeviceSettings(uint8_t model);
// The same from another image.
QByteArray packDeviceSettings(const SettingsImage& image, uint8_t model);

// A record as it travels: ID (u16 LE), width (u8), the field's bytes.
QByteArray settingRecord(int row);
QByteArray settingRecord(const SettingsImage& image, int row);

// Copies a field's bytes out of the image by row.
QByteArray settingBytes(int row);
QByteArray settingBytes(const SettingsImage& image, int row);
