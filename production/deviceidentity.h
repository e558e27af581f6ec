#pragma once

#include <QString>
#include <cstdint>

struct SettingsImage;

// Who a device is, as its state record tells: what the journal keys records by and what per-device
// values are looked up and expanded with.
struct DeviceIdentity
{
    uint8_t model = 0;
    QString imei;
    QString iccid;
    QString deviceId; // the device's unique identifier as 16 upper-case hexadecimal digits
    QString firmwareVersion;

    static DeviceIdentity fromImage(const SettingsImage& image, uint8_t model);
};

// Templates in setting values: {imei}, {iccid} and {deviceId} stand for the device's own.
namespace ValueTemplate {

QString expand(const QString& text, const DeviceIdentity& identity);

// Why a text's templates cannot be expanded ("{imsi} is not a template; ..."); empty when they can.
QString check(const QString& text);

// True when the text holds a template.
bool uses(const QString& text);

// An identity with the longest values devices report (15-digit IMEI, 20-digit ICCID, 16-digit
// device ID): a value that fits with these fits every device.
DeviceIdentity longest();

} // namespace ValueTemplate
