#pragma once

#include <QByteArray>
#include <QHash>
#include <QVector>
#include <cstdint>

namespace DevSim {

// What one emulated device remembers: every setting and state value of the setting-ID table,
// stored by ID as raw little-endian bytes of the table width. Each emulator has its own, so a
// device and the configurator can share a process. The clock and a few counters run with real
// time.
class DeviceMemory
{
public:
    explicit DeviceMemory(uint8_t model);

    // Width the device uses for an ID; 0 for an ID the device does not know.
    static int widthOf(uint16_t id);
    static bool isDeviceSetting(uint16_t id);

    QByteArray value(uint16_t id) const;              // empty for an unknown ID
    bool store(uint16_t id, const QByteArray& bytes); // the exact width only

    // Unsigned little-endian reading and writing of a numeric field.
    quint64 number(uint16_t id) const;
    void setNumber(uint16_t id, quint64 value);
    // Pauses or resumes a running counter (the connection time stops while unregistered).
    void setRunning(uint16_t id, bool running);

private:
    struct Counter
    {
        int periodMs;
        quint64 base;
        qint64 sinceMs;
        bool running;
    };

    static int storageRow(uint16_t id);
    void seed(uint8_t model);
    quint64 counterValue(const Counter& counter) const;

    QVector<QByteArray> m_fields;
    QHash<uint16_t, Counter> m_counters;
    qint64 m_clockOffsetMs = 0;
};

} // namespace DevSim
