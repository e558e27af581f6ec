/*
 * Builds the program's one table of setting records and answers lookups on it. Each row comes from
 * the ROW macro, which reads the offset and size of a SettingsImage member with offsetof and
 * sizeof, so a row's offset and width follow the struct layout and are not typed in by hand.
 * findSetting, findSettingByName and settingInfo scan the table in row order and return pointers
 * into it, and row() depends on that by subtracting the table's start. field() turns a record's
 * offset into a byte pointer inside the object named settingsImage or inside an image the caller
 * passes. Labels stay as English source text until displayLabel translates them.
 */
#include "settingregistry.h"

#include "devicetypes.h"
#include "settingsimage.h"

#include <QCoreApplication>
#include <cstddef>

namespace {

// Short aliases that keep each table row on one line. Only the Unsigned and Signed kinds get a
// nonzero elementWidth from ROW; Text, Bytes and Record rows always get 0, whatever element value
// the row passes.
constexpr auto Unsigned = SettingKind::Unsigned;
constexpr auto Signed = SettingKind::Signed;
constexpr auto Text = SettingKind::Text;
constexpr auto Bytes = SettingKind::Bytes;
constexpr auto Record = SettingKind::Record;
// Values for the secret column. DEV rows pass one of them, and STATE rows always get Plain.
constexpr bool Plain = false;
constexpr bool Secret = true;

// This must be the same context string that QT_TRANSLATE_NOOP uses in every row.
// QCoreApplication::translate looks texts up by context and source text together, so a different
// string here would leave every label in English.
constexpr const char* kLabelContext = "Setting";

// A field of the image; numbers default to one value over the whole width.
#define ROW(name, member, group, kind, element, secret, label)                                     \
    SettingInfo                                                                                    \
    {                                                                                              \
        SettingId::name, #name, uint16_t(offsetof(SettingsImage, member)),                         \
            uint8_t(sizeof(SettingsImage::member)), group, kind,                                   \
            uint8_t((kind == Unsigned || kind == Signed)                                           \
                        ? (element ? element : sizeof(SettingsImage::member))                      \
                        : 0),                                                                      \
            secret, label                                                                          \
    }
// DEV passes the same token as the SettingId enumerator, the image member and the name string.
// Each device setting ID must therefore have a SettingsImage member of the same name, or the row
// fails to compile. As an example of ROW's rule, a 4-byte Unsigned member with element 0 gets
// elementWidth 4 and elementCount 1. pulseFilter1 passes element 2, so a field of 12 bytes would
// give 6 values.
#define DEV(name, kind, element, secret, label)                                                    \
    ROW(name, name, DeviceSettingGroup, kind, element, secret, label)
// State and identity rows share the same layout rules as device rows but go to StateGroup.
#define STATE(name, kind, element, label) ROW(name, name, StateGroup, kind, element, Plain, label)
// A state ID that addresses the bytes of another field.
#define STATE_ALIAS(name, member, kind, element, label)                                            \
    ROW(name, member, StateGroup, kind, element, Plain, label)

// The setting-ID table: rows 0..95 device settings, 96..156 state and identity parameters. The row
// order is the order of bulk writes and settings files.
const std::array<SettingInfo, kSettingRowCount> kSettings = {{
    // clang-format off
    DEV(guardMode1, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 1 guard condition")),
    DEV(guardMode2, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 2 guard condition")),
    DEV(guardMode3, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 3 guard condition")),
    DEV(guardMode4, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 4 guard condition")),
    DEV(guardMode5, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 5 guard condition")),
    DEV(guardMode6, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 6 guard condition")),
    DEV(hallActions, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Hall sensor actions")),
    DEV(output8vEnable, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "+8 V output")),
    DEV(setting19, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Setting 19")),
    DEV(rsInterfaceType, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "RS interface type")),
    DEV(rsSpeed, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "RS interface speed, bit/s")),
    DEV(rsAnswerTimeout, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "RS answer timeout, ms")),
    DEV(rsDataBits, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "RS data bits")),
    DEV(rsParity, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "RS parity")),
    DEV(rsStopBits, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "RS stop bits")),
    DEV(setting22, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Setting 22")),
    DEV(setting23, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Setting 23")),
    DEV(setting24, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Setting 24")),
    DEV(setting25, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Setting 25")),
    DEV(setting26, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Setting 26")),
    DEV(setting27, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Setting 27")),
    DEV(transmitPeriod, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Transmission period")),
    DEV(collectPeriod, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Collection period")),
    DEV(timeZone, Signed, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Time zone, min from UTC")),
    DEV(bandMask, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "LTE bands")),
    DEV(netRegTimeout, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Network registration timeout, s")),
    DEV(mqttServer, Text, 0, Plain, QT_TRANSLATE_NOOP("Setting", "MQTT server")),
    DEV(mqttPort, Text, 0, Plain, QT_TRANSLATE_NOOP("Setting", "MQTT server port")),
    DEV(mqttTopic, Text, 0, Plain, QT_TRANSLATE_NOOP("Setting", "MQTT topic")),
    DEV(mqttClientName, Text, 0, Plain, QT_TRANSLATE_NOOP("Setting", "MQTT client name")),
    DEV(mqttUser, Text, 0, Plain, QT_TRANSLATE_NOOP("Setting", "MQTT user")),
    DEV(mqttPassword, Text, 0, Secret, QT_TRANSLATE_NOOP("Setting", "MQTT password")),
    DEV(apn, Text, 0, Plain, QT_TRANSLATE_NOOP("Setting", "APN")),
    DEV(apnUser, Text, 0, Plain, QT_TRANSLATE_NOOP("Setting", "APN user")),
    DEV(apnPassword, Text, 0, Secret, QT_TRANSLATE_NOOP("Setting", "APN password")),
    DEV(ipProtocol, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "IP protocol")),
    DEV(setting90, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Setting 90")),
    DEV(modbusSlaveId, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Modbus slave ID")),
    DEV(modbusSpeed, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Modbus speed, bit/s")),
    DEV(modbusPolls, Record, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Modbus poll entries")),
    DEV(setting108, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Setting 108")),
    DEV(modbusDataBits, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Modbus data bits")),
    DEV(modbusStopBits, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Modbus stop bits")),
    DEV(modbusParity, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Modbus parity")),
    DEV(modbusAnswerTimeout, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Modbus answer timeout, ms")),
    DEV(modbusSensorType, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Modbus sensor type")),
    DEV(inputMode1, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 1 mode")),
    DEV(inputMode2, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 2 mode")),
    DEV(inputMode3, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 3 mode")),
    DEV(inputMode4, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 4 mode")),
    DEV(inputMode5, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 5 mode")),
    DEV(inputMode6, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 6 mode")),
    DEV(currentLoopFlags, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Current loop options")),
    DEV(currentLow, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Current low threshold, mA")),
    DEV(currentHigh, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Current high threshold, mA")),
    DEV(warmUpTime, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Sensor warm-up time, s")),
    DEV(resistanceFlags, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Resistance control options")),
    DEV(insulationThresholdA, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Channel A insulation threshold, kOhm")),
    DEV(insulationThresholdB, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Channel B insulation threshold, kOhm")),
    DEV(operationMode, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Operation mode")),
    DEV(sessionTimeout, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Transparent channel timeout, min")),
    DEV(mqttFlags, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "MQTT options")),
    DEV(extModbusFlags, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Modbus master options")),
    DEV(modbusPollFormats, Bytes, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Modbus poll data formats")),
    DEV(modbusWarmUp, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Modbus warm-up delay, s")),
    DEV(pulseFilter1, Unsigned, 2, Plain, QT_TRANSLATE_NOOP("Setting", "Input 1 pulse filter, ms")),
    DEV(pulseFilter2, Unsigned, 2, Plain, QT_TRANSLATE_NOOP("Setting", "Input 2 pulse filter, ms")),
    DEV(pulseFilter3, Unsigned, 2, Plain, QT_TRANSLATE_NOOP("Setting", "Input 3 pulse filter, ms")),
    DEV(pulseFilter4, Unsigned, 2, Plain, QT_TRANSLATE_NOOP("Setting", "Input 4 pulse filter, ms")),
    DEV(pulseFilter5, Unsigned, 2, Plain, QT_TRANSLATE_NOOP("Setting", "Input 5 pulse filter, ms")),
    DEV(pulseFilter6, Unsigned, 2, Plain, QT_TRANSLATE_NOOP("Setting", "Input 6 pulse filter, ms")),
    DEV(modemPriority, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Modem priority mode")),
    DEV(transmitSchedule, Record, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Transmission schedule")),
    DEV(collectSchedule, Record, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Collection schedule")),
    DEV(transmitRetry, Record, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Transmission retries")),
    DEV(oneWireThresholds, Record, 0, Plain, QT_TRANSLATE_NOOP("Setting", "1-Wire sensor thresholds, °C")),
    DEV(collectPeriodOutOfThreshold, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Collection period out of thresholds")),
    DEV(bolidAddress, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Bolid address")),
    DEV(bolidPollPeriod, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Bolid polling period, s")),
    DEV(bolidAlarmLevel, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Bolid alarm level")),
    DEV(bolidEnable, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Bolid polling")),
    DEV(settingsMqttServer, Text, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Settings MQTT server")),
    DEV(settingsMqttPort, Text, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Settings MQTT server port")),
    DEV(settingsMqttTopic, Text, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Settings MQTT topic")),
    DEV(settingsMqttUser, Text, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Settings MQTT user")),
    DEV(settingsMqttPassword, Text, 0, Secret, QT_TRANSLATE_NOOP("Setting", "Settings MQTT password")),
    DEV(pulseAlarm1, Record, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 1 pulse alarms")),
    DEV(pulseAlarm2, Record, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 2 pulse alarms")),
    DEV(pulseAlarm3, Record, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 3 pulse alarms")),
    DEV(pulseAlarm4, Record, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 4 pulse alarms")),
    DEV(pulseAlarm5, Record, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 5 pulse alarms")),
    DEV(pulseAlarm6, Record, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Input 6 pulse alarms")),
    DEV(oneWireFlags, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "1-Wire options")),
    DEV(oneWirePollPeriod, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "1-Wire poll period, min")),
    DEV(settingsSubscribePeriod, Unsigned, 0, Plain, QT_TRANSLATE_NOOP("Setting", "Settings subscription period, sessions")),
    DEV(dnsServers, Record, 0, Plain, QT_TRANSLATE_NOOP("Setting", "DNS servers")),

    STATE(deviceTypeParam, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Device model")),
    STATE(modemModel, Text, 0, QT_TRANSLATE_NOOP("Setting", "Modem model")),
    STATE(deviceUid, Bytes, 0, QT_TRANSLATE_NOOP("Setting", "Device ID")),
    STATE(deviceTime, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Device time, s since 1970")),
    STATE(firmwareVersion, Text, 0, QT_TRANSLATE_NOOP("Setting", "Firmware version")),
    STATE(modemFirmware, Text, 0, QT_TRANSLATE_NOOP("Setting", "Modem firmware")),
    STATE(imei, Text, 0, QT_TRANSLATE_NOOP("Setting", "IMEI")),
    STATE(iccid, Text, 0, QT_TRANSLATE_NOOP("Setting", "ICCID")),
    STATE(imsi, Text, 0, QT_TRANSLATE_NOOP("Setting", "IMSI")),
    STATE(param1048, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Parameter 1048")),
    STATE(temperature, Signed, 0, QT_TRANSLATE_NOOP("Setting", "Temperature, °C")),
    STATE(batteryLevel, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Battery level, %")),
    STATE(batteryVoltage, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Battery voltage, mV")),
    STATE(hallState, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Hall sensor state")),
    STATE(pulseCount1, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Input 1 pulse count")),
    STATE(pulseCount2, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Input 2 pulse count")),
    STATE(pulseCount3, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Input 3 pulse count")),
    STATE(pulseCount4, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Input 4 pulse count")),
    STATE(pulseCount5, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Input 5 pulse count")),
    STATE(pulseCount6, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Input 6 pulse count")),
    STATE(param1024, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Parameter 1024")),
    STATE(param1025, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Parameter 1025")),
    STATE(currentLoop, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Current loop, 0.01 mA")),
    STATE(insulationA, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Insulation A, kOhm")),
    STATE(signalWireA, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Signal wire A, Ohm")),
    STATE(insulationB, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Insulation B, kOhm")),
    STATE(signalWireB, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Signal wire B, Ohm")),
    STATE_ALIAS(param1071, param1024, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Parameter 1071")),
    STATE_ALIAS(param1072, param1025, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Parameter 1072")),
    STATE(oneWireTemperatures, Signed, 2, QT_TRANSLATE_NOOP("Setting", "1-Wire temperatures, 0.1 °C")),
    STATE(oneWireStatus, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "1-Wire status")),
    STATE(bbRecordCount, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Black box records")),
    STATE(devicePacketCount, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Device packet count")),
    STATE(output8V, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "+8 V output state")),
    STATE(meterPulseCount, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Water meter pulse count")),
    STATE(meterDiameterCode, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Water meter diameter code")),
    STATE(param1092, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Parameter 1092")),
    STATE(adc1, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "ADC 1, mV")),
    STATE(adc2, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "ADC 2, mV")),
    STATE(param1054, Unsigned, 2, QT_TRANSLATE_NOOP("Setting", "Parameter 1054")),
    STATE(extModbusValues, Unsigned, 2, QT_TRANSLATE_NOOP("Setting", "Modbus poll values")),
    STATE(connectionState, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Network connection state")),
    STATE(signalQuality, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Signal quality (CSQ)")),
    STATE(connectionTime, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Connection time, s")),
    STATE(mcc, Text, 0, QT_TRANSLATE_NOOP("Setting", "MCC")),
    STATE(mnc, Text, 0, QT_TRANSLATE_NOOP("Setting", "MNC")),
    STATE(tac, Text, 0, QT_TRANSLATE_NOOP("Setting", "TAC")),
    STATE(cid, Text, 0, QT_TRANSLATE_NOOP("Setting", "Cell ID")),
    STATE(band, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Radio band")),
    STATE(localIp, Text, 0, QT_TRANSLATE_NOOP("Setting", "Local IP address")),
    STATE(rsrp, Text, 0, QT_TRANSLATE_NOOP("Setting", "RSRP, 0.1 dBm")),
    STATE(rsrq, Text, 0, QT_TRANSLATE_NOOP("Setting", "RSRQ, 0.1 dB")),
    STATE(rssi, Text, 0, QT_TRANSLATE_NOOP("Setting", "RSSI, 0.1 dBm")),
    STATE(snr, Text, 0, QT_TRANSLATE_NOOP("Setting", "SNR, dB")),
    STATE(hardwareVersion, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Hardware version")),
    STATE(meterSerialNumber, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Water meter serial number")),
    STATE(meterInspectionDate, Record, 0, QT_TRANSLATE_NOOP("Setting", "Water meter inspection date")),
    STATE(modemOperatingTime, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Modem operating time, h")),
    STATE(meterWorkMode, Unsigned, 0, QT_TRANSLATE_NOOP("Setting", "Water meter work mode")),
    STATE(param1153, Bytes, 0, QT_TRANSLATE_NOOP("Setting", "Parameter 1153")),
    STATE(oneWireOrder, Bytes, 0, QT_TRANSLATE_NOOP("Setting", "1-Wire sensor order")),
    // clang-format on
}};

#undef STATE_ALIAS
#undef STATE
#undef DEV
#undef ROW

} // namespace

// Translates on every call, so the text follows whichever translator is installed at that moment.
// A label missing from the translation comes back as its English source text.
QString SettingInfo::displayLabel() const
{
    return QCoreApplication::translate(kLabelContext, label);
}

// Passes this record's ID to isSettingSupported from devicetypes.h. Which models have a setting is
// decided there, not in this table.
bool SettingInfo::isSupportedBy(uint8_t model) const
{
    return isSettingSupported(model, id);
}

// Keeps the order of allDeviceTypes() and tests each model through isSupportedBy. Each EDeviceType
// value is stored as uint8_t. If no model passes, the result is an empty list.
QList<uint8_t> SettingInfo::supportedModels() const
{
    QList<uint8_t> models;
    for (EDeviceType model : allDeviceTypes()) {
        if (isSupportedBy(model))
            models.append(model);
    }
    return models;
}

// Pointer difference from the start of kSettings. It is meaningful only when this record is an
// element of that array, as are all records returned by settingTable, findSetting,
// findSettingByName and settingInfo; a SettingInfo copied elsewhere has no row. For example, the
// first device-setting row gives 0 and the last row gives kSettingRowCount - 1, which is 156.
int SettingInfo::row() const
{
    return int(this - kSettings.data());
}

// Uses the program-wide settingsImage object. Writes through this pointer change that shared image
// for every reader.
uint8_t* SettingInfo::field() const
{
    return field(settingsImage);
}

// Adds the byte offset to the start of the image. The field is the width bytes starting there, so
// a record with offset 12 and width 4 covers bytes 12 to 15. STATE_ALIAS rows carry the offset of
// another member, so param1071 resolves to the same bytes as param1024.
uint8_t* SettingInfo::field(SettingsImage& image) const
{
    return reinterpret_cast<uint8_t*>(&image) + offset;
}

// Same arithmetic as the non-const overload, for reading a field out of an image that may not be
// changed, such as one loaded for comparison.
const uint8_t* SettingInfo::field(const SettingsImage& image) const
{
    return reinterpret_cast<const uint8_t*>(&image) + offset;
}

// The array itself, not a copy. Iterating it gives the row order that bulk writes and settings
// files use.
const std::array<SettingInfo, kSettingRowCount>& settingTable()
{
    return kSettings;
}

// Linear scan of all rows. The first row with a matching ID wins, and any number with no row, for
// example 0, gives nullptr. Because the parameter is a plain uint16_t, this also serves IDs read
// from packets or files that may not be known.
const SettingInfo* findSetting(uint16_t id)
{
    for (const SettingInfo& info : kSettings) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

// Exact, case-sensitive match against the row's name string, which is the enumerator name from the
// macro. An alias is found under its own name ("param1071"), even though its bytes belong to
// another member. An empty name matches no row and gives nullptr.
const SettingInfo* findSettingByName(const QString& name)
{
    for (const SettingInfo& info : kSettings) {
        if (name == QLatin1String(info.name))
            return &info;
    }
    return nullptr;
}

// For IDs taken from the SettingId enum, where a row is expected to exist. The assertion checks
// that rule in debug builds.
const SettingInfo& settingInfo(SettingId::Id id)
{
    const SettingInfo* info = findSetting(id);
    Q_ASSERT(info);
    return *info;
}

// Shortcut for the field of a named ID inside settingsImage. To read another image, use
// settingInfo(id).field(image).
uint8_t* settingField(SettingId::Id id)
{
    return settingInfo(id).field();
}

// The record's byte width widened to int. It is the full field width, not the size of one element,
// so a multi-value Unsigned field reports all its bytes.
int settingWidth(SettingId::Id id)
{
    return settingInfo(id).width;
}
