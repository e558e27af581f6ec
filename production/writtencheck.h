#pragma once

#include <QStringList>
#include <cstdint>

struct SettingsImage;

// What a device read back holds against what was written to it.
namespace WrittenCheck {

// One text per device setting of `model` that differs ("apn: iot.tarn / internet"); empty when
// the device holds what was written.
QStringList differences(const SettingsImage& written, const SettingsImage& readBack, uint8_t model);

} // namespace WrittenCheck
