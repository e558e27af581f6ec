/*
 * Holds the global settings image and the current model byte, answers which setting IDs each model
 * supports, and turns image fields into records. The row accessors index the setting table with a
 * bounds check and give 0, null or empty outside it. settingRecord builds one ID, width and value
 * record from them, and packDeviceSettings joins the records of the supported device settings into
 * the block SettingsFile::encodeCurrentSettings writes. applySettingDefaults fills a chosen image
 * with starting values, and clearSettingsImage zeroes the global one. Support is a flat list of
 * model and ID pairs searched in order.
 */
#include "settingsimage.h"

#include "modellog.h"

#include <QtEndian>
#include <cstring>

// Field bytes go into records and come back out with no byte swapping, so the record order is
// right only on a little-endian build, which this enforces.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the settings image is kept in the wire byte order");

SettingsImage settingsImage;
uint8_t currentDeviceType = 0;

namespace {

// model is 16 bits wide, but lookups compare only its low byte.
struct SupportPair
{
    uint16_t model;
    uint16_t id;
};

// Which device settings each model has, grouped by model in the device family order.
const SupportPair kModelSupport[] = {
    // clang-format off
    // RX-A (32)
    {32, 38}, {32, 39}, {32, 40}, {32, 41}, {32, 102}, {32, 103}, {32, 105}, {32, 55}, {32, 94},
    {32, 107}, {32, 66}, {32, 67}, {32, 68}, {32, 69}, {32, 74}, {32, 75}, {32, 76}, {32, 77},
    {32, 126}, {32, 127}, {32, 137}, {32, 154}, {32, 155}, {32, 156}, {32, 157}, {32, 248},
    {32, 249}, {32, 210}, {32, 211}, {32, 212}, {32, 12}, {32, 13}, {32, 14}, {32, 15}, {32, 100},
    {32, 101}, {32, 242}, {32, 243}, {32, 244}, {32, 245}, {32, 246}, {32, 247}, {32, 237},
    {32, 238}, {32, 239}, {32, 240}, {32, 241}, {32, 256}, {32, 257},
    // RX-A r2 (61)
    {61, 38}, {61, 39}, {61, 40}, {61, 41}, {61, 102}, {61, 103}, {61, 105}, {61, 55}, {61, 107},
    {61, 66}, {61, 67}, {61, 68}, {61, 69}, {61, 74}, {61, 75}, {61, 76}, {61, 77}, {61, 126},
    {61, 127}, {61, 137}, {61, 154}, {61, 155}, {61, 156}, {61, 157}, {61, 248}, {61, 249},
    {61, 210}, {61, 211}, {61, 212}, {61, 12}, {61, 13}, {61, 14}, {61, 15}, {61, 100}, {61, 101},
    {61, 242}, {61, 243}, {61, 244}, {61, 245}, {61, 246}, {61, 247}, {61, 237}, {61, 238},
    {61, 239}, {61, 240}, {61, 241}, {61, 256}, {61, 170}, {61, 94},
    // RX-C (33)
    {33, 38}, {33, 39}, {33, 105}, {33, 106}, {33, 104}, {33, 20}, {33, 21}, {33, 34}, {33, 37},
    {33, 35}, {33, 55}, {33, 94}, {33, 107}, {33, 66}, {33, 67}, {33, 68}, {33, 69}, {33, 74},
    {33, 75}, {33, 76}, {33, 77}, {33, 91}, {33, 93}, {33, 126}, {33, 127}, {33, 135}, {33, 136},
    {33, 151}, {33, 152}, {33, 137}, {33, 242}, {33, 243}, {33, 154}, {33, 155}, {33, 12},
    {33, 13}, {33, 251}, {33, 250}, {33, 210}, {33, 211}, {33, 212}, {33, 237}, {33, 238},
    {33, 239}, {33, 240}, {33, 241}, {33, 255}, {33, 256}, {33, 257},
    // RX-C GSM (56)
    {56, 38}, {56, 39}, {56, 105}, {56, 106}, {56, 104}, {56, 20}, {56, 21}, {56, 34}, {56, 37},
    {56, 35}, {56, 55}, {56, 94}, {56, 107}, {56, 66}, {56, 67}, {56, 68}, {56, 69}, {56, 74},
    {56, 75}, {56, 76}, {56, 77}, {56, 91}, {56, 93}, {56, 126}, {56, 127}, {56, 135}, {56, 136},
    {56, 151}, {56, 152}, {56, 137}, {56, 170}, {56, 12}, {56, 13}, {56, 154}, {56, 155},
    {56, 242}, {56, 243}, {56, 251}, {56, 250}, {56, 210}, {56, 211}, {56, 212}, {56, 237},
    {56, 238}, {56, 239}, {56, 240}, {56, 241}, {56, 255}, {56, 256}, {56, 257},
    // RX-C r2 (63)
    {63, 38}, {63, 39}, {63, 105}, {63, 106}, {63, 104}, {63, 20}, {63, 21}, {63, 34}, {63, 37},
    {63, 35}, {63, 55}, {63, 94}, {63, 107}, {63, 66}, {63, 67}, {63, 68}, {63, 69}, {63, 74},
    {63, 75}, {63, 76}, {63, 77}, {63, 91}, {63, 93}, {63, 126}, {63, 127}, {63, 135}, {63, 136},
    {63, 151}, {63, 152}, {63, 137}, {63, 242}, {63, 243}, {63, 154}, {63, 155}, {63, 12},
    {63, 13}, {63, 251}, {63, 250}, {63, 210}, {63, 211}, {63, 212}, {63, 237}, {63, 238},
    {63, 239}, {63, 240}, {63, 241}, {63, 255}, {63, 256}, {63, 170},
    // RX-B (34)
    {34, 38}, {34, 39}, {34, 105}, {34, 55}, {34, 94}, {34, 107}, {34, 66}, {34, 67}, {34, 68},
    {34, 69}, {34, 74}, {34, 75}, {34, 76}, {34, 77}, {34, 126}, {34, 127}, {34, 79}, {34, 85},
    {34, 86}, {34, 48}, {34, 137}, {34, 12}, {34, 13}, {34, 154}, {34, 155}, {34, 78}, {34, 237},
    {34, 238}, {34, 239}, {34, 240}, {34, 241}, {34, 242}, {34, 243}, {34, 251}, {34, 250},
    {34, 210}, {34, 211}, {34, 212}, {34, 255}, {34, 256}, {34, 257},
    // RX-B r2 (62)
    {62, 38}, {62, 39}, {62, 105}, {62, 55}, {62, 107}, {62, 66}, {62, 67}, {62, 68}, {62, 69},
    {62, 74}, {62, 75}, {62, 76}, {62, 77}, {62, 126}, {62, 127}, {62, 79}, {62, 85}, {62, 86},
    {62, 48}, {62, 137}, {62, 12}, {62, 13}, {62, 154}, {62, 155}, {62, 78}, {62, 237}, {62, 238},
    {62, 239}, {62, 240}, {62, 241}, {62, 242}, {62, 243}, {62, 251}, {62, 250}, {62, 210},
    {62, 211}, {62, 212}, {62, 255}, {62, 256}, {62, 170}, {62, 94},
    // RX-D (35)
    {35, 38}, {35, 39}, {35, 105}, {35, 55}, {35, 94}, {35, 107}, {35, 66}, {35, 67}, {35, 68},
    {35, 69}, {35, 74}, {35, 75}, {35, 76}, {35, 77}, {35, 126}, {35, 127}, {35, 131}, {35, 132},
    {35, 133}, {35, 137}, {35, 48}, {35, 242}, {35, 243}, {35, 154}, {35, 155}, {35, 12},
    {35, 13}, {35, 251}, {35, 250}, {35, 210}, {35, 211}, {35, 212}, {35, 237}, {35, 238},
    {35, 239}, {35, 240}, {35, 241}, {35, 255}, {35, 256}, {35, 257},
    // WQ-1/WQ-2 (36)
    {36, 16}, {36, 49}, {36, 55}, {36, 94}, {36, 107}, {36, 66}, {36, 67}, {36, 68}, {36, 69},
    {36, 74}, {36, 75}, {36, 76}, {36, 77}, {36, 126}, {36, 127}, {36, 137},
    // RX-E (29)
    {29, 38}, {29, 39}, {29, 55}, {29, 94}, {29, 107}, {29, 66}, {29, 67}, {29, 68}, {29, 69},
    {29, 74}, {29, 75}, {29, 76}, {29, 77}, {29, 126}, {29, 127}, {29, 12}, {29, 13}, {29, 137},
    {29, 154}, {29, 155}, {29, 20}, {29, 21}, {29, 34}, {29, 35}, {29, 37}, {29, 121}, {29, 91},
    {29, 93}, {29, 237}, {29, 238}, {29, 239}, {29, 240}, {29, 241}, {29, 242}, {29, 243},
    {29, 251}, {29, 250}, {29, 210}, {29, 211}, {29, 212}, {29, 255}, {29, 256}, {29, 257},
    // clang-format on
};

constexpr int kSupportPairCount = int(sizeof(kModelSupport) / sizeof(kModelSupport[0]));
// Adding or removing a pair means changing 427 here as well, or the build fails.
static_assert(kSupportPairCount == 427, "model support table must hold 427 pairs");

// The bounds check shared by every accessor that takes a row.
bool validRow(int row)
{
    return row >= 0 && row < kSettingRowCount;
}

} // namespace

