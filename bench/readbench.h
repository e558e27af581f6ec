#pragma once

#include <QList>
#include <cstdint>

class EmulatorThread;
class ExchangerSession;

// A full settings read and one state poll of each model over a paced line (115 200 baud, 9 600
// for the water-meter model), timed through DeviceExchanger and through the stop-and-wait client
// over the same emulated device, beside the wire floor of the bytes exchanged.
class ReadBench
{
public:
    explicit ReadBench(int repeats) : m_repeats(repeats) {}

    bool run(const QList<uint8_t>& models);

private:
    bool runModel(uint8_t model);
    bool timeExchanger(ExchangerSession& session, EmulatorThread& emulator, uint8_t model,
                       const char* what);
    bool timeStopAndWait(EmulatorThread& emulator, uint8_t model, const char* what);

    int m_repeats;
    double m_lastExchangerMs[2] = {}; // state, settings
};
