/*
 * Builds maps from setting ID to value bytes for one model, either from the in-memory settings
 * image or from a serialized record block, and compares two such maps. Both builders filter
 * through the setting table, so only device-group settings enter a map. compareSettings walks the
 * same table, so every output list is in table order whatever the map order.
 */
#include "settingsdiff.h"

#include "settingsimage.h"

#include <QtEndian>

namespace {

constexpr int kRecordHeader = 3; // ID (u16 LE) and width (u8)

} // namespace

SettingValues SettingValues::fromImage(const SettingsImage& image, uint8_t model)
{
    SettingValues values(model);
    // Each setting's offset counts bytes from the start of the image, so the value is copied
    // straight out of the image's memory, width bytes long.
    const auto* base = reinterpret_cast<const char*>(&image);
    for (const SettingInfo& setting : settingTable()) {
        if (setting.group == DeviceSettingGroup && setting.isSupportedBy(model))
            values.insert(setting.id, QByteArray(base + setting.offset, setting.width));
    }
    return values;
}

SettingValues SettingValues::fromRecords(uint8_t model, const QByteArray& block)
{
    SettingValues values(model);
    int at = 0;
    // A whole three-byte header must remain before it is read; one or two stray bytes at the end
    // just end the loop.
    while (at + kRecordHeader <= block.size()) {
        const uint16_t id = qFromLittleEndian<quint16>(block.constData() + at);
        const int width = uint8_t(block.at(at + 2));
        at += kRecordHeader;
        // A value longer than what remains stops the read, and the records before it stay in the
        // map; e.g. a 10-byte block whose first record announces width 8 gives at 3, and 3 + 8 =
        // 11 > 10, so it breaks.
        if (at + width > block.size())
            break;
        const SettingInfo* setting = findSetting(id);
        // Unknown IDs, other groups and width mismatches are skipped, but at still moves past the
        // announced width, so the next record is found.
        if (setting && setting->group == DeviceSettingGroup && setting->width == width)
            values.insert(id, block.mid(at, width));
        at += width;
    }
    return values;
}

QList<const SettingInfo*> SettingValues::settings() const
{
    QList<const SettingInfo*> list;
    for (const SettingInfo& setting : settingTable()) {
        if (m_values.contains(setting.id))
            list.append(&setting);
    }
    return list;
}

SettingsComparison compareSettings(const SettingValues& a, const SettingValues& b)
{
    SettingsComparison result;
    for (const SettingInfo& setting : settingTable()) {
        const bool inA = a.contains(setting.id);
        const bool inB = b.contains(setting.id);
        if (inA && inB) {
            const QByteArray valueA = a.value(setting.id);
            const QByteArray valueB = b.value(setting.id);
            if (valueA != valueB)
                result.differences.append({&setting, valueA, valueB});
        } else if (inA) {
            result.onlyInA.append(&setting);
        } else if (inB) {
            result.onlyInB.append(&setting);
        }
    }
    return result;
}
