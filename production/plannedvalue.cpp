/*
 * Checks a planned setting value before the run and turns it into one device's field bytes by
 * expanding its templates with that device's identity and parsing the result in the form the
 * setting's kind takes.
 */
#include "plannedvalue.h"

#include <QCoreApplication>

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(PlannedValue)
};
} // namespace

QString PlannedValue::check() const
{
    const QString templates = ValueTemplate::check(text);
    if (!templates.isEmpty())
        return templates;
    if (ValueTemplate::uses(text) && setting->kind != SettingKind::Text)
        return Tr::tr("templates can only stand in text settings");
    // The value is resolved once with ValueTemplate::longest(), so its size can be checked without
    // any device.
    const SettingText::Value value = resolve(ValueTemplate::longest());
    if (!value.ok())
        return ValueTemplate::uses(text)
                   ? Tr::tr("%1 (with the longest IMEI, ICCID and device ID)").arg(value.error)
                   : value.error;
    return {};
}

SettingText::Value PlannedValue::resolve(const DeviceIdentity& identity) const
{
    return SettingText::parse(*setting, ValueTemplate::expand(text, identity));
}
