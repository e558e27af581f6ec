#include "onewiretemperature.h"

#include "settingfield.h"

#include <QtEndian>

int oneWireRawTemperature(int sensor)
{
    constexpr uint16_t kTemperaturesId = 1039;
    return qFromLittleEndian<qint16>(settingField(kTemperaturesId) + 2 * sensor);
}