uint16_t settingIdAt(int row)
{
    // Out-of-range rows give 0, like the width and group accessors below.
    return validRow(row) ? settingTable()[row].id : 0;
}

uint8_t* settingFieldAt(int row)
{
    return validRow(row) ? settingTable()[row].field() : nullptr;
}

uint8_t settingSizeAt(int row)
{
    return validRow(row) ? settingTable()[row].width : 0;
}

uint8_t settingGroupAt(int row)
{
    return validRow(row) ? settingTable()[row].group : 0;
}

int settingIndexOf(uint16_t id)
{
    const SettingInfo* info = findSetting(id);
    // An unknown ID also gives 0, which is the index of the first row too.
    return info ? info->row() : 0;
}

bool isSettingSupported(uint16_t model, uint16_t id)
{
    for (const SupportPair& pair : kModelSupport) {
        // Only low bytes are compared, so model 288 (0x120) matches the pairs for 32; the search
        // ends at the first match.
        if ((pair.model & 0xFF) == (model & 0xFF) && pair.id == id)
            return true;
    }
    return false;
}

int supportTableSize()
{
    return kSupportPairCount;
}

uint16_t supportTableModelAt(int index)
{
    return index >= 0 && index < kSupportPairCount ? kModelSupport[index].model : 0;
}

