/*
 * Builds the memory of one emulated device and answers reads and writes of it by setting ID. The
 * constructor fills every row from the configurator's start-up defaults laid out in a
 * SettingsImage, then seed() overwrites rows with in-service values; model-specific rows come
 * later in the table, so they win over the general ones. Each value is kept as raw little-endian
 * bytes of its row's width, and IDs that alias another setting's offset share that setting's row.
 * The device time and four counters are not read from storage but computed from wall-clock time,
 * and store() rebases them, so later reads continue from the value written.
 */
#include "devicememory.h"

#include "devicetypes.h"
#include "devsimlog.h"
#include "settingsimage.h"

#include <QDateTime>
#include <QList>
#include <algorithm>
#include <vector>

namespace DevSim {

namespace {

// A value a device in service holds besides the configurator's start-up defaults: numbers (as
// wide as the setting's numbers, bytes for other kinds), or a text. Rows with models apply to those
// models only and come after the general rows.
struct InitialValue
{
    // The setting whose row this value fills.
    SettingId::Id id;
    // Used when text is null; each number is written as one element of the setting, as wide as its
    // element width (one byte when that is 0).
    std::vector<qint64> numbers;
    // A text value, cut to leave at least one zero byte at the end of the field.
    const char* text;
    // Empty: every model; otherwise only the listed models get this row.
    std::vector<uint8_t> models;
};

// Built once on first use. Order matters: seed() writes rows in this order, so a later model row
// replaces the general row for the same ID, e.g. modemModel becomes "BG95-M3" on the listed
// models.
const std::vector<InitialValue>& initialValues()
{
    static const std::vector<InitialValue> table = {
        {SettingId::timeZone, {180}, nullptr, {}},
        {SettingId::mqttServer, {}, "mqtt.tarn.local", {}},
        {SettingId::mqttPort, {}, "1883", {}},
        {SettingId::mqttTopic, {}, "tarn/telemetry", {}},
        {SettingId::mqttClientName, {}, "tarn-device", {}},
        {SettingId::apn, {}, "internet", {}},
        {SettingId::mqttFlags, {0x01}, nullptr, {}},
        {SettingId::transmitRetry, {3, 60, 0}, nullptr, {}},
        {SettingId::settingsMqttServer, {}, "mqtt.tarn.local", {}},
        {SettingId::settingsMqttPort, {}, "1883", {}},
        {SettingId::settingsMqttTopic, {}, "tarn/settings", {}},
        {SettingId::settingsSubscribePeriod, {10}, nullptr, {}},
        {SettingId::dnsServers, {8, 8, 8, 8, 8, 8, 4, 4}, nullptr, {}},

        // Identity and live state.
        {SettingId::modemModel, {}, "BC660K-GL", {}},
        {SettingId::modemFirmware, {}, "BC660KGLAAR01A04", {}},
        {SettingId::modemModel, {}, "BG95-M3", {RXA_R2, RXB_R2, RXC_R2, RXC_GSM}},
        {SettingId::modemFirmware, {}, "BG95M3LAR02A03", {RXA_R2, RXB_R2, RXC_R2, RXC_GSM}},
        {SettingId::deviceUid, {0x3A, 0x7F, 0x12, 0xC4, 0x00, 0x5E, 0x21, 0x9B}, nullptr, {}},
        {SettingId::firmwareVersion, {}, "1.8.9", {}},
        {SettingId::imei, {}, "861234051234568", {}},
        {SettingId::iccid, {}, "89701012345678901234", {}},
        {SettingId::imsi, {}, "250011234567890", {}},
        {SettingId::param1048, {1}, nullptr, {}},
        {SettingId::temperature, {23}, nullptr, {}},
        {SettingId::batteryLevel, {87}, nullptr, {}},
        {SettingId::batteryVoltage, {3585}, nullptr, {}},
        {SettingId::pulseCount1, {1250}, nullptr, {}},
        {SettingId::pulseCount2, {342}, nullptr, {}},
        {SettingId::pulseCount3, {17}, nullptr, {}},
        {SettingId::pulseCount5, {5}, nullptr, {}},
        {SettingId::param1024, {1}, nullptr, {}},
        {SettingId::currentLoop, {1235}, nullptr, {}},
        {SettingId::insulationA, {2500}, nullptr, {}},
        {SettingId::signalWireA, {12}, nullptr, {}},
        {SettingId::insulationB, {0xFFFE}, nullptr, {}},
        {SettingId::signalWireB, {0xFE}, nullptr, {}},
        {SettingId::oneWireTemperatures,
         {215, 198, 224, -2000, -2000, -2000, -2000, -2000, -2000, -2000},
         nullptr,
         {}},
        {SettingId::bbRecordCount, {36}, nullptr, {}},
        {SettingId::devicePacketCount, {152}, nullptr, {}},
        {SettingId::meterPulseCount, {123456}, nullptr, {}},
        {SettingId::adc1, {1250}, nullptr, {}},
        {SettingId::adc2, {410}, nullptr, {}},
        {SettingId::param1054,
         {0x0001, 0x00A5, 0x1234, 0x0000, 0xBEEF, 0, 0, 0, 0, 0x0010},
         nullptr,
         {}},
        {SettingId::extModbusValues, {1500, 230, 4095, 12, 0, 7, 65535, 100}, nullptr, {}},
        {SettingId::connectionState, {5}, nullptr, {}},
        {SettingId::signalQuality, {21}, nullptr, {}},
        {SettingId::connectionTime, {754}, nullptr, {}},
        {SettingId::mcc, {}, "250", {}},
        {SettingId::mnc, {}, "01", {}},
        {SettingId::tac, {}, "1D2F", {}},
        {SettingId::cid, {}, "2A7C01F", {}},
        {SettingId::band, {20}, nullptr, {}},
        {SettingId::localIp, {}, "10.32.17.5", {}},
        {SettingId::rsrp, {}, "-935", {}},
        {SettingId::rsrq, {}, "-108", {}},
        {SettingId::rssi, {}, "-671", {}},
        {SettingId::snr, {}, "12", {}},
        {SettingId::hardwareVersion, {3}, nullptr, {}},
        {SettingId::meterSerialNumber, {20231107}, nullptr, {}},
        {SettingId::meterInspectionDate, {4, 6, 15}, nullptr, {}},
        {SettingId::modemOperatingTime, {4321}, nullptr, {}},
        {SettingId::meterWorkMode, {2}, nullptr, {}},
    };
    return table;
}

// Values that grow by one every period while the device runs.
struct CounterSpec
{
    SettingId::Id id;
    int periodMs;
};
// Seeded from the table above at construction; value() computes these from elapsed time instead of
// returning the stored bytes.
const CounterSpec kCounters[] = {
    {SettingId::pulseCount1, 5000},
    {SettingId::pulseCount2, 11000},
    {SettingId::meterPulseCount, 3000},
    {SettingId::connectionTime, 1000},
};

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Little-endian, at most the first eight bytes, from the last byte down: {0x34, 0x12} gives
// 0x1234; an empty array gives 0.
quint64 decode(const QByteArray& bytes)
{
    quint64 result = 0;
    for (int i = qMin(bytes.size(), 8) - 1; i >= 0; --i)
        result = (result << 8) | uint8_t(bytes[i]);
    return result;
}

// Bytes past the eighth stay zero, and bytes above the width are dropped: 0x1234 at width 1 gives
// {0x34}.
QByteArray encodeNumber(quint64 value, int width)
{
    QByteArray bytes(width, '\0');
    for (int i = 0; i < width && i < 8; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Negative numbers go out as two's complement of the element width: -2000 with two-byte elements
// becomes 0x30 0xF8.
QByteArray encode(const InitialValue& initial)
{
    const SettingInfo& setting = settingInfo(initial.id);
    const int width = setting.width;
    const int numberWidth = setting.elementWidth ? setting.elementWidth : 1;
    QByteArray bytes;
    if (initial.text) {
        bytes = QByteArray(initial.text).left(width - 1);
    } else {
        for (qint64 number : initial.numbers) {
            for (int i = 0; i < numberWidth; ++i)
                bytes.append(char((quint64(number) >> (8 * i)) & 0xFF));
        }
    }
    // Too many numbers for the field are cut off rather than spilling into the next row.
    if (bytes.size() > width) {
        qCWarning(lcDevsim) << "Initial value of" << initial.id << "is wider than its field";
        bytes.truncate(width);
    }
    // Pads with zeros to exactly the field width, as store() and the readers expect.
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}

} // namespace

// The image is zero-initialised before the defaults are applied, so any byte no default sets reads
// as 0.
DeviceMemory::DeviceMemory(uint8_t model) : m_fields(kSettingRowCount)
{
    SettingsImage defaults{};
    applySettingDefaults(defaults);
    for (const SettingInfo& setting : settingTable()) {
        const char* field = reinterpret_cast<const char*>(&defaults) + setting.offset;
        m_fields[setting.row()] = QByteArray(field, setting.width);
    }
    seed(model);
}

// The model decides which of the model-specific rows apply.
void DeviceMemory::seed(uint8_t model)
{
    for (const InitialValue& initial : initialValues()) {
        if (!initial.models.empty() &&
            std::find(initial.models.begin(), initial.models.end(), model) == initial.models.end())
            continue;
        m_fields[storageRow(initial.id)] = encode(initial);
    }
    // Every counter starts running from its seeded value at the moment of construction.
    const qint64 now = nowMs();
    for (const CounterSpec& spec : kCounters)
        m_counters.insert(spec.id,
                          {spec.periodMs, decode(m_fields[storageRow(spec.id)]), now, true});
    // A device clock that has drifted a little since its last correction.
    m_clockOffsetMs = -7000;
}

// Maps an ID to the row that holds its bytes: the first table entry at the same offset, so an
// alias and its main ID read and write the same bytes. -1 for an ID findSetting does not know.
int DeviceMemory::storageRow(uint16_t id)
{
    const SettingInfo* setting = findSetting(id);
    if (!setting)
        return -1;
    // IDs that name the bytes of another ID share its storage.
    for (const SettingInfo& other : settingTable()) {
        if (other.offset == setting->offset)
            return other.row();
    }
    return -1;
}

// The width of the shared storage row, so an alias reports the width of the row it shares.
int DeviceMemory::widthOf(uint16_t id)
{
    const int row = storageRow(id);
    return row < 0 ? 0 : settingSizeAt(row);
}

bool DeviceMemory::isDeviceSetting(uint16_t id)
{
    const int row = storageRow(id);
    return row >= 0 && settingGroupAt(row) == DeviceSettingGroup;
}

// Paused counters and those without a positive period return their base; otherwise whole periods
// since sinceMs are added: base 1250, period 5000 ms, 12 s later gives 1252.
quint64 DeviceMemory::counterValue(const Counter& counter) const
{
    if (!counter.running || counter.periodMs <= 0)
        return counter.base;
    return counter.base + quint64((nowMs() - counter.sinceMs) / counter.periodMs);
}

// Live values are encoded to the row's width each call, so they never become stale in m_fields;
// the counter lookup uses the ID as asked, not its row.
QByteArray DeviceMemory::value(uint16_t id) const
{
    const int row = storageRow(id);
    if (row < 0)
        return {};
    // Seconds since the epoch as the device's own clock shows them, i.e. host time plus the
    // offset.
    if (id == SettingId::deviceTime)
        return encodeNumber(quint64((nowMs() + m_clockOffsetMs) / 1000), settingSizeAt(row));
    const auto counter = m_counters.constFind(id);
    if (counter != m_counters.constEnd())
        return encodeNumber(counterValue(*counter), settingSizeAt(row));
    return m_fields[row];
}

// A write of any other width is refused as a whole, and nothing changes.
bool DeviceMemory::store(uint16_t id, const QByteArray& bytes)
{
    const int row = storageRow(id);
    if (row < 0 || bytes.size() != settingSizeAt(row))
        return false;
    m_fields[row] = bytes;
    // Keeps the written time ticking: written 1000 s while the host is at 1003 s sets the offset
    // to -3000 ms, so a read two seconds later gives 1002.
    if (id == SettingId::deviceTime) {
        m_clockOffsetMs = qint64(decode(bytes)) * 1000 - nowMs();
    } else if (m_counters.contains(id)) {
        Counter& counter = m_counters[id];
        counter.base = decode(bytes);
        counter.sinceMs = nowMs();
    }
    return true;
}

quint64 DeviceMemory::number(uint16_t id) const
{
    return decode(value(id));
}

// For an unknown ID the width is 0 and store() refuses, so nothing is written.
void DeviceMemory::setNumber(uint16_t id, quint64 value)
{
    store(id, encodeNumber(value, widthOf(id)));
}

// Folding the elapsed periods into the base before switching keeps the value a counter had when
// paused and resumes counting from it; IDs without a counter and unchanged states are ignored.
void DeviceMemory::setRunning(uint16_t id, bool running)
{
    auto it = m_counters.find(id);
    if (it == m_counters.end() || it->running == running)
        return;
    it->base = counterValue(*it);
    it->sinceMs = nowMs();
    it->running = running;
}

} // namespace DevSim
