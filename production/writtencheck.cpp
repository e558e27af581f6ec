#include "writtencheck.h"

#include "settingsimage.h"

// Stand-in until the settings comparison of model/ is on main; replaced by a call to it.
namespace WrittenCheck {

QStringList differences(const SettingsImage& written, const SettingsImage& readBack, uint8_t model)
{
    QStringList texts;
    for (uint16_t id : supportedSettingIds(model)) {
        const SettingInfo* setting = findSetting(id);
        if (settingBytes(written, setting->row()) != settingBytes(readBack, setting->row()))
            texts << QLatin1String(setting->name);
    }
    return texts;
}

} // namespace WrittenCheck
