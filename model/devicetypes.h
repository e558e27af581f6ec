#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <cstdint>

// Model code reported by a device (setting 1007); one byte on the wire.
enum EDeviceType : uint8_t
{
    RXE = 29,
    RXA = 32,
    RXC = 33,
    RXB = 34,
    RXD = 35,
    WQ = 36,
    RXC_GSM = 56,
    RXA_R2 = 61,
    RXB_R2 = 62,
    RXC_R2 = 63,
};
Q_DECLARE_METATYPE(EDeviceType)

enum class DeviceFamily
{
    Unknown,
    RXA,
    RXB,
    RXC,
    RXD,
    RXE,
    WQ
};

// Every model in the order of the model selectors.
const QList<EDeviceType>& allDeviceTypes();

bool isKnownDeviceType(uint8_t code);
DeviceFamily deviceFamily(uint8_t code);

// Display names, translated in the "MainWindow" context: the selector name ("Tarn RX-A r2",
// "WQ-1/WQ-2") and the device information name ("Tarn RX-A v2", "Kelda Tarn WMX"). Unknown
// codes give an empty string.
QString deviceSelectorName(uint8_t code);
QString deviceInfoName(uint8_t code);
// The selector name, or 'unknown model code "255"' for a code no model has (files, messages).
QString deviceNameOrCode(uint8_t code);
// The untranslated model part ("RX-A r2"); empty for WQ and unknown codes.
QString deviceModelPart(uint8_t code);

// Number of pulse/guard inputs a model has (0 for WQ).
int deviceInputCount(uint8_t code);

// Membership lists used by the JSON export and the window layout.
namespace DeviceLists {
bool isIn(const QList<uint8_t>& list, uint8_t code);
extern const QList<uint8_t> jsonSixInputs;   // 32, 61
extern const QList<uint8_t> jsonHall;        // 32, 61, 34, 62, 33, 35
extern const QList<uint8_t> jsonCurrentLoop; // 34, 62
extern const QList<uint8_t> jsonWarmUp;      // 34, 62, 35
extern const QList<uint8_t> jsonResistance;  // 35
extern const QList<uint8_t> jsonOneWire;     // 34, 62, 33, 35, 29
extern const QList<uint8_t> modemPriority;   // 61, 56, 63, 62
extern const QList<uint8_t> modbusPage;      // 29, 33, 56, 63
extern const QList<uint8_t> r2Models;        // 61, 62, 63
} // namespace DeviceLists
