// `--set FIELD=VALUE` as a user might type it: the assignment split and named, and the value read
// by the kind of the setting it names. The bytes after the first are also read as the value of
// the device setting the first byte picks, so every kind of setting sees arbitrary text.
#include "fuzzsupport.h"
#include "settingregistry.h"
#include "settingsimage.h"
#include "settingtext.h"

#include <cstdlib>

namespace {

void check(const SettingInfo& setting, const SettingText::Value& value)
{
    // A value is the field's exact bytes, or refused with a reason and no bytes.
    if (value.ok() ? value.bytes.size() != setting.width : !value.bytes.isEmpty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Reader reader(data, size);
    const QString text =
        QString::fromUtf8(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));

    const SettingText::Assignment assignment = SettingText::parseAssignment(text);
    if (assignment.ok()) {
        if (!assignment.setting || assignment.setting->group != DeviceSettingGroup)
            std::abort();
        check(*assignment.setting, SettingText::parse(*assignment.setting, assignment.value));
    }

    const int row = reader.byte() % kDeviceSettingRowCount;
    const SettingInfo& setting = settingTable()[size_t(row)];
    check(setting, SettingText::parse(setting, QString::fromUtf8(reader.rest())));
    return 0;
}
