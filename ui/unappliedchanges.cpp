/*
 * Keeps a snapshot of what the device holds beside the editor's image, tied to the device's IMEI,
 * and counts the settings that differ between the two. The state poll's IMEI later either adopts
 * the snapshot or drops it as another device's; revert() copies it back, and update() signals only
 * a moved count.
 */
#include "unappliedchanges.h"

#include "settingconversions.h"

#include <cstring>

namespace {

// The IMEI field, read as text over its full byte width.
QString imeiOf(const SettingsImage& image)
{
    return SettingConversions::fieldToText(reinterpret_cast<const uint8_t*>(image.imei),
                                           sizeof(image.imei));
}

} // namespace

UnappliedChanges::UnappliedChanges(QObject* parent) : QObject(parent) {}

void UnappliedChanges::deviceRead()
{
    setDeviceSettings(settingsImage);
}

void UnappliedChanges::setDeviceSettings(const SettingsImage& settings)
{
    device = settings;
    deviceImei = imeiOf(settingsImage);
    emit deviceSettingsChanged();
    update();
}

void UnappliedChanges::deviceIdentified(const QString& imei)
{
    // Nothing known, no IMEI told yet, or the same device: nothing changes.
    if (!device || imei.isEmpty() || imei == deviceImei)
        return;
    // Read before the first state poll told the IMEI: it is this device's.
    if (deviceImei.isEmpty()) {
        deviceImei = imei;
        return;
    }
    // A different IMEI: the snapshot is another device's, so it is dropped and the count falls to
    // zero.
    device.reset();
    emit deviceSettingsChanged();
    update();
}

SettingsComparison UnappliedChanges::changes() const
{
    if (!device)
        return {};
    return compareSettings(SettingValues::fromImage(*device, currentDeviceType),
                           SettingValues::fromImage(settingsImage, currentDeviceType));
}

bool UnappliedChanges::revert()
{
    if (!device)
        return false;
    // Only device-group settings go back, each as raw bytes at its offset and width in the
    // snapshot.
    for (const SettingInfo& setting : settingTable()) {
        if (setting.group == DeviceSettingGroup)
            std::memcpy(setting.field(),
                        reinterpret_cast<const uint8_t*>(&*device) + setting.offset, setting.width);
    }
    update();
    return true;
}

void UnappliedChanges::update()
{
    const int count = changes().differences.size();
    // No signal while the count stays the same.
    if (count == shownCount)
        return;
    shownCount = count;
    emit countChanged(count);
}
