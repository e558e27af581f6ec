#pragma once

#include <cstdint>

// The link's own cost, with the line out of the way: settings reads over an unpaced
// pseudo-terminal until `requests` round trips are done, through DeviceExchanger and through the
// stop-and-wait client. Round trips per second and CPU time per request of the configurator's
// thread (the emulator's thread is counted apart).
class OverheadBench
{
public:
    OverheadBench(uint8_t model, int requests) : m_model(model), m_requests(requests) {}

    bool run();

private:
    struct Sample
    {
        int requests = 0;
        int64_t wallNs = 0;
        int64_t cpuNs = 0;
        int64_t emulatorCpuNs = 0;
    };

    void print(const char* who, const Sample& sample);

    uint8_t m_model;
    int m_requests;
};
