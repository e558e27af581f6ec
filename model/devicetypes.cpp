/*
 * Answers every question about a model code from one table, kDeviceTypes, by a linear search on
 * the code, so a new model needs only a new row there. Names are built at call time from the
 * table's untranslated model strings and texts translated in the MainWindow context, so they
 * follow a language change. The WQ row has no model strings, and each name function returns a
 * fixed translated text for WQ before any string would be read. The DeviceLists sets hold raw
 * codes for callers that group models without going through the table.
 */
#include "devicetypes.h"

#include "mainwindowtr.h"
#include <QCoreApplication>

namespace {

// One row per model; the row order is the selector order that allDeviceTypes() returns.
struct DeviceTypeInfo
{
    EDeviceType code;
    DeviceFamily family;
    const char* selectorModel; // not translated, except for WQ
    // Used by deviceInfoName; it differs from selectorModel only where the selector text says "r2"
    // and this one says "v2".
    const char* infoModel;
    int inputs;
};

const DeviceTypeInfo kDeviceTypes[] = {
    {RXA, DeviceFamily::RXA, "RX-A", "RX-A", 6},
    {RXA_R2, DeviceFamily::RXA, "RX-A r2", "RX-A v2", 6},
    {RXB, DeviceFamily::RXB, "RX-B", "RX-B", 2},
    {RXB_R2, DeviceFamily::RXB, "RX-B r2", "RX-B v2", 2},
    {RXC, DeviceFamily::RXC, "RX-C", "RX-C", 2},
    {RXC_GSM, DeviceFamily::RXC, "RX-C GSM", "RX-C GSM", 2},
    {RXC_R2, DeviceFamily::RXC, "RX-C r2", "RX-C v2", 2},
    {RXD, DeviceFamily::RXD, "RX-D", "RX-D", 2},
    {RXE, DeviceFamily::RXE, "RX-E", "RX-E", 2},
    {WQ, DeviceFamily::WQ, nullptr, nullptr, 0},
};

// Returns nullptr for a code with no row; each public function below turns that into its own empty
// value.
const DeviceTypeInfo* findType(uint8_t code)
{
    for (const DeviceTypeInfo& info : kDeviceTypes) {
        if (info.code == code)
            return &info;
    }
    return nullptr;
}

QString tarnPrefix()
{
    // Translated prefix, trailing space included, put before the untranslated model strings.
    return MainWindowTr::tr("Tarn ");
}

} // namespace

const QList<EDeviceType>& allDeviceTypes()
{
    // Built once, on the first call, in table order; later calls return the same list.
    static const QList<EDeviceType> types = [] {
        QList<EDeviceType> list;
        for (const DeviceTypeInfo& info : kDeviceTypes)
            list.append(info.code);
        return list;
    }();
    return types;
}

bool isKnownDeviceType(uint8_t code)
{
    return findType(code) != nullptr;
}

DeviceFamily deviceFamily(uint8_t code)
{
    const DeviceTypeInfo* info = findType(code);
    return info ? info->family : DeviceFamily::Unknown;
}

QString deviceSelectorName(uint8_t code)
{
    const DeviceTypeInfo* info = findType(code);
    if (!info)
        return {};
    // The water meter is not sold under the Tarn name.
    if (code == WQ)
        return MainWindowTr::tr("WQ-1/WQ-2");
    return tarnPrefix() + QLatin1String(info->selectorModel);
}

QString deviceNameOrCode(uint8_t code)
{
    if (isKnownDeviceType(code))
        return deviceSelectorName(code);
    // A code outside the table is shown as its raw number instead of an empty name.
    return MainWindowTr::tr("unknown model code \"%1\"").arg(code);
}

QString deviceInfoName(uint8_t code)
{
    const DeviceTypeInfo* info = findType(code);
    if (!info)
        return {};
    if (code == WQ)
        return MainWindowTr::tr("Kelda Tarn WMX");
    return tarnPrefix() + QLatin1String(info->infoModel);
}

QString deviceModelPart(uint8_t code)
{
    const DeviceTypeInfo* info = findType(code);
    // Checks the pointer as well as the row, because the WQ row stores nullptr here.
    return info && info->selectorModel ? QString::fromLatin1(info->selectorModel) : QString();
}

int deviceInputCount(uint8_t code)
{
    const DeviceTypeInfo* info = findType(code);
    // 0 both for an unknown code and for WQ, whose row has no inputs.
    return info ? info->inputs : 0;
}

namespace DeviceLists {
// Linear search.
bool isIn(const QList<uint8_t>& list, uint8_t code)
{
    for (uint8_t member : list) {
        if (member == code)
            return true;
    }
    return false;
}
// Raw codes with the same values as EDeviceType: 32 is RXA and 61 is RXA_R2, the two six-input
// rows of the table.
const QList<uint8_t> jsonSixInputs = {32, 61};
const QList<uint8_t> jsonHall = {32, 61, 34, 62, 33, 35};
const QList<uint8_t> jsonCurrentLoop = {34, 62};
const QList<uint8_t> jsonWarmUp = {34, 62, 35};
const QList<uint8_t> jsonResistance = {35};
const QList<uint8_t> jsonOneWire = {34, 62, 33, 35, 29};
const QList<uint8_t> modemPriority = {61, 56, 63, 62};
const QList<uint8_t> modbusPage = {29, 33, 56, 63};
// 61, 62 and 63 are RXA_R2, RXB_R2 and RXC_R2.
const QList<uint8_t> r2Models = {61, 62, 63};
} // namespace DeviceLists
