/*
 * Reads sensor `sensor`'s signed little-endian 16-bit value, two bytes per sensor.
 */
#include "onewiretemperature.h"

#include "settingregistry.h"

#include <QtEndian>

int oneWireRawTemperature(int sensor)
{
    return qFromLittleEndian<qint16>(settingField(SettingId::oneWireTemperatures) + 2 * sensor);
}
