#pragma once

#include "deviceidentity.h"
#include "settingtext.h"

#include <QString>

// A setting value a provisioning run gives every device or one device (`--set`, a cell of the
// per-device table): text in the form the setting's kind takes, possibly with templates, and
// where it came from for messages.
struct PlannedValue
{
    const SettingInfo* setting = nullptr;
    QString text;

    // Why the value cannot be used, checked before any device is touched: unknown templates,
    // templates in a setting that is no text, a value that does not fit once expanded with the
    // longest identity; empty when it can.
    QString check() const;

    // The field's bytes for one device.
    SettingText::Value resolve(const DeviceIdentity& identity) const;
};
