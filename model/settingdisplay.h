#pragma once

#include "settingregistry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Setting values in the form the window's editors show them, for people: list texts, time
// zones, band lists, schedules, Modbus poll entries and 1-Wire rules as their fields, options
// bytes as their switches. Texts are in the installed language ("SettingDisplay" context and the
// contexts of the editors whose texts they repeat). No widgets: the review before writing, the
// check after writing and the command-line tool all use it.
namespace SettingDisplay {

enum class Secrets
{
    Masked, // a secret shows as "***"
    Shown,
};

// The parts a value is shown in: one for a plain value, one per entry, sensor, switch or field
// for the settings that hold several ("entry 2: Read Coil Status (0x01), address 500, count 16").
QStringList parts(const SettingInfo& setting, const QByteArray& value);

// The whole value: its parts joined with "; ".
QString text(const SettingInfo& setting, const QByteArray& value,
             Secrets secrets = Secrets::Masked);

// Two values of a setting, reduced to the parts in which they differ. Two different values never
// read the same (bits no editor shows are added in hexadecimal), except a secret while masked.
struct Difference
{
    QString a;
    QString b;
};
Difference difference(const SettingInfo& setting, const QByteArray& a, const QByteArray& b,
                      Secrets secrets = Secrets::Masked);

// "***", what a masked secret shows.
QString maskedSecret();

} // namespace SettingDisplay
