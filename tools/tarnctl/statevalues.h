#pragma once

#include <QJsonValue>
#include <QString>

struct SettingInfo;

// The value of a setting decoded from the settings image by its kind, as JSON and as text.
QJsonValue stateValueJson(const SettingInfo& setting);
QString stateValueText(const SettingInfo& setting);