uint16_t supportTableIdAt(int index)
{
    return index >= 0 && index < kSupportPairCount ? kModelSupport[index].id : 0;
}

QList<uint16_t> supportedSettingIds(uint8_t model)
{
    QList<uint16_t> ids;
    for (const SupportPair& pair : kModelSupport) {
        // model is already a byte and the pair's model is masked to match; IDs come in the order
        // the pairs are listed.
        if ((pair.model & 0xFF) == model)
            ids.append(pair.id);
    }
    return ids;
}

void clearSettingsImage()
{
    // Zeroes every byte of the image, padding included, and resets the model byte to 0.
    std::memset(&settingsImage, 0, sizeof(settingsImage));
    currentDeviceType = 0;
}

void applySettingDefaults()
{
    applySettingDefaults(settingsImage);
}

// Only the fields listed here change; every other field keeps what the image held before.
void applySettingDefaults(SettingsImage& s)
{
    s.rsAnswerTimeout = 100;
    s.timeZone = 0;
    s.rsSpeed = 2;
    s.rsDataBits = 2;
    s.rsStopBits = 1;
    s.rsParity = 1;
    s.setting19 = 0;
    s.transmitPeriod = 4;
    s.collectPeriodOutOfThreshold = 4;
    s.collectPeriod = 4;
    s.setting90 = 0;
    s.modbusSlaveId = 0;
    s.modbusSpeed = 7;
    std::memset(s.modbusPolls, 0, sizeof(s.modbusPolls));
    s.currentLow = 200;
    s.modbusAnswerTimeout = 100;
    s.netRegTimeout = 60;
    s.currentHigh = 200;
    s.bandMask = 26;
    s.modbusSensorType = 1;
    s.modbusDataBits = 2;
    s.modbusStopBits = 1;
    s.modbusParity = 1;
    s.ipProtocol = 1;
    s.rsInterfaceType = 1;
    s.currentLoopFlags = 0;
    s.warmUpTime = 1;
    s.resistanceFlags = 0;
    s.insulationThresholdA = 1;
    s.insulationThresholdB = 1;
    s.operationMode = 2;
    s.sessionTimeout = 0;
    s.modemPriority = 0;
    // The ten order slots get 0 to 9, each its own index.
    for (uint8_t i = 0; i < 10; ++i)
        s.oneWireOrder[i] = i;

    // Bytes 1 and 6 of each of the six pulse alarms get 4; their other bytes keep their values.
    uint8_t* alarms[] = {s.pulseAlarm1, s.pulseAlarm2, s.pulseAlarm3,
                         s.pulseAlarm4, s.pulseAlarm5, s.pulseAlarm6};
    for (uint8_t* alarm : alarms) {
        alarm[1] = 4; // 24 hours
        alarm[6] = 4;
    }
    uint8_t* modes[] = {&s.inputMode1, &s.inputMode2, &s.inputMode3,
                        &s.inputMode4, &s.inputMode5, &s.inputMode6};
    for (uint8_t* mode : modes)
        *mode = 1; // pulse
    uint8_t* guards[] = {&s.guardMode1, &s.guardMode2, &s.guardMode3,
                         &s.guardMode4, &s.guardMode5, &s.guardMode6};
    for (uint8_t* guard : guards)
        *guard = 1; // short
}

