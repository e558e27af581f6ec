#pragma once

#include "settingregistry.h"

#include <QByteArray>
#include <QString>

// Setting values typed as text (`tarnctl provision --set apn=internet`, the cells of a
// per-device table), read by the setting's kind into the bytes of its field:
// - numbers in decimal (a leading minus for signed ones) or hexadecimal with "0x"; a field of
//   several numbers takes all of them, separated by commas;
// - texts as UTF-8 of at most width - 1 bytes, the device keeping a terminating zero;
// - byte fields and records as the whole field in hexadecimal, two digits per byte (spaces
//   between bytes allowed), the bytes in the device's order.
// Errors are translated in the "SettingText" context.
namespace SettingText {

struct Value
{
    QByteArray bytes; // exactly the field's width when ok
    QString error;
    bool ok() const { return error.isEmpty(); }
};

Value parse(const SettingInfo& setting, const QString& text);

// What parse() takes for the setting: "number 0..255", "text of up to 39 bytes", ...
QString expectedForm(const SettingInfo& setting);

// "FIELD=VALUE" naming a device setting by its field name.
struct Assignment
{
    const SettingInfo* setting = nullptr;
    QString value; // as typed, not yet parsed
    QString error;
    bool ok() const { return error.isEmpty(); }
};

Assignment parseAssignment(const QString& text);

// The device setting with this field name; an error text when there is none.
const SettingInfo* deviceSetting(const QString& name, QString* error);

} // namespace SettingText
