#pragma once

#include <cstdint>

// Raw 1-Wire temperature markers (tenths of a degree, state `oneWireTemperatures`).
constexpr int kOneWireNotAdded = -2000;
constexpr int kOneWireDisconnected = -1500;

// Raw temperature of sensor number 0..9 from state `oneWireTemperatures`.
int oneWireRawTemperature(int sensor);
