#pragma once

#include <cstdint>

// Raw 1-Wire temperature markers (tenths of a degree, state 1039).
constexpr int kOneWireNotAdded = -2000;
constexpr int kOneWireDisconnected = -1500;

// Raw temperature of sensor number 0..9 from state 1039.
int oneWireRawTemperature(int sensor);
