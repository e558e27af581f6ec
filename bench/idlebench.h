#pragma once

#include <cstdint>

// The cost of sitting connected: DeviceExchanger with the window's 2-second state poll against a
// device on a 115 200 baud line, for a given time. CPU of the configurator's thread as a share of
// one core, the emulator's thread counted apart.
class IdleBench
{
public:
    IdleBench(uint8_t model, int seconds) : m_model(model), m_seconds(seconds) {}

    bool run();

private:
    uint8_t m_model;
    int m_seconds;
};