QByteArray settingBytes(int row)
{
    return settingBytes(settingsImage, row);
}

QByteArray settingBytes(const SettingsImage& image, int row)
{
    // An invalid row gives an empty array, so settingRecord then appends no value bytes.
    if (!validRow(row))
        return {};
    const SettingInfo& setting = settingTable()[row];
    return QByteArray(reinterpret_cast<const char*>(setting.field(image)), setting.width);
}

QByteArray settingRecord(int row)
{
    return settingRecord(settingsImage, row);
}

QByteArray settingRecord(const SettingsImage& image, int row)
{
    QByteArray record;
    const uint16_t id = settingIdAt(row);
    // Low ID byte first, then the high one, then the width; e.g. ID 300 (0x12C) with width 2 gives
    // 0x2C 0x01 0x02.
    record.append(char(id & 0xFF));
    record.append(char(id >> 8));
    record.append(char(settingSizeAt(row)));
    record.append(settingBytes(image, row));
    return record;
}

QByteArray packDeviceSettings(uint8_t model)
{
    return packDeviceSettings(settingsImage, model);
}

QByteArray packDeviceSettings(const SettingsImage& image, uint8_t model)
{
    QByteArray records;
    // The loop also stops at the first row whose width is 0, so rows after it are never packed.
    for (int row = 0; row < kSettingRowCount && settingSizeAt(row) != 0; ++row) {
        if (settingGroupAt(row) != DeviceSettingGroup)
            continue;
        // Uses the low-byte model match of isSettingSupported.
        if (!isSettingSupported(model, settingIdAt(row)))
            continue;
        // Records follow table order; with none supported the block is empty and encode writes its
        // length as 0xFFFFFFFF.
        records.append(settingRecord(image, row));
        qCDebug(lcModel) << "Settings packed:" << settingIdAt(row);
    }
    return records;
}
