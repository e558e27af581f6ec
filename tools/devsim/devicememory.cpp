#include "devicememory.h"

#include "devsimlog.h"
#include "settingsimage.h"

#include <QDateTime>
#include <QList>
#include <algorithm>
#include <vector>

namespace DevSim {

namespace {

constexpr uint16_t kClockId = 1008;

// IDs that name the bytes of another ID.
struct Alias
{
    uint16_t id;
    uint16_t target;
};
const Alias kAliases[] = {{1071, 1024}, {1072, 1025}};

// A starting value: numbers of `elementSize` bytes each, or a text. Rows with models apply to
// those models only and come after the general rows.
struct InitialValue
{
    uint16_t id;
    int elementSize;
    std::vector<qint64> numbers;
    const char* text;
    std::vector<uint8_t> models;
};

const std::vector<InitialValue>& initialValues()
{
    static const std::vector<InitialValue> table = {
        // Device settings: the configurator's start-up defaults...
        {38, 1, {1}, nullptr, {}},
        {39, 1, {1}, nullptr, {}},
        {40, 1, {1}, nullptr, {}},
        {41, 1, {1}, nullptr, {}},
        {102, 1, {1}, nullptr, {}},
        {103, 1, {1}, nullptr, {}},
        {12, 1, {1}, nullptr, {}},
        {13, 1, {1}, nullptr, {}},
        {14, 1, {1}, nullptr, {}},
        {15, 1, {1}, nullptr, {}},
        {100, 1, {1}, nullptr, {}},
        {101, 1, {1}, nullptr, {}},
        {242, 1, {0, 4, 0, 0, 0, 0, 4}, nullptr, {}},
        {243, 1, {0, 4, 0, 0, 0, 0, 4}, nullptr, {}},
        {244, 1, {0, 4, 0, 0, 0, 0, 4}, nullptr, {}},
        {245, 1, {0, 4, 0, 0, 0, 0, 4}, nullptr, {}},
        {246, 1, {0, 4, 0, 0, 0, 0, 4}, nullptr, {}},
        {247, 1, {0, 4, 0, 0, 0, 0, 4}, nullptr, {}},
        {104, 1, {1}, nullptr, {}},
        {20, 1, {2}, nullptr, {}},
        {21, 2, {100}, nullptr, {}},
        {34, 1, {2}, nullptr, {}},
        {37, 1, {1}, nullptr, {}},
        {35, 1, {1}, nullptr, {}},
        {16, 1, {4}, nullptr, {}},
        {49, 1, {4}, nullptr, {}},
        {78, 1, {4}, nullptr, {}},
        {92, 1, {7}, nullptr, {}},
        {109, 1, {2}, nullptr, {}},
        {110, 1, {1}, nullptr, {}},
        {111, 1, {1}, nullptr, {}},
        {112, 2, {100}, nullptr, {}},
        {121, 1, {1}, nullptr, {}},
        {85, 2, {200}, nullptr, {}},
        {86, 2, {200}, nullptr, {}},
        {94, 1, {26}, nullptr, {}},
        {107, 2, {60}, nullptr, {}},
        {77, 1, {1}, nullptr, {}},
        {48, 1, {1}, nullptr, {}},
        {132, 2, {1}, nullptr, {}},
        {133, 2, {1}, nullptr, {}},
        {135, 1, {2}, nullptr, {}},
        // ...and what a device in service would hold besides.
        {55, 2, {180}, nullptr, {}},
        {66, 0, {}, "mqtt.tarn.local", {}},
        {67, 0, {}, "1883", {}},
        {68, 0, {}, "tarn/telemetry", {}},
        {69, 0, {}, "tarn-device", {}},
        {74, 0, {}, "internet", {}},
        {137, 1, {0x01}, nullptr, {}},
        {212, 1, {3, 60, 0}, nullptr, {}},
        {237, 0, {}, "mqtt.tarn.local", {}},
        {238, 0, {}, "1883", {}},
        {239, 0, {}, "tarn/settings", {}},
        {256, 1, {10}, nullptr, {}},
        {257, 1, {8, 8, 8, 8, 8, 8, 4, 4}, nullptr, {}},

        // Identity and live state.
        {1090, 0, {}, "BC660K-GL", {}},
        {1063, 0, {}, "BC660KGLAAR01A04", {}},
        {1090, 0, {}, "BG95-M3", {61, 62, 63, 56}},
        {1063, 0, {}, "BG95M3LAR02A03", {61, 62, 63, 56}},
        {1097, 1, {0x3A, 0x7F, 0x12, 0xC4, 0x00, 0x5E, 0x21, 0x9B}, nullptr, {}},
        {1009, 0, {}, "1.8.9", {}},
        {1064, 0, {}, "861234051234568", {}},
        {1065, 0, {}, "89701012345678901234", {}},
        {1066, 0, {}, "250011234567890", {}},
        {1048, 1, {1}, nullptr, {}},
        {1018, 1, {23}, nullptr, {}},
        {1019, 1, {87}, nullptr, {}},
        {1067, 2, {3585}, nullptr, {}},
        {1020, 4, {1250}, nullptr, {}},
        {1021, 4, {342}, nullptr, {}},
        {1022, 4, {17}, nullptr, {}},
        {1069, 4, {5}, nullptr, {}},
        {1024, 1, {1}, nullptr, {}},
        {1073, 2, {1235}, nullptr, {}},
        {1074, 2, {2500}, nullptr, {}},
        {1075, 1, {12}, nullptr, {}},
        {1076, 2, {0xFFFE}, nullptr, {}},
        {1077, 1, {0xFE}, nullptr, {}},
        {1039, 2, {215, 198, 224, -2000, -2000, -2000, -2000, -2000, -2000, -2000}, nullptr, {}},
        {1078, 4, {36}, nullptr, {}},
        {1030, 4, {152}, nullptr, {}},
        {1031, 8, {123456}, nullptr, {}},
        {1037, 2, {1250}, nullptr, {}},
        {1038, 2, {410}, nullptr, {}},
        {1054, 2, {0x0001, 0x00A5, 0x1234, 0x0000, 0xBEEF, 0, 0, 0, 0, 0x0010}, nullptr, {}},
        {1103, 2, {1500, 230, 4095, 12, 0, 7, 65535, 100}, nullptr, {}},
        {1035, 1, {5}, nullptr, {}},
        {1036, 1, {21}, nullptr, {}},
        {1079, 4, {754}, nullptr, {}},
        {1080, 0, {}, "250", {}},
        {1081, 0, {}, "01", {}},
        {1082, 0, {}, "1D2F", {}},
        {1083, 0, {}, "2A7C01F", {}},
        {1084, 1, {20}, nullptr, {}},
        {1085, 0, {}, "10.32.17.5", {}},
        {1086, 0, {}, "-935", {}},
        {1087, 0, {}, "-108", {}},
        {1088, 0, {}, "-671", {}},
        {1089, 0, {}, "12", {}},
        {1098, 1, {3}, nullptr, {}},
        {1099, 4, {20231107}, nullptr, {}},
        {1100, 1, {4, 6, 15}, nullptr, {}},
        {1101, 2, {4321}, nullptr, {}},
        {1102, 1, {2}, nullptr, {}},
        {1154, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, nullptr, {}},
    };
    return table;
}

// Values that grow by one every period while the device runs.
struct CounterSpec
{
    uint16_t id;
    int periodMs;
};
const CounterSpec kCounters[] = {
    {1020, 5000},
    {1021, 11000},
    {1031, 3000},
    {1079, 1000},
};

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

quint64 decode(const QByteArray& bytes)
{
    quint64 result = 0;
    for (int i = qMin(bytes.size(), 8) - 1; i >= 0; --i)
        result = (result << 8) | uint8_t(bytes[i]);
    return result;
}

QByteArray encodeNumber(quint64 value, int width)
{
    QByteArray bytes(width, '\0');
    for (int i = 0; i < width && i < 8; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

QByteArray encode(const InitialValue& initial, int width)
{
    QByteArray bytes;
    if (initial.text) {
        bytes = QByteArray(initial.text).left(width - 1);
    } else {
        for (qint64 number : initial.numbers) {
            for (int i = 0; i < initial.elementSize; ++i)
                bytes.append(char((quint64(number) >> (8 * i)) & 0xFF));
        }
    }
    if (bytes.size() > width) {
        qCWarning(lcDevsim) << "Initial value of" << initial.id << "is wider than its field";
        bytes.truncate(width);
    }
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}

} // namespace

DeviceMemory::DeviceMemory(uint8_t model) : m_fields(kSettingRowCount)
{
    for (int row = 0; row < kSettingRowCount; ++row)
        m_fields[row] = QByteArray(settingSizeAt(row), '\0');
    seed(model);
}

void DeviceMemory::seed(uint8_t model)
{
    for (const InitialValue& initial : initialValues()) {
        if (!initial.models.empty() &&
            std::find(initial.models.begin(), initial.models.end(), model) == initial.models.end())
            continue;
        const int row = storageRow(initial.id);
        if (row >= 0)
            m_fields[row] = encode(initial, settingSizeAt(row));
    }
    const qint64 now = nowMs();
    for (const CounterSpec& spec : kCounters)
        m_counters.insert(spec.id,
                          {spec.periodMs, decode(m_fields[storageRow(spec.id)]), now, true});
    // A device clock that has drifted a little since its last correction.
    m_clockOffsetMs = -7000;
}

int DeviceMemory::storageRow(uint16_t id)
{
    for (const Alias& alias : kAliases) {
        if (alias.id == id)
            id = alias.target;
    }
    const int row = settingIndexOf(id);
    return settingIdAt(row) == id ? row : -1;
}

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

quint64 DeviceMemory::counterValue(const Counter& counter) const
{
    if (!counter.running || counter.periodMs <= 0)
        return counter.base;
    return counter.base + quint64((nowMs() - counter.sinceMs) / counter.periodMs);
}

QByteArray DeviceMemory::value(uint16_t id) const
{
    const int row = storageRow(id);
    if (row < 0)
        return {};
    if (id == kClockId)
        return encodeNumber(quint64((nowMs() + m_clockOffsetMs) / 1000), settingSizeAt(row));
    const auto counter = m_counters.constFind(id);
    if (counter != m_counters.constEnd())
        return encodeNumber(counterValue(*counter), settingSizeAt(row));
    return m_fields[row];
}

bool DeviceMemory::store(uint16_t id, const QByteArray& bytes)
{
    const int row = storageRow(id);
    if (row < 0 || bytes.size() != settingSizeAt(row))
        return false;
    m_fields[row] = bytes;
    if (id == kClockId) {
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

void DeviceMemory::setNumber(uint16_t id, quint64 value)
{
    store(id, encodeNumber(value, widthOf(id)));
}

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
